#include "platform/OutputFile.h"

#include "platform/HiddenName.h"
#include "platform/MessageBox.h"
#include "platform/PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// Linking an unnamed file by its descriptor goes through /proc without special rights.
QByteArray DescriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// What the user set on the file a replacing commit replaces, which the new one keeps.
std::optional<mode_t> PermissionsOf(const QByteArray& path)
{
    struct stat existing {};
    if (::stat(path.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    return std::nullopt;
}

std::optional<WrittenFile> WrittenFileOf(int statResult, const struct stat& info)
{
    if (statResult != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return WrittenFile{quint64(info.st_ino), qint64(info.st_size),
                       qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec)};
}

// A FUSE file system (a share) may give up a call that a signal interrupts.
template <typename Call>
int Uninterrupted(Call call)
{
    int result;
    do
        result = call();
    while (result != 0 && errno == EINTR);
    return result;
}

// A share refuses to rename or remove a file that is open, and a FUSE client passes a close on
// to the server after close returns: a file closed a moment ago may be busy for a moment more.
template <typename Call>
int OnceClosed(Call call)
{
    int result = Uninterrupted(call);
    for (int wait = 1; result != 0 && errno == EBUSY && wait <= 512; wait *= 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        result = Uninterrupted(call);
    }
    return result;
}

int SyncData(int fd)
{
    return Uninterrupted([fd] { return ::fdatasync(fd); });
}

int Rename(const char* from, const char* to)
{
    return OnceClosed([from, to] { return ::rename(from, to); });
}

// The means each destination folder has shown so far, for the life of the program: a batch
// of thousands tries the ones that fail there once, not for every file.
class MeansMemory {
public:
    struct Known {
        CommitMeans means = CommitMeans::UnnamedLink;  // the strongest not yet seen to fail
        bool proven = false;                           // seen to work
    };

    Known Of(const QByteArray& folder)
    {
        const QMutexLocker lock(&m_mutex);
        return m_folders.value(folder);
    }
    void Failed(const QByteArray& folder, CommitMeans means)
    {
        const QMutexLocker lock(&m_mutex);
        Known& known = m_folders[folder];
        if (known.means <= means)
            known = {CommitMeans(int(means) + 1), false};
    }
    void Worked(const QByteArray& folder, CommitMeans means)
    {
        const QMutexLocker lock(&m_mutex);
        Known& known = m_folders[folder];
        if (known.means == means)
            known.proven = true;
    }

private:
    QMutex m_mutex;
    QHash<QByteArray, Known> m_folders;
};

MeansMemory& Memory()
{
    static MeansMemory memory;
    return memory;
}

// The errors of a file system that has no unnamed files (old kernels say EISDIR).
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The errors of a file system without the no-replace rename (NFS, FUSE, SMB).
bool NoNoReplaceRename(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The errors of a file system without hard links (FAT, exFAT, many FUSE mounts and shares).
bool NoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

bool RenameWithoutReplacing(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

// A second hard link never replaces either; the hidden one goes once the name is taken.
bool LinkThenUnlink(const char* from, const char* to)
{
    if (::link(from, to) != 0)
        return false;
    RemoveHiddenFile(from);
    return true;
}

// The means of taking a hidden file's name without replacing, tried in this order where the
// folder has not shown them to fail; each fails with EEXIST when the name is in use.
struct NoReplaceStep {
    CommitMeans means;
    bool (*take)(const char* from, const char* to);
    bool (*unsupported)(int error);  // the errors of a file system without it
};

constexpr NoReplaceStep kNoReplaceSteps[] = {
    {CommitMeans::NoReplaceRename, RenameWithoutReplacing, NoNoReplaceRename},
    {CommitMeans::HardLink, LinkThenUnlink, NoHardLinks},
};

// The errors of a folder that cannot be synced on its own (EBADF: opened without the right to list it):
// nothing more to do there.
bool NoFolderSync(int error)
{
    return error == EINVAL || error == EROFS || error == EOPNOTSUPP || error == ENOSYS || error == EBADF;
}

}  // namespace

std::optional<WrittenFile> WrittenFileAt(const QByteArray& path)
{
    struct stat info {};
    return WrittenFileOf(::lstat(path.constData(), &info), info);
}

bool Unlink(const QByteArray& path)
{
    return OnceClosed([&path] { return ::unlink(path.constData()); }) == 0;
}

bool RemoveHiddenFile(const QByteArray& path)
{
    if (Unlink(path) || errno == ENOENT)
        return true;
    ShowMessage(OutputFile::tr("Couldn't remove the hidden file %1 - %2; the next run into that folder removes it")
                    .arg(VisibleText(QFile::decodeName(path)), QString::fromLocal8Bit(std::strerror(errno))));
    return false;
}

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::Fail()
{
    return FailWith(errno);
}

bool OutputFile::FailWith(int error)
{
    m_errorNumber = error;
    m_error = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool OutputFile::MayClaimNames(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    MeansMemory::Known known = Memory().Of(name);
    if (!known.proven && known.means == CommitMeans::UnnamedLink) {
        // A file system with unnamed files links them in: an unnamed file made and dropped
        // leaves no trace.
        const int probe = ::open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (probe >= 0) {
            ::close(probe);
            Memory().Worked(name, CommitMeans::UnnamedLink);
        } else if (NoUnnamedFiles(errno)) {
            Memory().Failed(name, CommitMeans::UnnamedLink);
        }
        known = Memory().Of(name);
    }
    return !(known.proven && known.means < CommitMeans::Claim);
}

bool OutputFile::Open(const QString& path, Temporary temporary)
{
    Discard();
    m_bSynced = false;
    m_folder = QFile::encodeName(QFileInfo(path).path());
    m_stem = hidden::NewStem(m_folder);
    m_folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may write in but not list still takes files; it cannot be synced then.
    if (m_folderFd < 0 && errno == EACCES)
        m_folderFd = ::open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return Fail();
    const bool unnamed = temporary == Temporary::Automatic && Memory().Of(m_folder).means == CommitMeans::UnnamedLink
                         && ::access("/proc/self/fd", X_OK) == 0;
    if (unnamed) {
        m_fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            // Its hidden name in a replacing commit is then in use for all to see.
            ::flock(m_fd, LOCK_EX | LOCK_NB);
            m_means = CommitMeans::UnnamedLink;
            return true;
        }
        if (!NoUnnamedFiles(errno))
            return Fail();
        Memory().Failed(m_folder, CommitMeans::UnnamedLink);
    }
    return OpenNamed();
}

bool OutputFile::OpenNamed()
{
    const bool made = TakeHiddenName([this](const char* candidate) {
        m_fd = ::open(candidate, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        return m_fd >= 0;
    });
    // A later run removes the file only when no process holds this lock (where the file
    // system keeps locks) and the process that made it is gone.
    if (made)
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    return made;
}

bool OutputFile::TakeHiddenName(const std::function<bool(const char* candidate)>& make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = m_stem + hidden::kTemporarySuffix;
        if (make(candidate.constData())) {
            m_temporaryPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            return Fail();
        m_stem = hidden::NewStem(m_folder);
    }
    return Fail();
}

bool WriteAll(int fd, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t now = ::write(fd, data + written, size_t(size - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

bool OutputFile::Sync()
{
    if (!m_bSynced) {
        if (SyncData(m_fd) != 0)
            return Fail();
        m_bSynced = true;
    }
    return true;
}

bool OutputFile::Finish()
{
    if (!Sync())
        return false;
    if (m_temporaryPath.isEmpty() || m_fd < 0)
        return true;
    // A share may say only now that a write failed.
    const int closed = ::close(m_fd);
    m_fd = -1;
    return closed == 0 || errno == EINTR || Fail();
}

std::optional<WrittenFile> OutputFile::Written() const
{
    if (!m_temporaryPath.isEmpty())
        return WrittenFileAt(m_temporaryPath);
    struct stat info {};
    return WrittenFileOf(::fstat(m_fd, &info), info);
}

OutputFile::CommitResult OutputFile::Commit(const QString& path, bool replace)
{
    if (!Finish())
        return CommitResult::Failed;
    const QByteArray name = QFile::encodeName(path);
    const bool unnamed = m_temporaryPath.isEmpty();
    if (const std::optional<mode_t> permissions = replace ? PermissionsOf(name) : std::nullopt) {
        if (unnamed)
            ::fchmod(m_fd, *permissions);
        else
            ::chmod(m_temporaryPath.constData(), *permissions);
    }
    const CommitResult result = unnamed ? CommitUnnamed(name, replace) : CommitNamed(name, replace);
    if (result != CommitResult::Committed)
        return result;
    // A replacing rename shows nothing of how a name is taken without replacing.
    if (unnamed || !replace)
        Memory().Worked(m_folder, m_means);
    m_temporaryPath.clear();
    Close();
    // Only a name on the device survives a power cut: the file is not written until then.
    return SyncFolder() ? CommitResult::Committed : CommitResult::Failed;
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
    if (!named)
        return CommitResult::Failed;
    Close();
    return CommitNamed(path, true);
}

OutputFile::CommitResult OutputFile::CommitNamed(const QByteArray& path, bool replace)
{
    const char* from = m_temporaryPath.constData();
    // The user's word: a plain rename, which every file system has.
    if (replace) {
        if (Rename(from, path.constData()) == 0)
            return CommitResult::Committed;
        Fail();
        return CommitResult::Failed;
    }
    for (const NoReplaceStep& step : kNoReplaceSteps) {
        if (Memory().Of(m_folder).means > step.means)
            continue;
        m_means = step.means;
        if (step.take(from, path.constData()))
            return CommitResult::Committed;
        if (errno == EEXIST)
            return CommitResult::NameTaken;
        if (!step.unsupported(errno)) {
            Fail();
            return CommitResult::Failed;
        }
        Memory().Failed(m_folder, step.means);
    }
    m_means = CommitMeans::Claim;
    return CommitByClaim(path);
}

// Without a rename that refuses to replace and without hard links, the name is taken first by a
// new empty file, which fails when the name is in use, and the finished file is renamed over
// that claim. A note beside it names the claim, so that the next run can remove it when this
// run is killed in between.
OutputFile::CommitResult OutputFile::CommitByClaim(const QByteArray& path)
{
    const QByteArray notePath = m_stem + hidden::kNoteSuffix;
    const int note = ::open(notePath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (note < 0) {
        Fail();
        return CommitResult::Failed;
    }
    ::flock(note, LOCK_EX | LOCK_NB);
    const QByteArray fileName = path.mid(path.lastIndexOf('/') + 1);
    // Closed before it is removed, which a share refuses of an open file.
    struct EndNote {
        int fd;
        const QByteArray& path;
        bool keep = false;  // for the next run, to remove the claim it names
        ~EndNote()
        {
            ::close(fd);
            if (!keep)
                RemoveHiddenFile(path);
        }
    } endNote{note, notePath};
    // The note is on the device before the claim can be.
    if (::write(note, fileName.constData(), size_t(fileName.size())) != fileName.size() || SyncData(note) != 0
        || !SyncFolder()) {
        Fail();
        return CommitResult::Failed;
    }

    const int claim = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (claim < 0) {
        if (errno == EEXIST)
            return CommitResult::NameTaken;
        Fail();
        return CommitResult::Failed;
    }
    struct stat claimed {};
    const bool known = ::fstat(claim, &claimed) == 0;
    ::close(claim);
    // Still the empty file this run made: a file another program put there since is never replaced.
    auto stillOurs = [&] {
        struct stat now {};
        return known && ::lstat(path.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_size == 0
               && now.st_dev == claimed.st_dev && now.st_ino == claimed.st_ino;
    };
    if (!stillOurs())
        return CommitResult::NameTaken;
    if (Rename(m_temporaryPath.constData(), path.constData()) == 0)
        return CommitResult::Committed;
    const int error = errno;
    if (stillOurs() && !Unlink(path) && errno != ENOENT)
        endNote.keep = true;
    FailWith(error);
    return CommitResult::Failed;
}

bool OutputFile::SyncFolder()
{
    if (::fsync(m_folderFd) == 0 || NoFolderSync(errno))
        return true;
    return Fail();
}

bool SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return NoFolderSync(errno) || errno == EACCES;
    const bool synced = ::fsync(fd) == 0 || NoFolderSync(errno);
    ::close(fd);
    return synced;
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
        RemoveHiddenFile(m_temporaryPath);
    m_temporaryPath.clear();
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

}  // namespace platform
