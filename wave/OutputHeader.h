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

// Where a mono file split from a source stands among its channels.
struct MonoOfSource {
    int channel = 0;      // its channel's place in the source, from 0
    int channels = 0;     // the source's channels
    int trackNumber = 0;  // its recorder's track number where the source's iXML gives none
    QString name;         // its track's name where the source's iXML gives none: "L", "Track 3"
};

// The facts of one channel of source as a mono file of its own holds it: its samples, its
// valid bits, the source's metadata.
WaveInfo MonoOf(const WaveInfo& source);

// The header of a mono file of one channel of a source, mono being MonoOf(source) (as written),
// which the data's bytes follow: the source's "bext" with its history line, its iXML made the
// mono's, and its other metadata as it stands.
QByteArray MonoHeader(const WaveInfo& mono, const MonoOfSource& place, std::uint64_t dataBytes, HeaderStyle style,
                      const OutputIdentity& identity, std::uint64_t largestRiffSize = kLargestRiffSize);

// The size of that header for a mono of that name.
std::uint64_t MonoHeaderSize(const WaveInfo& mono, const MonoOfSource& place, std::uint64_t dataBytes,
                             HeaderStyle style, const QString& fileName,
                             std::uint64_t largestRiffSize = kLargestRiffSize);
