#include "window/OverwriteDlg.h"

#include "components/DialogUnits.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSize = 32;

}  // namespace

COverwriteDlg::COverwriteDlg(QWidget* parent)
    // A caption, but no close box: the answer comes from a button or Escape.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(tr("Warning!"));
    setFixedSize(UseDialogFont(*this, 354, 85));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(DialogUnitRect(*this, 7, 8, 340, 47));

    m_message = new QLabel(tr("Already exists!"), this);
    m_message->setGeometry(DialogUnitRect(*this, 15, 18, 324, 12));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/pictures/warning-32.png")).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(DialogUnitRect(*this, 72, 31, 20, 20));

    auto* question = new QLabel(tr("Overwrite this file?"), this);
    question->setAlignment(Qt::AlignCenter);
    question->setGeometry(DialogUnitRect(*this, 94, 35, 172, 12));

    // Left to right: another name, the two that replace, the two that keep, and the stop.
    const auto button = [this](const QString& text, int column) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setGeometry(DialogUnitRect(*this, 7 + column * 58, 64, 50, 14));
        return pushButton;
    };
    m_rename = button(tr("&Rename..."), 0);
    m_rename->setEnabled(false);
    auto* yes = button(tr("&Yes"), 1);
    auto* yesToAll = button(tr("Yes To &All"), 2);
    // No keeps the one file: the safe answer holds the focus and answers Enter.
    m_no = button(tr("&No"), 3);
    m_no->setDefault(true);
    auto* noToAll = button(tr("No To A&ll"), 4);
    // Cancel answers Escape, as every dialog's does.
    auto* cancel = button(tr("Cancel"), 5);

    connect(m_no, &QPushButton::clicked, this, [this] { Answer(OverwriteChoice::No); });
    connect(noToAll, &QPushButton::clicked, this, [this] { Answer(OverwriteChoice::NoToAll); });
    connect(yesToAll, &QPushButton::clicked, this, [this] { Answer(OverwriteChoice::YesToAll); });
    connect(m_rename, &QPushButton::clicked, this, [this] { Answer(OverwriteChoice::Rename); });
    connect(yes, &QPushButton::clicked, this, &COverwriteDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &COverwriteDlg::reject);
}

void COverwriteDlg::showEvent(QShowEvent* event)
{
    m_message->setText(messageText);
    m_choice = OverwriteChoice::Open;
    m_rename->setEnabled(allowRename);
    m_no->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void COverwriteDlg::Answer(OverwriteChoice choice)
{
    m_choice = choice;
    QDialog::accept();
}

void COverwriteDlg::accept()
{
    Answer(OverwriteChoice::Yes);
}

void COverwriteDlg::reject()
{
    m_choice = OverwriteChoice::Cancel;
    QDialog::reject();
}

// A window manager that offers a close box anyway gets the Cancel answer.
void COverwriteDlg::closeEvent(QCloseEvent* event)
{
    reject();
    event->accept();
}
