/*
 * Works out how many bytes the outputs take before a run writes them. The size of one file is its
 * header plus its samples; a row adds up its files, and the total adds up the valid rows, with the
 * facts of the sources coming from the cache. Apart from that, one helper rounds a size up to
 * whole blocks and another asks how much room a folder's volume has.
 */
#include "run/Sizes.h"

#include "pairs/SourceCache.h"
#include "platform/Volume.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

std::uint64_t OutputFileSize(const std::vector<WaveInfo>& sources, const ChannelLayout& layout,
                             const OutputOptions& options, const QString& fileName)
{
    const std::vector<WaveInfo> written = AsWritten(sources, options);
    std::uint64_t longest = 0;
    for (const WaveInfo& source : written)
        longest = std::max(longest, source.dataSize);
    // A shorter source takes as much room as the longest: two sources of 1000 and 800 bytes give 2
    // * 1000 = 2000 bytes of samples.
    const std::uint64_t dataSize = written.size() * longest;
    return OutputHeaderSize(written, layout, dataSize, options.headerStyle, fileName) + dataSize;
}

std::vector<std::uint64_t> OutputSizesOf(const PairEntry& row, SourceCache& cache, const OutputOptions& options)
{
    // Copied: a later lookup may read a file into the cache, which moves its entries.
    std::vector<WaveInfo> sources;
    for (const QString& path : row.SourcePaths())
        sources.push_back(cache.Facts(path));
    if (!row.m_bSplit)
        return {OutputFileSize(sources, row.Layout(), options, row.m_strOutputName)};
    // The first source alone gives the format and length of every mono; only the header is worked
    // out for each, from its place and name.
    const WaveInfo mono = AsWritten({MonoOf(sources.front())}, options).front();
    std::vector<std::uint64_t> sizes;
    for (size_t i = 0; i < row.m_arrMonos.size(); ++i)
        sizes.push_back(
            MonoHeaderSize(mono, row.MonoPlace(i), mono.dataSize, options.headerStyle, row.m_arrMonos[i].name)
            + mono.dataSize);
    return sizes;
}

std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache, const OutputOptions& options)
{
    std::uint64_t sum = 0;
    for (const std::uint64_t size : OutputSizesOf(row, cache, options))
        sum += size;
    return sum;
}

std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache, const OutputOptions& options)
{
    std::uint64_t sum = 0;
    for (const PairEntry& row : rows) {
        if (row.m_bValid)
            sum += OutputSizeOf(row, cache, options);
    }
    return sum;
}

std::uint64_t SpaceOnDisk(std::uint64_t bytes, std::uint64_t blockSize)
{
    // Rounds up in whole numbers: with blocks of 4096, 4097 bytes give 8192, 4096 stay 4096 and 0
    // stays 0. blockSize must not be 0.
    return (bytes + blockSize - 1) / blockSize * blockSize;
}

bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes)
{
    const std::optional<platform::FreeSpace> space = platform::FreeSpaceOf(folder);
    // freeBytes keeps its old value here, so the caller looks at the result first.
    if (!space)
        return false;
    freeBytes = space->bytesAvailable;
    return true;
}
