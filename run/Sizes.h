#pragma once

#include "pairs/PairEntry.h"
#include "platform/NumberText.h"
#include "wave/OutputOptions.h"

#include <QString>

#include <cstdint>
#include <vector>

class SourceCache;

// The header (44 bytes for a plain PCM pair, 80 for RF64, more with metadata and more
// channels) plus the longest source once per channel, as the output holds its samples: what
// the output of the sources takes under that name.
std::uint64_t OutputFileSize(const std::vector<WaveInfo>& sources, const ChannelLayout& layout,
                             const OutputOptions& options, const QString& fileName);

// What each file a valid row writes takes, from each source as it is on disk now: its output,
// or a split's monos in their order.
std::vector<std::uint64_t> OutputSizesOf(const PairEntry& row, SourceCache& cache, const OutputOptions& options);

// What they take together.
std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache, const OutputOptions& options);

// The total bytes a run writes for the valid rows.
std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache, const OutputOptions& options);

// The room a file of bytes takes on a volume whose files grow by whole blocks.
std::uint64_t SpaceOnDisk(std::uint64_t bytes, std::uint64_t blockSize);

// The bytes this user may write on the volume that holds folder.
bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes);
