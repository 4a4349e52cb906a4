#include "window/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace {

QMessageBox::Icon BoxIcon(platform::MessageIcon icon)
{
    switch (icon) {
    case platform::MessageIcon::Information: return QMessageBox::Information;
    case platform::MessageIcon::Question: return QMessageBox::Question;
    case platform::MessageIcon::Error: return QMessageBox::Critical;
    case platform::MessageIcon::Exclamation: break;
    }
    return QMessageBox::Warning;
}

QString BoxCaption()
{
    return QCoreApplication::translate("MessageBox", "Braidwell");
}

// A short message ("Invalid Folder") makes a box narrower than its title bar needs, and the
// window manager cuts the title: the box is kept as wide as about forty characters. A path
// would be broken after one of its "/": the box is as wide as its longest word, a path, as far
// as the screen has room.
void KeepRoomForTheTitleAndPaths(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    int longestWord = 0;
    for (const QString& word :
         (box.text() + u' ' + box.informativeText()).split(QRegularExpression(QStringLiteral("\\s+"))))
        longestWord = std::max(longestWord, box.fontMetrics().horizontalAdvance(word));
    // The label's own margins, and rounding.
    longestWord += box.fontMetrics().averageCharWidth();
    // The text stands beside the icon.
    if (const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        longestWord += icon->sizeHint().width() + std::max(grid->horizontalSpacing(), 0) + 2 * grid->spacing();
    const QScreen* screen = box.screen();
    const int room = screen ? screen->availableGeometry().width() * 3 / 4 : longestWord;
    const int width = std::max(40 * box.fontMetrics().averageCharWidth(), std::min(longestWord, room));
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Runs the box with the keyboard focus on its default button: some styles would give it
// to "Show Details..." first.
void ExecWithFocusOn(QMessageBox& box, QAbstractButton* defaultButton)
{
    KeepRoomForTheTitleAndPaths(box);
    box.setDefaultButton(qobject_cast<QPushButton*>(defaultButton));
    defaultButton->setFocus();
    box.exec();
}

}  // namespace

void ShowMessageBox(const platform::Message& message)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(BoxIcon(message.icon), BoxCaption(), message.text, QMessageBox::Ok, owner);
    box.setDetailedText(message.detail);
    ExecWithFocusOn(box, box.button(QMessageBox::Ok));
}

void ShowProblemBox(QWidget* owner, const platform::Message& problem)
{
    QMessageBox box(BoxIcon(problem.icon), BoxCaption(), problem.text, QMessageBox::Ok, owner);
    box.setInformativeText(problem.detail);
    ExecWithFocusOn(box, box.button(QMessageBox::Ok));
}

bool AskGoOnBox(QWidget* owner, const platform::Message& problem)
{
    QMessageBox box(BoxIcon(problem.icon), BoxCaption(), problem.text, QMessageBox::NoButton, owner);
    const QString question =
        QCoreApplication::translate("MessageBox", "Go on with the rest of the list, or stop the run?");
    box.setInformativeText(problem.detail.isEmpty() ? question : problem.detail + QStringLiteral("\n\n") + question);
    QPushButton* goOn = box.addButton(QCoreApplication::translate("MessageBox", "&Go On"), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(QCoreApplication::translate("MessageBox", "&Stop"), QMessageBox::RejectRole);
    box.setEscapeButton(stop);
    ExecWithFocusOn(box, goOn);
    return box.clickedButton() == goOn;
}

bool AskStopAndCloseBox(QWidget* owner)
{
    QMessageBox box(QMessageBox::Question, BoxCaption(),
                    QCoreApplication::translate("MessageBox", "Stop the run and close?"), QMessageBox::NoButton, owner);
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    box.setEscapeButton(no);
    ExecWithFocusOn(box, no);
    return box.clickedButton() == yes;
}
