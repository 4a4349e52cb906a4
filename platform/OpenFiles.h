#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Raises the number of files this process may have open to the most the system lets it:
// a split holds a file open for each channel, and the usual 1,024 is soon reached.
void RaiseOpenFileLimit();

struct OpenFiles {
    std::uint64_t open = 0;   // held now, of the numbers below the limit
    std::uint64_t limit = 0;  // the most this process may hold at once
};

// What this process holds now and may hold; nothing where it cannot be told, or has no limit.
std::optional<OpenFiles> CountOpenFiles();

}  // namespace platform
