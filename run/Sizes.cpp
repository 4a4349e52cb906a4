#include "run/Sizes.h"

#include "pairs/SourceCache.h"
#include "platform/Volume.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

std::uint64_t OutputFileSize(const std::vector<WaveInfo>& sources, const ChannelLayout& layout, HeaderStyle style)
{
    std::uint64_t longest = 0;
    for (const WaveInfo& source : sources)
        longest = std::max(longest, source.dataSize);
    const std::uint64_t dataSize = sources.size() * longest;
    return OutputHeaderSize(sources, layout, dataSize, style) + dataSize;
}

std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache, HeaderStyle style)
{
    // Copied: a later lookup may read a file into the cache, which moves its entries.
    std::vector<WaveInfo> sources;
    for (const QString& path : row.SourcePaths())
        sources.push_back(cache.Facts(path));
    return OutputFileSize(sources, row.Layout(), style);
}

std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache, HeaderStyle style)
{
    std::uint64_t sum = 0;
    for (const PairEntry& row : rows) {
        if (row.m_bValid)
            sum += OutputSizeOf(row, cache, style);
    }
    return sum;
}

std::uint64_t SpaceOnDisk(std::uint64_t bytes, std::uint64_t blockSize)
{
    return (bytes + blockSize - 1) / blockSize * blockSize;
}

bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes)
{
    const std::optional<platform::FreeSpace> space = platform::FreeSpaceOf(folder);
    if (!space)
        return false;
    freeBytes = space->bytesAvailable;
    return true;
}
