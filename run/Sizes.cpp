#include "run/Sizes.h"

#include "pairs/SourceCache.h"
#include "platform/Volume.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

std::uint64_t OutputFileSize(std::uint64_t leftDataSize, std::uint64_t rightDataSize)
{
    const std::uint64_t dataSize = 2 * std::max(leftDataSize, rightDataSize);
    return StereoHeaderSize(dataSize) + dataSize;
}

std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache)
{
    return OutputFileSize(cache.Facts(row.GetLeftPath()).dataSize, cache.Facts(row.GetRightPath()).dataSize);
}

std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache)
{
    std::uint64_t sum = 0;
    for (const PairEntry& row : rows) {
        if (row.m_bValid)
            sum += OutputSizeOf(row, cache);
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
