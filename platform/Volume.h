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
};

// Nothing when the volume that holds folder cannot be asked.
std::optional<FreeSpace> FreeSpaceOf(const QString& folder);

}  // namespace platform
