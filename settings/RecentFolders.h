#pragma once

#include <QString>
#include <QStringList>

// The source chooser's "MRU folders:" list, most recent first, kept in the store's
// "Import Recent Folder List" as "Folder1", "Folder2" and up.

// The entries the box offers: "Folder1" to "Folder9" that are not empty, in that
// order, neither de-duplicated nor looked up on disk.
QStringList LoadRecentFolders();

// Puts folder at the head of the stored list. shown is what the box holds (as
// LoadRecentFolders gave it); an entry equal to folder ignoring case is dropped
// from it, and the rest go behind the new head, at most nine of them, so the store
// is written up to "Folder10" while only nine are ever read back.
void SaveRecentFolder(QStringList shown, const QString& folder);

// Takes folder (ignoring case) off the stored list; the entries after it move up.
void ForgetRecentFolder(const QString& folder);

// The folder under which a chosen file is listed: its folder with one "/" at the
// end; the root stays "/".
QString RecentFolderOf(const QString& filePath);
