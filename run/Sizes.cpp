#include "run/Sizes.h"

#include "pairs/SourceCache.h"
#include "platform/Volume.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

#include <QLocale>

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

QChar ThousandsSeparator()
{
    const QString separator = QLocale::system().groupSeparator();
    return separator.isEmpty() ? QChar(u',') : separator.front();
}

QString FormatNumber(std::int64_t value)
{
    return FormatNumber(value, ThousandsSeparator());
}

QString FormatNumber(std::int64_t value, QChar separator)
{
    QString text = QString::number(value);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, separator);
    return text;
}
