#pragma once

#include "wave/WaveInfo.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <vector>

// Speaker positions of an extensible header's channel mask; its channels come in the order
// of these bits.
namespace speaker {
inline constexpr std::uint32_t kFrontLeft = 0x1;
inline constexpr std::uint32_t kFrontRight = 0x2;
inline constexpr std::uint32_t kFrontCentre = 0x4;
inline constexpr std::uint32_t kLowFrequency = 0x8;
inline constexpr std::uint32_t kBackLeft = 0x10;
inline constexpr std::uint32_t kBackRight = 0x20;
inline constexpr std::uint32_t kFrontLeftOfCentre = 0x40;
inline constexpr std::uint32_t kFrontRightOfCentre = 0x80;
inline constexpr std::uint32_t kBackCentre = 0x100;
inline constexpr std::uint32_t kSideLeft = 0x200;
inline constexpr std::uint32_t kSideRight = 0x400;
}  // namespace speaker

inline constexpr std::uint32_t kStereoChannelMask = speaker::kFrontLeft | speaker::kFrontRight;

// How the mono sources of one output become its channels.
struct ChannelLayout {
    // The speaker positions of the channels, in their order; 0 for recorder tracks, which
    // have none.
    std::uint32_t channelMask = kStereoChannelMask;
    // Per channel, what its iXML track is called when its source's iXML names none; none for
    // a pair.
    QStringList names;
    // Per channel, the recorder's track number (iXML's CHANNEL_INDEX); none: the channel's place.
    QList<int> trackNumbers;
    // A plain pair pads its shorter half with silence; the members of a set are equally long.
    bool padShorter = true;
};

// Why mono sources cannot be the channels of one output; the first rule broken wins.
struct SetMismatch {
    enum class Kind {
        None,
        MemberFault,  // CheckSource of the member says why
        SampleRate,
        BitsPerSample,
        FormatTag,
        Length,           // a different number of frames
        TimeReference,    // "bext" time references that differ
        TooManyChannels,  // the block or the byte rate does not fit the header's fields
    };
    Kind kind = Kind::None;
    int member = -1;  // the member that breaks it
    int other = 0;    // the member it is compared with
};

// The rules of a set: every member a usable mono source of the first one's format, rate and
// length; those that carry "bext" with one time reference.
SetMismatch CheckSet(const std::vector<WaveInfo>& members);
