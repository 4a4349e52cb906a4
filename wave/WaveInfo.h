#pragma once

#include <cstdint>

inline constexpr std::uint16_t kFormatPcm = 1;
inline constexpr std::uint16_t kFormatFloat = 3;
inline constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The format facts of one WAV source.
struct WaveInfo {
    std::uint16_t formatTag = 0;     // as read from "fmt "
    std::uint16_t effectiveTag = 0;  // the sub-format's tag for an extensible header, else formatTag
    std::uint16_t channels = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint64_t dataSize = 0;      // whole frames that the file really holds
    std::uint64_t dataOffset = 0;
    std::uint64_t fileLength = 0;
};

// Why two halves cannot be joined; the first rule broken wins.
enum class Incompatibility {
    None,
    LeftNotMono,
    RightNotMono,
    SampleRate,
    BitsPerSample,
    BlockAlign,
    FormatTag,
    ZeroBlockAlign,
};

Incompatibility CheckCompatible(const WaveInfo& left, const WaveInfo& right);
