#pragma once

#include <QtGlobal>

#include <cstdint>

// Turns IEEE float samples (32 or 64 bits) into 24-bit PCM as a mastering engineer expects:
// scaled by 2^23, with TPDF dither of one LSB peak (the difference of two uniform sources of
// one LSB each, in steps of 2^-16 LSB), rounded to the nearest step (halves to the even one) and clipped at
// full scale. Samples beyond full scale (magnitudes over 1.0) are counted. A sample's dither
// follows from the seed and the sample's place in its channel alone: one input always gives
// the same output, however it is cut into blocks and whichever thread converts it;
// neighbouring seeds give unrelated dither. The dither repeats after 2^32 samples (a day of a
// channel at 48 kHz).
class Pcm24Converter {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

    explicit Pcm24Converter(bool dither = true, std::uint64_t seed = kDefaultSeed);

    // Converts count samples of sampleBytes (4 or 8) each, little-endian, the first of them the
    // first-th of its channel, into as many 3-byte little-endian samples at out. out may be in:
    // no sample is written over one not yet read. Returns how many lay beyond full scale.
    std::uint64_t Convert(const char* in, qint64 count, int sampleBytes, char* out, std::uint64_t first = 0) const;

private:
    // Mixed into each sample's place for its random word.
    std::uint32_t m_key;
    bool m_dither;
};
