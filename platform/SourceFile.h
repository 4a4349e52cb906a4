#pragma once

#include "platform/FileErrorCause.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace platform {

// What tells whether a file changed since it was last read.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;  // the inode's change time: a write that keeps the modification time moves it
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file opened for reading only, denying nothing to other programs. Positions are
// 64-bit. Small reads (chunk headers) are served from a read-ahead window, so that a
// header walk costs one system call; large reads go straight to the file.
class SourceFile {
    Q_DECLARE_TR_FUNCTIONS(SourceFile)

public:
    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Opens a regular file; anything else is refused unopened (InvalidFile). A path that its
    // folder's listing showed as a regular file is opened without a look first, and refused
    // after the open if it is none.
    bool Open(const QString& path, FileErrorCause& cause, bool listedAsFile = false);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Length as of the open; reads of the header stop there.
    qint64 Length() const { return m_length; }
    void Seek(qint64 pos) { m_pos = pos < 0 ? 0 : pos; }

    // Reads up to size bytes at the current position and advances it. Returns the
    // bytes read (fewer at the end of the file) or -1 on a read error.
    qint64 Read(void* buffer, qint64 size);

    // The system's reason for the last failed open or read.
    QString ErrorString() const { return m_error; }

    // The file as it was opened, and as it is now (a file written to meanwhile differs).
    const FileStamp& Stamp() const { return m_stamp; }
    FileStamp StampNow() const;

private:
    qint64 ReadAt(qint64 pos, char* buffer, qint64 size);

    int m_fd = -1;
    qint64 m_length = 0;
    qint64 m_pos = 0;
    std::vector<char> m_window;
    qint64 m_windowStart = 0;
    qint64 m_windowSize = 0;
    QString m_error;
    FileStamp m_stamp;
};

bool PathExists(const QString& path);
// A file, not a folder, pipe or device (links followed).
bool IsRegularFile(const QString& path);

FileStamp StampOf(const QString& path);

// What a path is on disk, links followed: two paths with one identity are one file.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

inline size_t qHash(const FileIdentity& identity, size_t seed = 0)
{
    return ::qHash(identity.inode, seed) ^ ::qHash(identity.device, seed);
}

// Nothing when no file is there.
std::optional<FileIdentity> IdentityOf(const QString& path);

}  // namespace platform
