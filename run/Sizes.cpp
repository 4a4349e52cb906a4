#include "run/Sizes.h"

#include "pairs/SourceCache.h"
#include "wave/WaveFile.h"

#include <QLocale>
#include <QStorageInfo>

std::uint64_t OutputFileSize(std::uint64_t leftDataSize, std::uint64_t rightDataSize)
{
    const std::uint64_t dataSize = 2 * std::max(leftDataSize, rightDataSize);
    return StereoHeaderSize(dataSize) + dataSize;
}

std::uint64_t ComputeRequiredSize(const std::vector<PairEntry>& rows, SourceCache& cache)
{
    std::uint64_t sum = 0;
    for (const PairEntry& row : rows) {
        if (row.m_bValid)
            sum += OutputFileSize(cache.Facts(row.GetLeftPath()).dataSize, cache.Facts(row.GetRightPath()).dataSize);
    }
    return sum;
}

bool GetFreeSpace(const QString& folder, std::uint64_t& freeBytes)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0)
        return false;
    freeBytes = std::uint64_t(storage.bytesAvailable());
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
