#include "platform/Leftovers.h"

#include "platform/HiddenName.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The oldest file systems keep times in steps of two seconds (FAT).
constexpr time_t kTimeStep = 2;

bool ProcessIsGone(qint64 pid)
{
    if (pid == qint64(::getpid()) || pid != qint64(pid_t(pid)))
        return false;
    // EPERM: it lives, as another user's.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Opened to see whether a live process holds its lock; it must be a plain file.
struct Opened {
    int fd = -1;
    struct stat info {};
    explicit Opened(const QByteArray& path)
        : fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Opened()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    // Free unless a process holds the lock; a file system without locks leaves the process alone to tell.
    bool Unlocked() const { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }
};

// The file name a claim's note holds, when it is one name of this folder.
QByteArray ClaimedName(int note)
{
    char text[NAME_MAX + 1];
    const ssize_t length = ::pread(note, text, sizeof text, 0);
    if (length <= 0 || length > NAME_MAX)
        return {};
    QByteArray name(text, length);
    if (name.contains('/') || name.contains('\0') || name == "." || name == "..")
        return {};
    return name;
}

}  // namespace

Leftovers FindLeftovers(const QString& folder)
{
    Leftovers found;
    found.folder = folder;
    const QByteArray path = QFile::encodeName(folder);
    DIR* listing = ::opendir(path.constData());
    if (!listing)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        const std::optional<hidden::Parsed> parsed = hidden::Parse(name);
        if (!parsed || parsed->host != hidden::HostTag() || !ProcessIsGone(parsed->pid))
            continue;
        const QByteArray full = path + '/' + name;
        const Opened file(full);
        if (file.fd < 0 || !file.Unlocked())
            continue;
        if (!parsed->note) {
            found.unfinished << full;
            continue;
        }
        found.notes << full;
        // The claim was made after its note; an empty file of that name from before is the user's.
        const QByteArray claimed = ClaimedName(file.fd);
        struct stat claim {};
        if (!claimed.isEmpty() && ::lstat((path + '/' + claimed).constData(), &claim) == 0 && S_ISREG(claim.st_mode)
            && claim.st_size == 0 && claim.st_mtime + kTimeStep >= file.info.st_mtime)
            found.claimedNames << QFile::decodeName(claimed);
    }
    ::closedir(listing);
    return found;
}

qsizetype RemoveLeftovers(const Leftovers& leftovers)
{
    const QByteArray folder = QFile::encodeName(leftovers.folder);
    qsizetype removed = 0;
    // The claims before their notes: a run stopped in between finds the claims again.
    for (const QString& name : leftovers.claimedNames) {
        const QByteArray path = folder + '/' + QFile::encodeName(name);
        struct stat claim {};
        if (::lstat(path.constData(), &claim) == 0 && S_ISREG(claim.st_mode) && claim.st_size == 0
            && ::unlink(path.constData()) == 0)
            ++removed;
    }
    for (const QByteArray& note : leftovers.notes)
        ::unlink(note.constData());
    for (const QByteArray& unfinished : leftovers.unfinished) {
        if (::unlink(unfinished.constData()) == 0)
            ++removed;
    }
    if (removed > 0) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return removed;
}

}  // namespace platform
