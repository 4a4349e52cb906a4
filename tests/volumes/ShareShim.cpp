// Loaded with LD_PRELOAD into braidwell-cli, it makes a folder behave as a network share or a
// FUSE mount would, and kills the process at chosen calls, as a power cut or kill -9 would:
//   BRAIDWELL_SHIM_SHARE=1       no unnamed files (O_TMPFILE: EOPNOTSUPP), no no-replace rename
//                                (renameat2 with flags: EINVAL), no hard links (link, linkat: EPERM)
//   BRAIDWELL_SHIM_SHARE=smb     the same, and as on SMB (Windows' semantics) a file this process
//                                holds open can be neither renamed, nor replaced by a rename, nor
//                                removed (EBUSY); nor can a file just closed, the first time, as a
//                                FUSE client passes a close on to the server after close returns
//   BRAIDWELL_SHIM_KILL=POINT[:N]  SIGKILL at the Nth (default first) time the program reaches POINT:
//                                claimed (a visible name just made with O_EXCL), written (the sync
//                                of a finished file), renaming (a rename about to be made),
//                                linking (a link about to be made), writing (a write to a hidden file)
//   BRAIDWELL_SHIM_SIGNAL=NAME   at the kill point, the signal INT, TERM or HUP instead, which the
//                                program handles; the call goes on
//   BRAIDWELL_SHIM_BUSY=TEXT     a rename or removal of a path that holds TEXT fails with EBUSY, as
//                                on a share where another program holds the file open
//   BRAIDWELL_SHIM_LOG=FILE      appends "name PATH" for each name taken by a rename or link, and
//                                "fsync PATH" for each folder synced
//   BRAIDWELL_SHIM_EIO=TEXT      every read of a file whose path holds TEXT fails with EIO, as on
//                                a failing card
//   BRAIDWELL_SHIM_DENY=TEXT     every new file (O_CREAT, O_TMPFILE) whose path holds TEXT is refused
//                                with EACCES, as by a share that access() says is writable

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool Smb()
{
    const char* share = std::getenv("BRAIDWELL_SHIM_SHARE");
    return share && std::strcmp(share, "smb") == 0;
}

bool Share()
{
    const char* share = std::getenv("BRAIDWELL_SHIM_SHARE");
    return share && (std::strcmp(share, "1") == 0 || Smb());
}

// The signal the kill points send.
int KillSignal()
{
    const char* name = std::getenv("BRAIDWELL_SHIM_SIGNAL");
    if (!name)
        return SIGKILL;
    if (std::strcmp(name, "INT") == 0)
        return SIGINT;
    if (std::strcmp(name, "TERM") == 0)
        return SIGTERM;
    return std::strcmp(name, "HUP") == 0 ? SIGHUP : SIGKILL;
}

// Whether the program has now reached the kill point named point the chosen number of times.
void MaybeKill(const char* point)
{
    const char* wanted = std::getenv("BRAIDWELL_SHIM_KILL");
    if (!wanted)
        return;
    const size_t length = std::strlen(point);
    if (std::strncmp(wanted, point, length) != 0 || (wanted[length] != 0 && wanted[length] != ':'))
        return;
    static int reached = 0;
    const int times = wanted[length] == ':' ? std::atoi(wanted + length + 1) : 1;
    if (++reached == times)
        ::raise(KillSignal());
}

void Log(const char* what, const char* path)
{
    const char* log = std::getenv("BRAIDWELL_SHIM_LOG");
    if (!log)
        return;
    char line[4200];
    const int length = std::snprintf(line, sizeof line, "%s %s\n", what, path);
    const int fd = Real<int (*)(const char*, int, ...)>("open")(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (length > 0 && ::write(fd, line, size_t(length)) < 0)
        std::perror("shim log");
    ::close(fd);
}

// The path an open descriptor stands for; empty when it cannot be told.
std::string PathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096] = {};
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

bool FailsToRead(int fd)
{
    const char* text = std::getenv("BRAIDWELL_SHIM_EIO");
    return text && *text && PathOf(fd).find(text) != std::string::npos;
}

bool IsHidden(const char* path)
{
    const char* name = std::strrchr(path, '/');
    return std::strncmp(name ? name + 1 : path, ".braidwell-", 11) == 0;
}

// Whether this process holds the file at path open, as SMB refuses to rename or remove it then.
bool HeldOpen(const char* path)
{
    struct stat target {};
    if (::lstat(path, &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return false;
    bool held = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        const int fd = std::atoi(entry->d_name);
        struct stat info {};
        if (entry->d_name[0] != '.' && fd != ::dirfd(descriptors) && ::fstat(fd, &info) == 0
            && info.st_dev == target.st_dev && info.st_ino == target.st_ino)
            held = true;
    }
    ::closedir(descriptors);
    return held;
}

// The files closed that the server has not yet been told of: each refuses the next rename or removal.
struct Closing {
    dev_t device;
    ino_t inode;
};
Closing g_closing[256];
size_t g_closingCount = 0;

bool StillClosing(const char* path)
{
    struct stat target {};
    if (::lstat(path, &target) != 0)
        return false;
    for (size_t i = 0; i < g_closingCount; ++i) {
        if (g_closing[i].device == target.st_dev && g_closing[i].inode == target.st_ino) {
            g_closing[i] = g_closing[--g_closingCount];
            return true;
        }
    }
    return false;
}

// Whether a share would refuse to rename or remove the file at path now.
bool Busy(const char* path)
{
    const char* text = std::getenv("BRAIDWELL_SHIM_BUSY");
    if (text && *text && std::strstr(path, text))
        return true;
    return Smb() && (HeldOpen(path) || StillClosing(path));
}

int AfterOpen(int fd, const char* path, int flags)
{
    if (fd >= 0 && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) && !IsHidden(path))
        MaybeKill("claimed");
    return fd;
}

// A share that refuses new files in a folder, while access() says the folder is writable.
bool RefusesNewFile(const char* path, int flags)
{
    const char* text = std::getenv("BRAIDWELL_SHIM_DENY");
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return creates && text && *text && std::strstr(path, text);
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (RefusesNewFile(path, flags)) {
        errno = EACCES;
        return -1;
    }
    if (Share() && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return AfterOpen(Real<int (*)(const char*, int, ...)>("open")(path, flags, mode), path, flags);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return open(path, flags, mode);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    if (Share() && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    if (Busy(from) || Busy(to)) {
        errno = EBUSY;
        return -1;
    }
    MaybeKill("renaming");
    const int result = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
        fromFolder, from, toFolder, to, flags);
    if (result == 0)
        Log("name", to);
    return result;
}

int rename(const char* from, const char* to)
{
    if (Busy(from) || Busy(to)) {
        errno = EBUSY;
        return -1;
    }
    MaybeKill("renaming");
    const int result = Real<int (*)(const char*, const char*)>("rename")(from, to);
    if (result == 0)
        Log("name", to);
    return result;
}

int unlink(const char* path)
{
    if (Busy(path)) {
        errno = EBUSY;
        return -1;
    }
    return Real<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int folder, const char* path, int flags)
{
    if (Busy(path)) {
        errno = EBUSY;
        return -1;
    }
    return Real<int (*)(int, const char*, int)>("unlinkat")(folder, path, flags);
}

int close(int fd)
{
    struct stat info {};
    if (Smb() && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && g_closingCount < std::size(g_closing))
        g_closing[g_closingCount++] = {info.st_dev, info.st_ino};
    return Real<int (*)(int)>("close")(fd);
}

ssize_t write(int fd, const void* data, size_t size)
{
    if (const char* kill = std::getenv("BRAIDWELL_SHIM_KILL"); kill && std::strncmp(kill, "writing", 7) == 0) {
        if (const std::string path = PathOf(fd); !path.empty() && IsHidden(path.c_str()))
            MaybeKill("writing");
    }
    return Real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

int link(const char* from, const char* to)
{
    MaybeKill("linking");
    if (Share()) {
        errno = EPERM;
        return -1;
    }
    const int result = Real<int (*)(const char*, const char*)>("link")(from, to);
    if (result == 0)
        Log("name", to);
    return result;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    MaybeKill("linking");
    if (Share()) {
        errno = EPERM;
        return -1;
    }
    const int result =
        Real<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        Log("name", to);
    return result;
}

int fdatasync(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        MaybeKill("written");
    return Real<int (*)(int)>("fdatasync")(fd);
}

int fsync(int fd)
{
    const int result = Real<int (*)(int)>("fsync")(fd);
    struct stat info {};
    if (result == 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (const std::string path = PathOf(fd); !path.empty())
            Log("fsync", path.c_str());
    }
    return result;
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    if (FailsToRead(fd)) {
        errno = EIO;
        return -1;
    }
    return Real<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset)
{
    if (FailsToRead(fd)) {
        errno = EIO;
        return -1;
    }
    return Real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64")(fd, buffer, size, offset);
}

}  // extern "C"
