#include "platform/Volume.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

FolderAccess CheckFolderAccess(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT ? FolderAccess::Missing : FolderAccess::Denied;
    if (!S_ISDIR(info.st_mode))
        return FolderAccess::NotAFolder;
    // Making a file takes writing and searching the folder; a read-only mount refuses even root.
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return errno == EROFS ? FolderAccess::ReadOnly : FolderAccess::Denied;
    return FolderAccess::Writable;
}

std::optional<FreeSpace> FreeSpaceOf(const QString& folder)
{
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return std::nullopt;
    // The fragment size is the unit of allocation; some file systems leave it 0.
    const std::uint64_t unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    return FreeSpace{std::uint64_t(volume.f_bavail) * unit, unit ? unit : 1};
}

}  // namespace platform
