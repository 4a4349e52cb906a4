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
    setFixedSize(UseDialogFont(*this, 305, 85));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(DialogUnitRect(*this, 7, 8, 292, 47));

    m_message = new QLabel(tr("Already exists!"), this);
    m_message->setGeometry(DialogUnitRect(*this, 15, 18, 276, 12));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/pictures/warning-32.png")).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(DialogUnitRect(*this, 48, 31, 20, 20));

    auto* question = new QLabel(tr("Overwrite this file?"), this);
    question->setAlignment(Qt::AlignCenter);
    question->setGeometry(DialogUnitRect(*this, 70, 35, 172, 12));

    // No comes first: it holds the focus and answers Enter.
    m_no = new QPushButton(tr("No"), this);
    m_no->setGeometry(DialogUnitRect(*this, 189, 64, 45, 14));
    m_no->setDefault(true);
    auto* yesToAll = new QPushButton(tr("Yes To All"), this);
    yesToAll->setGeometry(DialogUnitRect(*this, 132, 64, 45, 14));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setGeometry(DialogUnitRect(*this, 246, 64, 45, 14));
    auto* yes = new QPushButton(tr("Yes"), this);
    yes->setGeometry(DialogUnitRect(*this, 75, 64, 45, 14));
    m_rename = new QPushButton(tr("Rename..."), this);
    m_rename->setGeometry(DialogUnitRect(*this, 13, 64, 45, 14));
    m_rename->setEnabled(false);

    // Tab runs left to right, as the buttons stand.
    setTabOrder(m_rename, yes);
    setTabOrder(yes, yesToAll);
    setTabOrder(yesToAll, m_no);
    setTabOrder(m_no, cancel);

    connect(m_no, &QPushButton::clicked, this, [this] { Answer(OverwriteChoice::No); });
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
