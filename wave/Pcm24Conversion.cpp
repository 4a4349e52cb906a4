#include "wave/Pcm24Conversion.h"

#include <cstring>

namespace {

// Four samples at a time, in the compiler's vectors of 16 bytes: the processor's vector
// registers where it has them, plain arithmetic where not.
constexpr int kLanes = 4;
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));
using Longs = std::int64_t __attribute__((vector_size(16)));
using IntPair = std::int32_t __attribute__((vector_size(8)));
using FloatPair = float __attribute__((vector_size(8)));

constexpr float kScale = 8388608.0f;  // 2^23: full scale of 24-bit PCM
constexpr std::int32_t kHighest = 8388607;
constexpr std::int32_t kLowest = -8388608;
// Beyond full scale, where every sample is clipped alike; within it the scaled samples fit
// whole numbers of 32 bits.
constexpr float kBeyondFullScale = 2.0f;
// The dither's and the rounding's unit: 2^-16 of a step.
constexpr float kFine = 65536.0f;

// splitmix64's step: spreads a seed's bits over a word, so that seeds one apart (one per
// channel) give unrelated dither.
std::uint32_t MixedSeed(std::uint64_t seed)
{
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t(z ^ (z >> 31));
}

// A 32-bit hash with full avalanche (lowbias32): of a sample's place it is the sample's random
// word, so no draw waits for another and four are made at once.
[[gnu::always_inline]] inline Words Hashed(Words x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Where mask is set, replacement; elsewhere value.
template <typename Vector, typename Mask>
[[gnu::always_inline]] inline Vector Select(Mask mask, Vector replacement, Vector value)
{
    return Vector((Mask(replacement) & mask) | (Mask(value) & ~mask));
}

// Four samples scaled to steps: the whole steps toward zero, and the rest, under one step.
struct Scaled {
    Ints whole;
    Floats fraction;
    Ints over;  // -1 where a sample lies beyond full scale
};

[[gnu::always_inline]] inline Scaled ScaledSamples(const float* in)
{
    Floats samples;
    std::memcpy(&samples, in, sizeof samples);
    // Not a number is no sound: silence, not a full-scale click.
    samples = Floats(Ints(samples) & (samples == samples));
    const Ints over = (samples > 1.0f) | (samples < -1.0f);
    samples = Select(samples > kBeyondFullScale, Floats{} + kBeyondFullScale, samples);
    samples = Select(samples < -kBeyondFullScale, Floats{} - kBeyondFullScale, samples);
    // Exact: a power of two.
    const Floats scaled = samples * kScale;
    const Ints whole = __builtin_convertvector(scaled, Ints);
    return {whole, scaled - __builtin_convertvector(whole, Floats), over};
}

// Two 64-bit samples, split as above in double precision; the rest of a step fits a float.
[[gnu::always_inline]] inline void ScalePair(const double* in, IntPair& whole, FloatPair& fraction, IntPair& over)
{
    Doubles samples;
    std::memcpy(&samples, in, sizeof samples);
    samples = Doubles(Longs(samples) & (samples == samples));
    over = __builtin_convertvector((samples > 1.0) | (samples < -1.0), IntPair);
    samples = Select(samples > double(kBeyondFullScale), Doubles{} + double(kBeyondFullScale), samples);
    samples = Select(samples < -double(kBeyondFullScale), Doubles{} - double(kBeyondFullScale), samples);
    const Doubles scaled = samples * double(kScale);
    whole = __builtin_convertvector(scaled, IntPair);
    fraction = __builtin_convertvector(scaled - __builtin_convertvector(whole, Doubles), FloatPair);
}

[[gnu::always_inline]] inline Scaled ScaledSamples(const double* in)
{
    IntPair wholeA, wholeB, overA, overB;
    FloatPair fractionA, fractionB;
    ScalePair(in, wholeA, fractionA, overA);
    ScalePair(in + 2, wholeB, fractionB, overB);
    return {__builtin_shufflevector(wholeA, wholeB, 0, 1, 2, 3),
            __builtin_shufflevector(fractionA, fractionB, 0, 1, 2, 3),
            __builtin_shufflevector(overA, overB, 0, 1, 2, 3)};
}

// Four samples as 3-byte little-endian steps in the first 12 bytes, with their dither when
// Dither; counts in clipped those beyond full scale.
template <typename Float, bool Dither>
[[gnu::always_inline]] inline Bytes PackedSteps(const Float* samples, Words places, std::uint32_t key, Ints& clipped)
{
    const Scaled scaled = ScaledSamples(samples);
    clipped -= scaled.over;
    // The rest in fine units, half a step up, so that the floor below rounds to the nearest step.
    Floats rest = scaled.fraction * kFine + kFine / 2;
    if constexpr (Dither) {
        // TPDF: the difference of the random word's two 16-bit halves, each uniform.
        const Words random = Hashed(places ^ key);
        rest += __builtin_convertvector(Ints(random & 0xFFFFu) - Ints(random >> 16), Floats);
    }
    // The floor in whole steps: made positive first, as the conversion cuts toward zero.
    const Floats quotient = (rest + 2 * kFine) * (1 / kFine);
    const Ints floor = __builtin_convertvector(quotient, Ints);
    Ints steps = scaled.whole + floor - 2;
    // Exactly half way between two steps goes to the even one, as IEEE rounding does: a sample
    // of float is often a quarter or a half of a step.
    const Ints halfWay = __builtin_convertvector(floor, Floats) == quotient;
    steps -= halfWay & steps & 1;
    steps = steps < kHighest ? steps : kHighest;
    steps = steps > kLowest ? steps : kLowest;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the steps' low bytes come first");
    return __builtin_shufflevector(Bytes(steps), Bytes(steps), 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15);
}

// Converts count samples at in into 3-byte steps at out, which may be in.
template <typename Float, bool Dither>
[[gnu::always_inline]] inline std::uint64_t ConvertGroups(const char* in, qint64 count, char* out, std::uint64_t first,
                                                          std::uint32_t key)
{
    const Words lanes = Words{0, 1, 2, 3} + std::uint32_t(first);
    Ints clipped = {};
    qint64 i = 0;
    // Sixteen bytes stored for twelve: the next group overwrites the rest, and in place they
    // never reach a sample not yet read.
    for (; i + kLanes < count; i += kLanes) {
        Float samples[kLanes];
        std::memcpy(samples, in + i * qint64(sizeof(Float)), sizeof samples);
        const Bytes packed = PackedSteps<Float, Dither>(samples, lanes + std::uint32_t(i), key, clipped);
        std::memcpy(out + 3 * i, &packed, sizeof packed);
    }
    if (i < count) {
        // The last few, with silence after them, store their own bytes alone.
        Float samples[kLanes] = {};
        std::memcpy(samples, in + i * qint64(sizeof(Float)), size_t(count - i) * sizeof(Float));
        const Bytes packed = PackedSteps<Float, Dither>(samples, lanes + std::uint32_t(i), key, clipped);
        std::memcpy(out + 3 * i, &packed, size_t(3 * (count - i)));
    }
    return std::uint64_t(std::int64_t(clipped[0]) + clipped[1] + clipped[2] + clipped[3]);
}

using ConvertFunction = std::uint64_t (*)(const char*, qint64, char*, std::uint64_t, std::uint32_t);

template <typename Float, bool Dither>
std::uint64_t ConvertPlain(const char* in, qint64 count, char* out, std::uint64_t first, std::uint32_t key)
{
    return ConvertGroups<Float, Dither>(in, count, out, first, key);
}

#if defined(__x86_64__) || defined(__i386__)
// The same, where the processor has SSE4.1: the packing is one byte shuffle and the hash's
// multiplies whole instructions, twice as fast as the plain SSE2 of the baseline.
template <typename Float, bool Dither>
__attribute__((target("sse4.1"))) std::uint64_t ConvertSse41(const char* in, qint64 count, char* out,
                                                             std::uint64_t first, std::uint32_t key)
{
    return ConvertGroups<Float, Dither>(in, count, out, first, key);
}

#endif

// The fastest form this processor runs.
template <typename Float, bool Dither>
ConvertFunction Chosen()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool sse41 = __builtin_cpu_supports("sse4.1");
    if (sse41)
        return ConvertSse41<Float, Dither>;
#endif
    return ConvertPlain<Float, Dither>;
}

}  // namespace

Pcm24Converter::Pcm24Converter(bool dither, std::uint64_t seed) : m_key(MixedSeed(seed)), m_dither(dither) {}

std::uint64_t Pcm24Converter::Convert(const char* in, qint64 count, int sampleBytes, char* out,
                                      std::uint64_t first) const
{
    ConvertFunction convert;
    if (sampleBytes == 8)
        convert = m_dither ? Chosen<double, true>() : Chosen<double, false>();
    else
        convert = m_dither ? Chosen<float, true>() : Chosen<float, false>();
    return convert(in, count, out, first, m_key);
}
