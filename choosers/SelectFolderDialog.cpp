#include "choosers/SelectFolderDialog.h"

#include "choosers/FileDialogColumns.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

CSelectFolderDialog::CSelectFolderDialog(const QString& initialFolder, QWidget* parent)
    : QFileDialog(parent, tr("Select folder"), initialFolder),
      m_askYesNo([this](const QString& question) { return AskInBox(question); })
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    setLabelText(QFileDialog::Accept, tr("Select"));
    setLabelText(QFileDialog::FileName, tr("Folder name"));
    FitDetailColumns(*this);

    // Our own box in the place of Qt's: Qt writes a highlighted subfolder's name into its
    // box and empties it on entering a folder, while this one always names the folder
    // being browsed until the user types over it.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* qtFileName = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* fileNameLabel = findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    Q_ASSERT(grid && qtFileName && fileNameLabel);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(qtFileName), &row, &column, &rowSpan, &columnSpan);
    qtFileName->hide();
    m_folderName = new QLineEdit(this);
    m_folderName->setObjectName(QStringLiteral("folderNameEdit"));
    grid->addWidget(m_folderName, row, column, rowSpan, columnSpan);
    fileNameLabel->setBuddy(m_folderName);
    // Right after Qt's hidden box in the tab order, so it also takes the first focus.
    setTabOrder(qtFileName, m_folderName);
    m_folderName->setText(initialFolder.isEmpty() ? ShownFolder() : initialFolder);

    // Folders only: there is no file type to choose.
    for (const char* name : {"fileTypeLabel", "fileTypeCombo"}) {
        if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->hide();
    }

    // Qt disables its accept button whenever its own idea of the choice names no
    // existing folder; here the accept check decides, so Select stays enabled.
    m_select = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
    m_select->setEnabled(true);
    m_select->installEventFilter(this);

    connect(this, &QFileDialog::directoryEntered, this, &CSelectFolderDialog::OnDirectoryEntered);
}

std::optional<QString> CSelectFolderDialog::ChooseDestination(QWidget* parent)
{
    CSelectFolderDialog dialog(ReadDestination(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    WriteDestination(dialog.GetSelectedPath());
    return dialog.GetSelectedPath();
}

void CSelectFolderDialog::accept()
{
    // Qt's own accept would open a highlighted subfolder; Select takes the box's folder.
    const std::optional<QString> chosen = CheckChosenFolder(m_folderName->text(), ShownFolder(), m_askYesNo);
    if (!chosen)
        return;
    m_strSelectedPath = *chosen;
    QDialog::accept();  // NOLINT(bugprone-parent-virtual-call): past QFileDialog's, as said above
}

bool CSelectFolderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only a disabling of the button itself is undone; a disabled dialog still
    // disables it.
    if (watched == m_select && event->type() == QEvent::EnabledChange && m_select->testAttribute(Qt::WA_ForceDisabled))
        m_select->setEnabled(true);
    return QFileDialog::eventFilter(watched, event);
}

void CSelectFolderDialog::OnDirectoryEntered(const QString& folder)
{
    m_folderName->setText(folder.isEmpty() ? ShownFolder() : folder);
}

QString CSelectFolderDialog::ShownFolder() const
{
    // Qt's "Computer" view has no folder of its own (a relative QDir); here it holds
    // the root alone.
    const QDir shown = directory();
    return shown.isRelative() ? QStringLiteral("/") : shown.absolutePath();
}

bool CSelectFolderDialog::AskInBox(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("MessageBox", "Braidwell"), question,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}
