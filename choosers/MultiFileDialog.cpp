#include "choosers/MultiFileDialog.h"

#include "choosers/FileDialogColumns.h"
#include "pairs/PathText.h"
#include "platform/MessageBox.h"
#include "settings/RecentFolders.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

CMultiFileDialog::CMultiFileDialog(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    // Recorders write TAKE L.WAV as often as take l.wav; the one pattern has to match
    // both, so the name filter ignores case (set before the filter is parsed).
    setFilter(filter() & ~QDir::CaseSensitive);
    setNameFilter(tr("Audio Files (*.wav)"));
    setDefaultSuffix(QStringLiteral("wav"));
    FitDetailColumns(*this);

    m_recentLabel = new QLabel(tr("MRU folders:"), this);
    m_recentFolders = new QComboBox(this);
    m_recentFolders->setEditable(false);
    m_recentFolders->setAccessibleName(tr("MRU folders"));
    m_recentLabel->setBuddy(m_recentFolders);

    // A new row of the dialog's grid, in the columns of the file-type label and box, so
    // that it lines up with them at any scale and font.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* typeLabel = findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    auto* typeBox = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    Q_ASSERT(grid && typeLabel && typeBox);
    int row = 0, labelColumn = 0, boxColumn = 1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(typeLabel), &row, &labelColumn, &rowSpan, &columnSpan);
    grid->getItemPosition(grid->indexOf(typeBox), &row, &boxColumn, &rowSpan, &columnSpan);
    const int recentRow = grid->rowCount();
    // The box takes the width of its column, which the rows above decide: a long folder
    // path is cut in the box instead of widening the dialog.
    m_recentFolders->setSizePolicy(QSizePolicy::Ignored, typeBox->sizePolicy().verticalPolicy());
    grid->addWidget(m_recentLabel, recentRow, labelColumn);
    grid->addWidget(m_recentFolders, recentRow, boxColumn);
    setTabOrder(typeBox, m_recentFolders);

    connect(m_recentFolders, &QComboBox::activated, this, &CMultiFileDialog::OnRecentFolderActivated);
}

void CMultiFileDialog::SetOkLabel(const QString& text)
{
    setLabelText(QFileDialog::Accept, text);
}

std::optional<QStringList> CMultiFileDialog::ChooseSourceFiles(QWidget* parent, const QString& listFolder)
{
    const QString sourceFolder = !listFolder.isEmpty() ? listFolder : ReadSourceFolder();
    CMultiFileDialog dialog(parent);
    if (!sourceFolder.isEmpty())
        dialog.setDirectory(sourceFolder);
    dialog.SetOkLabel(tr("Select"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList paths = dialog.selectedFiles();
    if (paths.isEmpty())
        return std::nullopt;
    WriteSourceFolder(FolderOf(paths.last()));
    return paths;
}

void CMultiFileDialog::done(int result)
{
    // Qt's accept has checked the files by now; the list is written while the dialog is
    // still open, from the entries it was opened with.
    if (result == QDialog::Accepted) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            QStringList shown;
            for (int i = 0; i < m_recentFolders->count(); ++i)
                shown << m_recentFolders->itemText(i);
            SaveRecentFolder(shown, RecentFolderOf(files.first()));
        }
    }
    QFileDialog::done(result);
}

void CMultiFileDialog::showEvent(QShowEvent* event)
{
    // Read anew at each opening: the list lives in the store, not in the dialog. The
    // first entry shows, but the dialog stays in the folder it was given.
    if (!event->spontaneous()) {
        m_recentFolders->clear();
        m_recentFolders->addItems(LoadRecentFolders());
        if (m_recentFolders->count() > 0)
            m_recentFolders->setCurrentIndex(0);
    }
    QFileDialog::showEvent(event);
}

void CMultiFileDialog::OnRecentFolderActivated(int index)
{
    const QString folder = m_recentFolders->itemText(index);
    // A folder that is gone is said, and taken off the list; the dialog stays where it is.
    if (!QFileInfo(folder).isDir()) {
        platform::ShowMessage(tr("The folder %1 no longer exists. It is taken off the list.").arg(folder));
        ForgetRecentFolder(folder);
        m_recentFolders->removeItem(index);
        return;
    }
    setDirectory(folder);
    if (auto* fileName = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        fileName->clear();
}
