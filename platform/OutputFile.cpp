#include "platform/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Linking an unnamed file by its descriptor goes through /proc without special rights.
QByteArray DescriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

QByteArray HiddenNameIn(const QByteArray& folder)
{
    return folder + "/.braidwell-" + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
}

// A replacing commit keeps what the user set on the file it replaces.
void TakePermissionsOf(const QByteArray& path, int fd)
{
    struct stat existing {};
    if (::stat(path.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
}

}  // namespace

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::Fail()
{
    m_errorNumber = errno;
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool OutputFile::Open(const QString& path, Temporary temporary)
{
    Discard();
    m_bSynced = false;
    m_folder = QFile::encodeName(QFileInfo(path).path());
    if (temporary == Temporary::Automatic && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return true;
        // The file system or the kernel has no unnamed files (old kernels say EISDIR).
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Fail();
    }
    return TakeHiddenName([this](const char* candidate) {
        m_fd = ::open(candidate, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        return m_fd >= 0;
    });
}

bool OutputFile::TakeHiddenName(const std::function<bool(const char* candidate)>& make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = HiddenNameIn(m_folder);
        if (make(candidate.constData())) {
            m_temporaryPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            return Fail();
    }
    return Fail();
}

bool OutputFile::Write(const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t now = ::write(m_fd, data + written, size_t(size - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return Fail();
        written += now;
    }
    return true;
}

OutputFile::CommitResult OutputFile::Commit(const QString& path, bool replace)
{
    if (!m_bSynced) {
        int synced;
        do
            synced = ::fdatasync(m_fd);
        while (synced != 0 && errno == EINTR);
        if (synced != 0) {
            Fail();
            return CommitResult::Failed;
        }
        m_bSynced = true;
    }
    const QByteArray name = QFile::encodeName(path);
    if (replace)
        TakePermissionsOf(name, m_fd);
    const CommitResult result = m_temporaryPath.isEmpty() ? CommitUnnamed(name, replace) : CommitNamed(name, replace);
    if (result == CommitResult::Committed) {
        m_temporaryPath.clear();
        Close();
    }
    return result;
}

OutputFile::CommitResult OutputFile::CommitUnnamed(const QByteArray& path, bool replace)
{
    // A link never replaces: the only way to take a name that is free, and to find out when it is not.
    if (!replace) {
        if (::linkat(AT_FDCWD, DescriptorPath(m_fd).constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
            return CommitResult::Committed;
        if (errno == EEXIST)
            return CommitResult::NameTaken;
        Fail();
        return CommitResult::Failed;
    }
    // Replacing in one step needs a name to rename from.
    const bool named = TakeHiddenName([this](const char* candidate) {
        return ::linkat(AT_FDCWD, DescriptorPath(m_fd).constData(), AT_FDCWD, candidate, AT_SYMLINK_FOLLOW) == 0;
    });
    return named ? CommitNamed(path, true) : CommitResult::Failed;
}

OutputFile::CommitResult OutputFile::CommitNamed(const QByteArray& path, bool replace)
{
    const char* from = m_temporaryPath.constData();
    if (replace) {
        if (::rename(from, path.constData()) == 0)
            return CommitResult::Committed;
        Fail();
        return CommitResult::Failed;
    }
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return CommitResult::Committed;
    if (errno == EEXIST)
        return CommitResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS) {
        Fail();
        return CommitResult::Failed;
    }
    // A file system without the no-replace rename (NFS): a second hard link never replaces either.
    if (::link(from, path.constData()) == 0) {
        ::unlink(from);
        return CommitResult::Committed;
    }
    if (errno == EEXIST)
        return CommitResult::NameTaken;
    // Without hard links too, only a replacing rename is left: never without the user's word.
    m_errorNumber = EOPNOTSUPP;
    m_error = tr("the file system can add a file only at the risk of replacing one of the same name");
    return CommitResult::Failed;
}

void OutputFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void OutputFile::Discard()
{
    Close();
    if (!m_temporaryPath.isEmpty())
        ::unlink(m_temporaryPath.constData());
    m_temporaryPath.clear();
}

}  // namespace platform
