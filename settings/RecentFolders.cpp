/*
 * Keeps the recent source folders as numbered entries of the settings store, the newest at number
 * 1. Saving rewrites the entries from the list the caller shows, not from the stored ones, while
 * forgetting reads the stored ones and closes the gap.
 */
#include "settings/RecentFolders.h"

#include "pairs/PathText.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace {

constexpr int kShownFolders = 9;
// One more is written than is read back (see SaveRecentFolder).
constexpr int kStoredFolders = kShownFolders + 1;

}  // namespace

QStringList LoadRecentFolders()
{
    QStringList folders;
    for (int number = 1; number <= kShownFolders; ++number) {
        const QString folder = ReadRecentFolderEntry(number);
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

void SaveRecentFolder(QStringList shown, const QString& folder)
{
    // Case folding, as the file systems the folders come from may ignore case.
    const auto same = std::find_if(shown.cbegin(), shown.cend(), [&folder](const QString& entry) {
        return entry.compare(folder, Qt::CaseInsensitive) == 0;
    });
    if (same != shown.cend())
        shown.erase(same);
    const int count = std::min(int(shown.size()), kShownFolders);
    // Number 1 is left for the new head and i counts from 0, hence i + 2: of nine folders the
    // last, at i = 8, goes to "Folder10".
    for (int i = count - 1; i >= 0; --i) {
        if (!shown[i].isEmpty())
            WriteRecentFolderEntry(i + 2, shown[i]);
    }
    if (!folder.isEmpty())
        WriteRecentFolderEntry(1, folder);
}

void ForgetRecentFolder(const QString& folder)
{
    QStringList kept;
    int last = 0;
    for (int number = 1; number <= kStoredFolders; ++number) {
        const QString entry = ReadRecentFolderEntry(number);
        if (entry.isEmpty())
            continue;
        last = number;
        if (entry.compare(folder, Qt::CaseInsensitive) != 0)
            kept << entry;
    }
    // Writes up to the last number in use, so that no old entry stays behind the shorter list: of
    // A, B, C without B, number 2 becomes C and number 3 is written empty.
    for (int number = 1; number <= last; ++number)
        WriteRecentFolderEntry(number, number <= kept.size() ? kept[number - 1] : QString());
}

QString RecentFolderOf(const QString& filePath)
{
    QString folder = FolderOf(filePath);
    if (folder.isEmpty() || folder.endsWith(kPathSeparator))
        return folder;
    return folder + kPathSeparator;
}
