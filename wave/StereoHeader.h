#pragma once

#include "wave/WaveInfo.h"

#include <QByteArray>

#include <cstdint>

// Outputs whose RIFF size would pass this are written as RF64.
inline constexpr std::uint64_t kLargestRiffSize = 0xFFFFFFFF;

// What the output's header holds.
enum class HeaderStyle {
    // The halves' metadata ("bext", "iXML", "LIST", "cue "), the samples' valid bits, and
    // float's own header: the 44-byte header still for plain PCM without metadata.
    KeepMetadata,
    // The 44-byte header always, for the rare reader that takes nothing else.
    Plain,
};

// The header of the stereo file joined from left and right, which the data's bytes follow;
// RF64 with its "ds64" chunk when the RIFF size would pass largestRiffSize.
QByteArray StereoHeader(const WaveInfo& left, const WaveInfo& right, std::uint64_t dataBytes, HeaderStyle style,
                        std::uint64_t largestRiffSize = kLargestRiffSize);

// The size of that header.
std::uint64_t StereoHeaderSize(const WaveInfo& left, const WaveInfo& right, std::uint64_t dataBytes, HeaderStyle style,
                               std::uint64_t largestRiffSize = kLargestRiffSize);
