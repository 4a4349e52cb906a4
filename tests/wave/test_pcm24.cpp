// Float samples made 24-bit PCM: exact without dither, within one step with it, and clipping
// counted.

#include "wave/Pcm24Conversion.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

template <typename Float>
QByteArray FloatBytes(const std::vector<double>& samples)
{
    QByteArray bytes;
    for (const double sample : samples) {
        const auto value = Float(sample);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

// The 3-byte little-endian samples as signed numbers.
std::vector<std::int32_t> Pcm24Values(const QByteArray& bytes)
{
    std::vector<std::int32_t> values;
    for (qsizetype i = 0; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t raw = std::uint8_t(bytes[i]) | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8
                                  | std::uint32_t(std::uint8_t(bytes[i + 2])) << 16;
        values.push_back(std::int32_t(raw << 8) >> 8);
    }
    return values;
}

std::vector<std::int32_t> Converted(Pcm24Converter& converter, const QByteArray& in, int sampleBytes)
{
    QByteArray out(in.size() / sampleBytes * 3, '\0');
    converter.Convert(in.constData(), in.size() / sampleBytes, sampleBytes, out.data());
    return Pcm24Values(out);
}

constexpr double kStep = 1.0 / 8388608.0;  // one LSB of 24-bit PCM

TEST(Pcm24Converter, WithoutDitherGivesTheNearestStepAndClipsAtFullScale)
{
    const std::vector<double> samples{0.0, 0.5,  -0.5, kStep, -kStep,       0.4 * kStep,       0.6 * kStep,
                                      1.0, -1.0, 1.5,  -1.5,  std::nan(""), 0.25 + 3.7 * kStep};
    const std::vector<std::int32_t> expected{0,       4194304,  -4194304, 1,        -1, 0,      1,
                                             8388607, -8388608, 8388607,  -8388608, 0,  2097156};
    for (const int width : {4, 8}) {
        SCOPED_TRACE(width);
        Pcm24Converter converter(false);
        const QByteArray in = width == 4 ? FloatBytes<float>(samples) : FloatBytes<double>(samples);
        EXPECT_EQ(Converted(converter, in, width), expected);
        // Only what lies beyond 1.0 is clipped; 1.0 itself is full scale.
        EXPECT_EQ(converter.ClippedCount(), 2u);
    }
}

TEST(Pcm24Converter, DitherStaysWithinOneStepAndAddsNoOffsetToASine)
{
    std::vector<double> sine;
    for (int i = 0; i < 48000; ++i)
        sine.push_back(0.5 * std::sin(2 * std::numbers::pi * 997.0 * i / 48000.0));
    // Put on the float grid first, so that the error is measured against what the file holds.
    const QByteArray in = FloatBytes<float>(sine);
    std::vector<double> exact;
    for (qsizetype i = 0; i < in.size(); i += 4) {
        float value;
        std::memcpy(&value, in.constData() + i, sizeof value);
        exact.push_back(double(value) / kStep);
    }
    Pcm24Converter plain(false);
    Pcm24Converter dithered(true, 12345);
    const std::vector<std::int32_t> undithered = Converted(plain, in, 4);
    const std::vector<std::int32_t> values = Converted(dithered, in, 4);
    double errorSum = 0;
    int changed = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_LE(std::abs(values[i] - undithered[i]), 1) << "sample " << i;
        errorSum += values[i] - exact[i];
        changed += values[i] != undithered[i];
    }
    EXPECT_LT(std::abs(errorSum / double(values.size())), 0.05);
    EXPECT_GT(changed, 4800) << "the dither moves a good share of the samples";
    EXPECT_EQ(dithered.ClippedCount(), 0u);

    // The same seed gives the same bytes; another seed other ones.
    Pcm24Converter again(true, 12345);
    Pcm24Converter other(true, 54321);
    EXPECT_EQ(Converted(again, in, 4), values);
    EXPECT_NE(Converted(other, in, 4), values);
}

}  // namespace
