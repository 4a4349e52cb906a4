#pragma once

#include "platform/SourceFile.h"
#include "wave/WaveFile.h"

#include <QHash>
#include <QString>

// Remembers what was read of source files, so that a header is read once and read
// again only when its file changed on disk.
class SourceCache {
public:
    // The facts of the WAV file at path; all zero when it cannot be read.
    const WaveInfo& Facts(const QString& path);

    // The existing files whose path equals path, ignoring the case and the Unicode
    // normalization of the file name: the path itself when it exists, else every file of
    // its folder that matches, as spelled on disk.
    QStringList FindIgnoringCase(const QString& path);

    // Whether the folder's listing holds path's name, ignoring case: a quick look that makes
    // no call to the system once the folder is listed.
    bool ListedIgnoringCase(const QString& path);

    // The names of the files in folder, as spelled on disk, sorted.
    QStringList NamesIn(const QString& folder);

    // Folder listings hold for one intake: files may appear between two.
    void ForgetFolders() { m_folders.clear(); }

private:
    struct Entry {
        platform::FileStamp stamp;
        WaveInfo info;
    };
    using FolderListing = QMultiHash<QString, QString>;  // NameKey -> names on disk

    const FolderListing& Listing(const QString& folder);

    QHash<QString, Entry> m_facts;
    QHash<QString, FolderListing> m_folders;
    CWaveFile m_reader;
};
