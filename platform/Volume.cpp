#include "platform/Volume.h"

#include "platform/OutputFile.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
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

int TryMakingFileIn(const QString& folder)
{
    static QMutex mutex;
    static QSet<QByteArray> proven;
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno;
    // A path and what it leads to: a share mounted on the folder since is another folder.
    const QByteArray key =
        name + '\0' + QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
    {
        const QMutexLocker lock(&mutex);
        if (proven.contains(key))
            return 0;
    }
    // The name is never given: only its folder is used until a commit.
    OutputFile probe;
    if (!probe.Open(folder + QStringLiteral("/probe")))
        return probe.ErrorNumber();
    probe.Discard();
    const QMutexLocker lock(&mutex);
    proven.insert(key);
    return 0;
}

std::optional<FreeSpace> FreeSpaceOf(const QString& folder)
{
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return std::nullopt;
    // The fragment size is the unit of allocation; some file systems leave it 0.
    const std::uint64_t unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    FreeSpace space{std::uint64_t(volume.f_bavail) * unit, unit ? unit : 1, volume.f_blocks != 0, std::nullopt,
                    std::uint64_t(volume.f_namemax)};
    // A file system without a table of files says it has none.
    if (volume.f_files != 0)
        space.filesAvailable = std::uint64_t(volume.f_favail);
    return space;
}

std::optional<FileSizeLimit> FileSizeLimitOfType(const QByteArray& type)
{
    // FAT keeps a file's size in 32 bits; the kernel's drivers and FUSE's alike.
    static const QByteArray fat[] = {"vfat", "msdos", "fuse.fusefat"};
    if (std::find(std::begin(fat), std::end(fat), type) != std::end(fat))
        return FileSizeLimit{0xFFFFFFFFu, QStringLiteral("FAT32")};
    return std::nullopt;
}

std::optional<FileSizeLimit> FileSizeLimitOf(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    // The mount table's line of the folder's device: "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS... - TYPE SOURCE ...".
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray device = QByteArray::number(major(info.st_dev)) + ':' + QByteArray::number(minor(info.st_dev));
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 3 || fields.at(2) != device || separator < 0 || separator + 1 >= fields.size())
            continue;
        return FileSizeLimitOfType(fields.at(separator + 1));
    }
    return std::nullopt;
}

}  // namespace platform
