#include "wave/Pcm24Conversion.h"

#include "wave/LittleEndian.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr double kScale = 8388608.0;  // 2^23: full scale of 24-bit PCM
constexpr double kHighest = 8388607.0;
constexpr double kLowest = -8388608.0;
// Added to a double under 2^51 in magnitude, it leaves the value rounded to the nearest
// integer (ties to even) in the low bits of the mantissa, in two's complement.
constexpr double kRoundingBias = 6755399441055744.0;  // 1.5 * 2^52

// splitmix64's step: spreads a seed's bits over a word, so that seeds one apart (one per
// channel) give unrelated dither.
std::uint32_t MixedSeed(std::uint64_t seed)
{
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t(z ^ (z >> 31));
}

// A 32-bit hash with full avalanche (lowbias32): of a sample's number it is the sample's
// random word, so no draw waits for the one before it.
std::uint32_t Hashed(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// TPDF dither in LSB from a random word: the difference of its two 16-bit halves, each
// uniform, is triangular on (-1, 1).
double DitherOf(std::uint32_t random)
{
    return double(std::int32_t(random & 0xFFFFu) - std::int32_t(random >> 16)) * (1.0 / 65536.0);
}

// The 24-bit step nearest to scaled, within full scale, as the low 32 bits of a word.
std::uint32_t NearestStep(double scaled)
{
    scaled = scaled < kHighest ? scaled : kHighest;
    scaled = scaled > kLowest ? scaled : kLowest;
    const double biased = scaled + kRoundingBias;
    std::uint64_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    return std::uint32_t(bits);
}

// A sample's three bytes, little-endian: two stores, not three.
void PutLE24(unsigned char* p, std::uint32_t step)
{
    const auto low = std::uint16_t(step);
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(p, &low, sizeof low);
    else
        PutLE16(p, low);
    p[2] = std::uint8_t(step >> 16);
}

}  // namespace

Pcm24Converter::Pcm24Converter(bool dither, std::uint64_t seed) : m_key(MixedSeed(seed)), m_dither(dither) {}

template <typename Float, bool Dither>
std::uint64_t Pcm24Converter::ConvertSamples(const char* in, qint64 count, char* out, qint64 outStride,
                                             std::uint64_t first) const
{
    // Locals: the stores through out could otherwise touch the members, which would then be
    // read again for every sample.
    const std::uint32_t key = m_key;
    const auto place = std::uint32_t(first);
    std::uint64_t clipped = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    for (qint64 i = 0; i < count; ++i) {
        Float value;
        std::memcpy(&value, in + i * qint64(sizeof(Float)), sizeof value);
        // Not a number is no sound: silence, not a full-scale click.
        const double sample = value == value ? double(value) : 0.0;
        clipped += std::fabs(sample) > 1.0;
        double scaled = sample * kScale;
        if constexpr (Dither)
            scaled += DitherOf(Hashed((place + std::uint32_t(i)) ^ key));
        PutLE24(bytes + i * outStride, NearestStep(scaled));
    }
    return clipped;
}

std::uint64_t Pcm24Converter::Convert(const char* in, qint64 count, int sampleBytes, char* out, qint64 outStride,
                                      std::uint64_t first) const
{
    if (sampleBytes == 8) {
        return m_dither ? ConvertSamples<double, true>(in, count, out, outStride, first)
                        : ConvertSamples<double, false>(in, count, out, outStride, first);
    }
    return m_dither ? ConvertSamples<float, true>(in, count, out, outStride, first)
                    : ConvertSamples<float, false>(in, count, out, outStride, first);
}
