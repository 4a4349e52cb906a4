#include "platform/OpenFiles.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>

namespace platform {

void RaiseOpenFileLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::optional<OpenFiles> CountOpenFiles()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return std::nullopt;
    // The limit bounds the numbers of new descriptors: one above it, inherited, takes no place
    // below it. The listing's own is none the process holds.
    const int listing = ::dirfd(folder);
    std::uint64_t open = 0;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const unsigned long long number = std::strtoull(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == 0 && number < limit.rlim_cur && number != std::uint64_t(listing))
            ++open;
    }
    ::closedir(folder);
    return OpenFiles{open, std::uint64_t(limit.rlim_cur)};
}

}  // namespace platform
