#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// Whether this user can make new files in a folder (links followed).
enum class FolderAccess { Writable, Missing, NotAFolder, ReadOnly, Denied };

FolderAccess CheckFolderAccess(const QString& folder);

// Makes a new file in folder as a run makes its outputs (OutputFile), and removes it: a share
// or a FUSE mount may say a folder is writable and refuse every file, and only a try tells.
// 0 when it worked, else the system's error. A folder that took a file is not tried again by
// this process while it is the same folder.
int TryMakingFileIn(const QString& folder);

struct FreeSpace {
    std::uint64_t bytesAvailable = 0;  // what this user may write
    std::uint64_t blockSize = 1;       // the unit files take room in
    // False where the file system tells nothing of its size (some FUSE mounts say 0 blocks in all).
    bool roomCounted = true;
    // The new files this user may make; nothing on file systems that keep no count (FAT, many shares).
    std::optional<std::uint64_t> filesAvailable;
    // The longest file name it takes, in bytes of the encoded name; 0 where it does not say.
    std::uint64_t longestName = 0;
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
