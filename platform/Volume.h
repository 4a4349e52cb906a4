#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// Whether this user can make new files in a folder (links followed).
enum class FolderAccess { Writable, Missing, NotAFolder, ReadOnly, Denied };

FolderAccess CheckFolderAccess(const QString& folder);

struct FreeSpace {
    std::uint64_t bytesAvailable = 0;  // what this user may write
    std::uint64_t blockSize = 1;       // the unit files take room in
    // False where the file system tells nothing of its size (some FUSE mounts say 0 blocks in all).
    bool roomCounted = true;
    // The new files this user may make; nothing on file systems that keep no count (FAT, many shares).
    std::optional<std::uint64_t> filesAvailable;
};

// Nothing when the volume that holds folder cannot be asked.
std::optional<FreeSpace> FreeSpaceOf(const QString& folder);

// A file system that holds files only up to a size.
struct FileSizeLimit {
    std::uint64_t largestFile = 0;
    QString fileSystem;  // as users know it: "FAT32"
};

// The limit of the file system of folder; nothing when it holds files of any size we write.
std::optional<FileSizeLimit> FileSizeLimitOf(const QString& folder);
// The same for a file system type as the system's mount table names it ("vfat", "fuse.fusefat").
std::optional<FileSizeLimit> FileSizeLimitOfType(const QByteArray& type);

}  // namespace platform
