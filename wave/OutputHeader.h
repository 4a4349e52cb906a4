#pragma once

#include "wave/ChannelLayout.h"
#include "wave/WaveInfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Outputs whose RIFF size would pass this are written as RF64.
inline constexpr std::uint64_t kLargestRiffSize = 0xFFFFFFFF;

// What the output's header holds.
enum class HeaderStyle {
    // The sources' metadata ("bext", "iXML", "LIST", "cue "), the samples' valid bits, the
    // speaker positions of more than two channels, and float's own header: the 44-byte header
    // still for a plain PCM pair without metadata.
    KeepMetadata,
    // The 44-byte header always, for the rare reader that takes nothing else.
    Plain,
};

// What names the output file itself in its metadata.
struct OutputIdentity {
    QString fileName;    // as written, without its folder
    QByteArray fileUid;  // its own identifier (NewFileUid)
};

// The header of the file joined from sources, one channel each in layout's order, which the
// data's bytes follow; RF64 with its "ds64" chunk when the RIFF size would pass largestRiffSize.
QByteArray OutputHeader(const std::vector<WaveInfo>& sources, const ChannelLayout& layout, std::uint64_t dataBytes,
                        HeaderStyle style, const OutputIdentity& identity,
                        std::uint64_t largestRiffSize = kLargestRiffSize);

// The size of that header for an output of that name: any identifier is as long.
std::uint64_t OutputHeaderSize(const std::vector<WaveInfo>& sources, const ChannelLayout& layout,
                               std::uint64_t dataBytes, HeaderStyle style, const QString& fileName,
                               std::uint64_t largestRiffSize = kLargestRiffSize);
