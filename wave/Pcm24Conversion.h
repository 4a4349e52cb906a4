#pragma once

#include <QtGlobal>

#include <cstdint>

// Turns IEEE float samples (32 or 64 bits) into 24-bit PCM as a mastering engineer expects:
// scaled by 2^23, with TPDF dither of one LSB peak (the sum of two uniform sources of half an
// LSB each), rounded to the nearest step and clipped at full scale. Samples beyond full scale
// (magnitudes over 1.0) are counted. The random source is seeded, so one input always gives
// the same output; neighbouring seeds give unrelated sequences.
class Pcm24Converter {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

    explicit Pcm24Converter(bool dither = true, std::uint64_t seed = kDefaultSeed);

    // Converts count samples of sampleBytes (4 or 8) each, little-endian, into as many 3-byte
    // little-endian samples at out. out may be in: each sample is read before its 3 bytes are
    // written, and those never reach a sample not yet read.
    void Convert(const char* in, qint64 count, int sampleBytes, char* out);

    // The samples so far that lay beyond full scale.
    std::uint64_t ClippedCount() const { return m_clipped; }

private:
    // One dither value in LSB, from -1 to 1, most often near 0.
    double NextDither();

    std::uint64_t m_state;
    bool m_dither;
    std::uint64_t m_clipped = 0;
};
