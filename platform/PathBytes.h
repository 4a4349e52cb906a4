#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A path as the system gives it (bytes), as a QString: nothing when its bytes are not valid
// in the system's encoding (UTF-8), since no QString would lead back to the file.
std::optional<QString> DecodePath(const QByteArray& bytes);

// A name fit for one line of text: control characters as \n, \t or \xHH.
QString VisibleText(const QString& text);
// The same for a name's bytes: what is not valid UTF-8 shows as \xHH ("Caf\xE9 L.wav").
QString VisibleName(const QByteArray& bytes);

// What a folder's entry is, links followed.
enum class EntryKind {
    File,
    Folder,
    Other,    // a pipe, a socket or a device
    Missing,  // a link that leads nowhere
};

// The entries of a folder, "." and ".." left out. The kinds come with the listing where the
// file system gives them: a look at each entry is made only for links and where it does not.
struct FolderEntries {
    bool listed = false;            // false: the folder could not be read
    QStringList names;              // in the order the system lists them
    QList<EntryKind> kinds;         // names' kinds, in the same order
    QList<QByteArray> undecodable;  // names that DecodePath refuses
};

FolderEntries ListFolder(const QString& folder);

}  // namespace platform
