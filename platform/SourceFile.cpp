/*
 * Reads regular files through a descriptor and a position of its own, and answers questions about
 * paths with stat. Open checks the file and records its length and stamp; Read then moves the
 * position forward, serving small requests from a buffered window and passing large ones straight
 * to ReadAt. A failed Open leaves the object closed, since the previous file is closed first.
 */
#include "platform/SourceFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr qint64 kWindowSize = 4096;

FileErrorCause CauseOf(int error)
{
    // Related errors share a cause: EMFILE, the process's own limit, and ENFILE, the system's,
    // both become TooManyOpenFiles.
    switch (error) {
    case ENOENT: return FileErrorCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE: return FileErrorCause::TooManyOpenFiles;
    case EACCES:
    case EPERM: return FileErrorCause::AccessDenied;
    case EISDIR: return FileErrorCause::InvalidFile;
    case EIO: return FileErrorCause::HardIO;
    case EBUSY:
    case ETXTBSY: return FileErrorCause::SharingViolation;
    default: return FileErrorCause::Generic;
    }
}

FileStamp StampFrom(const struct stat& info)
{
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005. The change time is
    // kept beside the modification time because programs can set the latter back, but not the
    // former.
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec);
    };
    return {true,
            qint64(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim),
            quint64(info.st_ino),
            quint64(info.st_dev)};
}

}  // namespace

SourceFile::~SourceFile()
{
    Close();
}

bool SourceFile::Open(const QString& path, FileErrorCause& cause, bool listedAsFile)
{
    Close();
    const QByteArray name = QFile::encodeName(path);
    // Opening a pipe waits for a writer and opening a device may act on it: only regular
    // files are opened, and without waiting in case one is swapped in meanwhile.
    struct stat info {};
    const auto fail = [&](FileErrorCause why, const QString& reason) {
        cause = why;
        m_error = reason;
        return false;
    };
    const auto failWithErrno = [&] { return fail(CauseOf(errno), QString::fromLocal8Bit(std::strerror(errno))); };
    // A caller that already knows the entry is a file saves this look by path; the fstat after the
    // open still checks it.
    if (!listedAsFile && ::stat(name.constData(), &info) != 0)
        return failWithErrno();
    if (!listedAsFile && !S_ISREG(info.st_mode))
        return fail(FileErrorCause::InvalidFile, tr("not a regular file"));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failWithErrno();
    // Looks at the file the descriptor holds, not at whatever the path names by now, so the length
    // and stamp below belong to the file that will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(FileErrorCause::InvalidFile, tr("not a regular file"));
    }
    m_fd = fd;
    m_length = info.st_size;
    m_stamp = StampFrom(info);
    m_pos = 0;
    m_windowStart = 0;
    // A size of 0 makes the window left from an earlier file unusable, so the first small read
    // fills it anew.
    m_windowSize = 0;
    m_error.clear();
    cause = FileErrorCause::None;
    return true;
}

void SourceFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_length = 0;
    m_pos = 0;
    m_windowSize = 0;
}

// Asks the open descriptor, so it still describes this file after a rename or when another takes
// its path; StampOf follows the path instead.
FileStamp SourceFile::StampNow() const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return {};
    return StampFrom(info);
}

// Repeats short reads until size bytes are in, so a smaller count means the end of the file. An
// error gives -1 even when some bytes had arrived. The position is passed in, and m_pos is left to
// the caller.
qint64 SourceFile::ReadAt(qint64 pos, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, buffer + done, size_t(size - done), off_t(pos + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

qint64 SourceFile::Read(void* buffer, qint64 size)
{
    // Asking for 0 bytes gives 0 even when closed; a negative size or a closed file gives -1.
    if (m_fd < 0 || size <= 0)
        return size == 0 ? 0 : -1;
    char* out = static_cast<char*>(buffer);
    // A request of a whole window or more gains nothing from buffering: it goes straight to the
    // caller's memory and leaves the window as it is.
    if (size >= kWindowSize) {
        const qint64 got = ReadAt(m_pos, out, size);
        if (got > 0)
            m_pos += got;
        return got;
    }
    // The whole request must lie inside. With a window of 0 to 4096, 10 bytes at 4090 would end at
    // 4100, so the window is reloaded from 4090.
    const bool inWindow = m_pos >= m_windowStart && m_pos + size <= m_windowStart + m_windowSize;
    if (!inWindow) {
        m_window.resize(kWindowSize);
        // Up to the length as of the open: a header read is one call, a short file's too.
        const qint64 got = ReadAt(m_pos, m_window.data(), std::clamp<qint64>(m_length - m_pos, 0, kWindowSize));
        if (got < 0)
            return -1;
        m_windowStart = m_pos;
        m_windowSize = got;
    }
    const qint64 offset = m_pos - m_windowStart;
    // Fewer bytes than asked come back near the end: 44 bytes wanted at 90 of a 100-byte file give
    // 10, and the next call gives 0.
    const qint64 available = std::clamp<qint64>(m_windowSize - offset, 0, size);
    std::memcpy(out, m_window.data() + offset, size_t(available));
    m_pos += available;
    return available;
}

bool PathExists(const QString& path)
{
    struct stat info {};
    // Links are followed, so a link that leads nowhere counts as not existing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool IsRegularFile(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

FileStamp StampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return StampFrom(info);
}

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Inode numbers are unique only within a device, so both are needed. Two paths to one file,
    // through a hard or symbolic link, give the same identity.
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

}  // namespace platform
