#include "wave/Pcm24Conversion.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kScale = 8388608.0;  // 2^23: full scale of 24-bit PCM
constexpr double kHighest = 8388607.0;
constexpr double kLowest = -8388608.0;

// A little-endian float of 4 or 8 bytes, as the machine's double.
double SampleAt(const char* in, int sampleBytes)
{
    if (sampleBytes == 8) {
        double value;
        std::memcpy(&value, in, sizeof value);
        return value;
    }
    float value;
    std::memcpy(&value, in, sizeof value);
    return double(value);
}

// splitmix64's step: spreads a seed's bits over the whole state, so that seeds one apart
// (one per channel) start unrelated sequences.
std::uint64_t MixedSeed(std::uint64_t seed)
{
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // xorshift never leaves a state of zero.
    return z != 0 ? z : 1;
}

}  // namespace

Pcm24Converter::Pcm24Converter(bool dither, std::uint64_t seed) : m_state(MixedSeed(seed)), m_dither(dither) {}

double Pcm24Converter::NextDither()
{
    // xorshift64*: one 64-bit draw gives both uniform sources, 32 bits each.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    const std::uint64_t bits = m_state * 0x2545F4914F6CDD1Dull;
    constexpr double kUnit = 1.0 / 4294967296.0;
    const double first = double(bits >> 32) * kUnit;           // [0, 1)
    const double second = double(bits & 0xFFFFFFFFu) * kUnit;  // [0, 1)
    return first - second;                                     // triangular on (-1, 1)
}

void Pcm24Converter::Convert(const char* in, qint64 count, int sampleBytes, char* out)
{
    for (qint64 i = 0; i < count; ++i) {
        double sample = SampleAt(in + i * sampleBytes, sampleBytes);
        // Not a number is no sound: silence, not a full-scale click.
        if (std::isnan(sample))
            sample = 0.0;
        if (sample > 1.0 || sample < -1.0)
            ++m_clipped;
        double scaled = sample * kScale;
        if (m_dither)
            scaled += NextDither();
        scaled = std::nearbyint(scaled);
        scaled = scaled > kHighest ? kHighest : scaled < kLowest ? kLowest : scaled;
        const auto value = std::uint32_t(std::int32_t(scaled));
        out[3 * i] = char(value & 0xFF);
        out[3 * i + 1] = char((value >> 8) & 0xFF);
        out[3 * i + 2] = char((value >> 16) & 0xFF);
    }
}
