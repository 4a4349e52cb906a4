#include "window/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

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
// window manager cuts the title: the box is kept as wide as about forty characters.
void KeepRoomForTheTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = 40 * box.fontMetrics().averageCharWidth();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Runs the box with the keyboard focus on its default button: some styles would give it
// to "Show Details..." first.
void ExecWithFocusOn(QMessageBox& box, QAbstractButton* defaultButton)
{
    KeepRoomForTheTitle(box);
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
    QPushButton* goOn = box.addButton(QCoreApplication::translate("MessageBox", "Go On"), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(QCoreApplication::translate("MessageBox", "Stop"), QMessageBox::RejectRole);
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
