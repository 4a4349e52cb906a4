#pragma once

#include "pairs/PairEntry.h"
#include "platform/NumberText.h"

#include <QString>

#include <cstdint>
#include <vector>

class SourceCache;

// The header (44 bytes, or 80 for RF64) plus twice the longer half: what one output file takes.
std::uint64_t OutputFileSize(std::uint64_t leftDataSize, std::uint64_t rightDataSize);

// What the output of a valid row takes, from each source as it is on disk now.
std::uint64_t OutputSizeOf(const PairEntry& row, SourceCache& cache);

// The total bytes a run writes for the valid rows.
std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache);

// The room a file of bytes takes on a volume whose files grow by whole blocks.
std::uint64_t SpaceOnDisk(std::uint64_t bytes, std::uint64_t blockSize);

// The bytes this user may write on the volume that holds folder.
bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes);
