#pragma once

#include "pairs/PairEntry.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <vector>

class SourceCache;

// The header (44 bytes, or 80 for RF64) plus twice the longer half: what one output file takes.
std::uint64_t OutputFileSize(std::uint64_t leftDataSize, std::uint64_t rightDataSize);

// The total bytes a run writes for the valid rows, from each source as it is on disk now.
std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache);

// The bytes this user may write on the volume that holds folder.
bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes);

// Decimal text grouped by three with the user's thousands separator.
QString FormatNumber(std::int64_t value);
QString FormatNumber(std::int64_t value, QChar separator);

// The user's thousands separator, "," when the locale has none.
QChar ThousandsSeparator();
