#pragma once

#include "pairs/PairEntry.h"
#include "platform/NumberText.h"
#include "wave/OutputHeader.h"

#include <QString>

#include <cstdint>
#include <vector>

class SourceCache;

// The header (44 bytes for a plain PCM pair, 80 for RF64, more with metadata and more
// channels) plus the longest source once per channel: what the output of the sources takes.
std::uint64_t OutputFileSize(const std::vector<WaveInfo>& sources, const ChannelLayout& layout, HeaderStyle style);

// What the output of a valid row takes, from each source as it is on disk now.
std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache, HeaderStyle style);

// The total bytes a run writes for the valid rows.
std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache, HeaderStyle style);

// The room a file of bytes takes on a volume whose files grow by whole blocks.
std::uint64_t SpaceOnDisk(std::uint64_t bytes, std::uint64_t blockSize);

// The bytes this user may write on the volume that holds folder.
bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes);
