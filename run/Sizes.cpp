#include "run/Sizes.h"

#include "pairs/SourceCache.h"
#include "platform/Volume.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

std::uint64_t OutputFileSize(const WaveInfo& left, const WaveInfo& right, HeaderStyle style)
{
    const std::uint64_t dataSize = 2 * std::max(left.dataSize, right.dataSize);
    return StereoHeaderSize(left, right, dataSize, style) + dataSize;
}

std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache, HeaderStyle style)
{
    // Copied: the second lookup may read a file into the cache, which moves its entries.
    const WaveInfo left = cache.Facts(row.GetLeftPath());
    return OutputFileSize(left, cache.Facts(row.GetRightPath()), style);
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
