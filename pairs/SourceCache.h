#pragma once

#include "platform/PathBytes.h"
#include "platform/SourceFile.h"
#include "wave/WaveFile.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Remembers what was read of source files and folders for one look at the disk: a header is
// read once, a folder listed once, and what a file or folder holds is taken as it was seen
// until the next look. In a later look a file is read again only when it changed on disk.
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
    // Whether it holds a file named prefix + one of endings, ignoring case; the endings as NameKey
    // gives them, each beginning with a letter or digit (they add to the key of prefix alone).
    bool ListedIgnoringCase(const QString& folder, const QString& prefix, const QStringList& endings);

    // Whether anything, a folder or a link that leads nowhere too, may have path's name: false
    // only when the folder's listing holds no such name, ignoring case.
    bool MayBeTaken(const QString& path);

    // The names of the files in folder, as spelled on disk, sorted.
    QStringList NamesIn(const QString& folder);
    // The names of the files in folder that begin with prefix, ignoring case, as spelled on disk.
    QStringList NamesStartingWith(const QString& folder, const QString& prefix);

    // Makes room for the facts of files more files at once, rather than growing by steps.
    void Reserve(qsizetype files) { m_facts.reserve(m_facts.size() + files); }

    // Begins a new look: folders are listed again, and files looked at again before their
    // facts are given, since files come and go and change between two.
    void StartLook();

private:
    struct Entry {
        platform::FileStamp stamp;
        WaveInfo info;
        int look = 0;
    };
    struct ListedName {
        QString name;  // as on disk
        platform::EntryKind kind;
    };
    struct FolderListing {
        bool listed = false;
        QMultiHash<QString, ListedName> names;  // by NameKey
        // The same sorted by NameKey, to find names by their beginning; made when first asked.
        std::vector<std::pair<QString, ListedName>> sorted;
        bool sortedMade = false;

        std::optional<platform::EntryKind> KindOf(const QString& name) const;  // nothing: no such name
        QStringList FilesNamed(const QString& key) const;                      // all but folders
    };

    FolderListing& Listing(const QString& folder);

    QHash<QString, Entry> m_facts;
    QHash<QString, FolderListing> m_folders;
    CWaveFile m_reader;
    int m_look = 0;
};
