// Float samples made 24-bit PCM: exact without dither, within one step with it, and clipping
// counted; float pairs and sets written as 24-bit PCM files, with their sizes and metadata.

#include "run/Sizes.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "wave/Bext.h"
#include "wave/InterleaveWriter.h"
#include "wave/Pcm24Conversion.h"
#include "wave/WaveFile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Each sample is narrowed to Float before its raw bytes are taken, in the machine's own byte
// order. For float this can round: 0.25 + 3.7 * kStep becomes 0.25 + 3.75 * kStep, as floats just
// above 0.25 lie a quarter step apart. Both still go to the step 2097156.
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
    // The bound i + 2 leaves out one or two odd bytes at the end instead of reading past them.
    for (qsizetype i = 0; i + 2 < bytes.size(); i += 3) {
        // A plain char may be signed, so each byte passes through uint8_t first; otherwise 0xFF
        // would widen to 0xFFFFFFFF and overwrite the bits of the bytes above it.
        const std::uint32_t raw = std::uint8_t(bytes[i]) | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8
                                  | std::uint32_t(std::uint8_t(bytes[i + 2])) << 16;
        // Shifting left by 8 moves bit 23 into the sign position, and the signed shift back copies
        // it down: FF FF FF is 0x00FFFFFF, then 0xFFFFFF00, then -1.
        values.push_back(std::int32_t(raw << 8) >> 8);
    }
    return values;
}

// Converts all of in with one call and decodes the result. The sample count comes from
// sampleBytes, so it must be the width in was built with. Convert is called without its last
// argument, the place of the first sample, so repeated calls start alike.
std::vector<std::int32_t> Converted(const Pcm24Converter& converter, const QByteArray& in, int sampleBytes,
                                    std::uint64_t* clipped = nullptr)
{
    QByteArray out(in.size() / sampleBytes * 3, '\0');
    const std::uint64_t beyond = converter.Convert(in.constData(), in.size() / sampleBytes, sampleBytes, out.data());
    if (clipped)
        *clipped = beyond;
    return Pcm24Values(out);
}

// The values of one channel of interleaved 3-byte samples.
std::vector<std::int32_t> Channel(const QByteArray& data, int channel, int channels)
{
    // Frames are interleaved, so a channel's samples lie channels apart: channel 1 of 2 takes the
    // values 1, 3, 5 and so on.
    const std::vector<std::int32_t> all = Pcm24Values(data);
    std::vector<std::int32_t> values;
    for (size_t i = size_t(channel); i < all.size(); i += size_t(channels))
        values.push_back(all[i]);
    return values;
}

constexpr double kStep = 1.0 / 8388608.0;  // one LSB of 24-bit PCM

// Samples and the 24-bit values they must become without dither; two lie beyond full scale.
const std::vector<double> kSamples{
    0.0,         0.5,          -0.5, kStep, -kStep, 0.4 * kStep, 0.6 * kStep,  0.5 * kStep,
    1.5 * kStep, -2.5 * kStep, 1.0,  -1.0,  1.5,    -1.5,        std::nan(""), 0.25 + 3.7 * kStep};
// Matched with kSamples by index. Ties go to the even step, so 0.5, 1.5 and -2.5 steps give 0, 2
// and -2. 1.0 would be 8388608, one more than 24 bits hold, and becomes 8388607, while -1.0 fits
// exactly. NaN becomes 0. The last is 2097152 + 3.7, rounded to 2097156.
const std::vector<std::int32_t> kExpected{0, 4194304, -4194304, 1,        -1,      0,        1, 0,
                                          2, -2,      8388607,  -8388608, 8388607, -8388608, 0, 2097156};

// Lets the tests loop over widths at run time. Any width but 4 yields doubles, so callers pass
// only 4 or 8.
QByteArray FloatBytesOfWidth(const std::vector<double>& samples, int width)
{
    return width == 4 ? FloatBytes<float>(samples) : FloatBytes<double>(samples);
}

// The clip count of 2 comes from 1.5 and -1.5 alone. Neither the 1.0 that is lowered by one step
// nor the NaN that turns into silence may be counted.
TEST(Pcm24Converter, WithoutDitherGivesTheNearestStepAndClipsAtFullScale)
{
    for (const int width : {4, 8}) {
        SCOPED_TRACE(width);
        const Pcm24Converter converter(false);
        std::uint64_t clipped = 0;
        EXPECT_EQ(Converted(converter, FloatBytesOfWidth(kSamples, width), width, &clipped), kExpected);
        // Only what lies beyond 1.0 is clipped; 1.0 itself is full scale.
        EXPECT_EQ(clipped, 2u);
    }
}

TEST(Pcm24Converter, WithoutDitherEveryValueGoesToItsNearestStep)
{
    // Values of every magnitude, from below one step to beyond full scale; a loud float is often
    // half way between two steps, which goes to the even one.
    std::vector<double> samples;
    // The fixed start value and the wrap of unsigned arithmetic at 2^32 give the same samples on
    // every run, so a failing index can be reproduced.
    std::uint32_t state = 12345;
    for (int i = 0; i < 100000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Maps the state to the range from -0.5 up to, but not including, 0.5.
        const double unit = double(state) / 4294967296.0 - 0.5;
        // The factor 2.5 widens the range to 1.25 either side of zero, so some samples pass full
        // scale. The power then halves it up to 29 times; 1.25 * 2^-29 is far below half a step
        // and must come out as 0.
        samples.push_back(unit * 2.5 * std::pow(2.0, -double(i % 30)));
    }
    for (const int width : {4, 8}) {
        SCOPED_TRACE(width);
        const QByteArray in = FloatBytesOfWidth(samples, width);
        const std::vector<std::int32_t> values = Converted(Pcm24Converter(false), in, width);
        for (size_t i = 0; i < samples.size(); ++i) {
            // For width 4 the expected value starts from the rounded float, because that is what
            // the converter is given. Starting from the double could put it on the other side of a
            // tie.
            const double exact = (width == 4 ? double(float(samples[i])) : samples[i]) / kStep;
            // In the default rounding mode nearbyint sends ties to the even number. Clamping comes
            // after rounding, so 8388607.6 steps first becomes 8388608 and then 8388607.
            const double nearest = std::clamp(std::nearbyint(exact), -8388608.0, 8388607.0);
            ASSERT_EQ(values[i], std::int32_t(nearest)) << "sample " << i << " = " << samples[i];
        }
    }
}

// Compares the dithered values with the plain rounding, sample by sample, and with the exact input
// on average. The sine peaks at half of full scale, so a dither of one step can't cause clipping.
// One second at 997 Hz holds whole cycles, and as 997 shares no factor with 48000, no phase occurs
// twice.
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
    // Starts at 1 so that the check for 0 below also shows that the count was really stored.
    std::uint64_t clipped = 1;
    const std::vector<std::int32_t> values = Converted(dithered, in, 4, &clipped);
    double errorSum = 0;
    int changed = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_LE(std::abs(values[i] - undithered[i]), 1) << "sample " << i;
        // The sign is kept, so errors that are spread evenly cancel and only a constant offset
        // adds up.
        errorSum += values[i] - exact[i];
        changed += values[i] != undithered[i];
    }
    // The mean error has to stay below a twentieth of a step, which allows a sum of less than 2400
    // steps over the 48000 samples.
    EXPECT_LT(std::abs(errorSum / double(values.size())), 0.05);
    // 4800 is a tenth of the samples. Without this lower bound, a converter that ignored its
    // dither flag would pass the checks above.
    EXPECT_GT(changed, 4800) << "the dither moves a good share of the samples";
    EXPECT_EQ(clipped, 0u);

    // The same seed gives the same bytes; another seed other ones.
    Pcm24Converter again(true, 12345);
    Pcm24Converter other(true, 54321);
    // A seed right next to the first one must also give different values, not only a distant one.
    Pcm24Converter next(true, 12346);
    EXPECT_EQ(Converted(again, in, 4), values);
    EXPECT_NE(Converted(other, in, 4), values);
    EXPECT_NE(Converted(next, in, 4), values);
}

// The dither must depend on the seed and on a sample's place, not on how the calls divide the
// data. One call over everything gives the reference that the split and the in-place conversions
// must match.
TEST(Pcm24Converter, GivesEachSampleItsDitherByItsPlaceInBlocksOfAnySizeAndInPlace)
{
    // Long enough for whole groups of samples and a tail.
    std::vector<double> samples;
    // The table has 16 entries and the factor changes every third sample, so the pattern repeats
    // only after 48 samples. Scaling by -0.7 brings in values that are not in the table.
    for (int i = 0; i < 203; ++i)
        samples.push_back(kSamples[size_t(i) % kSamples.size()] * (i % 3 == 0 ? -0.7 : 1.0));
    for (const int width : {4, 8}) {
        SCOPED_TRACE(width);
        const QByteArray in = FloatBytesOfWidth(samples, width);
        const auto count = qsizetype(samples.size());
        const Pcm24Converter converter(true, 7);
        const std::vector<std::int32_t> expected = Converted(converter, in, width);
        // Cut into blocks of 5, 1, 6 and the rest, each told where it starts.
        QByteArray blocks(count * 3, '\0');
        qsizetype done = 0;
        // 5 + 1 + 6 makes 12, which leaves 191 of the 203 samples for the last block. The sizes
        // make blocks begin at the uneven places 5, 6 and 12.
        for (const qsizetype size : {qsizetype(5), qsizetype(1), qsizetype(6), count - 12}) {
            // Input advances by width bytes a sample and output by 3, while the last argument is
            // the place counted in samples. Without it each block would take its dither from the
            // beginning again.
            converter.Convert(in.constData() + done * width, size, width, blocks.data() + done * 3,
                              std::uint64_t(done));
            done += size;
        }
        EXPECT_EQ(Pcm24Values(blocks), expected);
        // In place, the bytes after the converted samples left alone.
        QByteArray buffer = in + QByteArray(8, '\x55');
        // The sum above made a buffer of its own, so data() doesn't detach and both pointers name
        // the same memory. Output takes 3 bytes a sample and input 4 or 8, so a sample's output
        // never reaches input that comes after it.
        converter.Convert(buffer.constData(), count, width, buffer.data());
        // Only the first 609 bytes are converted samples. What lies between them and the last
        // eight bytes is not checked.
        EXPECT_EQ(Pcm24Values(buffer.left(count * 3)), expected);
        EXPECT_EQ(buffer.right(8), QByteArray(8, '\x55'));
    }
}

// Source writes a float file and returns a reader for it, ExpectedSize predicts the output's
// length, and the tests then write to Output and read it back. The prediction uses the options of
// m_writer, so these have to be set before ExpectedSize is called.
class FloatToPcm24Test : public ::testing::Test {
protected:
    void SetUp() override { m_writer.m_options.floatToPcm24 = true; }

    // A mono file of the samples in float of width bytes, with "bext" and "iXML" chunks when
    // they are given.
    CWaveFile* Source(const QString& name, const std::vector<double>& samples, int width, const QByteArray& bext = {},
                      const QByteArray& ixml = {})
    {
        // Format tag 3 is IEEE float, here with an 18-byte fmt body. The optional chunks go
        // between fmt and data.
        WavBuilder builder;
        builder.Fmt(3, 1, 48000, std::uint16_t(8 * width), 18);
        if (!bext.isEmpty())
            builder.Chunk("bext", bext);
        if (!ixml.isEmpty())
            builder.Chunk("iXML", ixml);
        const QString path = m_folder.filePath(name);
        // EXPECT is used because ASSERT returns without a value and so can't stand in a function
        // that returns one.
        EXPECT_TRUE(WriteBytes(path, builder.Data(FloatBytesOfWidth(samples, width)).Build()));
        // Holding each reader by pointer keeps the addresses handed out earlier valid when the
        // vector grows.
        m_files.push_back(std::make_unique<CWaveFile>());
        m_files.back()->SetFileName(path);
        return m_files.back().get();
    }

    QString Output() const { return m_folder.filePath(QStringLiteral("out.wav")); }

    // What the sums expect the output of the sources to take.
    std::uint64_t ExpectedSize(const std::vector<CWaveFile*>& sources, const ChannelLayout& layout)
    {
        std::vector<WaveInfo> facts;
        // Each source is closed again after its facts are copied, so that Write gets it closed, as
        // it would without this call.
        for (CWaveFile* source : sources) {
            EXPECT_TRUE(source->OpenSource());
            facts.push_back(source->Info());
            source->CloseSource();
        }
        return OutputFileSize(facts, layout, m_writer.m_options, QStringLiteral("out.wav"));
    }

    // Declared first and so destroyed last: the readers and the writer are gone before the folder
    // is removed.
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<CWaveFile>> m_files;
    CInterleaveWriter m_writer;
    WriteObserver m_observer;
};

TEST_F(FloatToPcm24Test, WritesAFloatPairAs24BitPcmAndCountsWhatWasClipped)
{
    m_writer.m_bDither = false;
    // The first five samples all lie within full scale, so both clipped samples counted below come
    // from the left file.
    const std::vector<double> shorter(kSamples.begin(), kSamples.begin() + 5);
    for (const int width : {4, 8}) {
        SCOPED_TRACE(width);
        CWaveFile* left = Source(QStringLiteral("L%1.wav").arg(width), kSamples, width);
        CWaveFile* right = Source(QStringLiteral("R%1.wav").arg(width), shorter, width);
        const std::uint64_t expectedSize = ExpectedSize({left, right}, ChannelLayout{});
        ASSERT_EQ(m_writer.Write(*left, *right, Output(), Replace::Yes, m_observer), WriteResult::Written);
        // The same writer serves both widths, so a count of 2 in the second round also shows that
        // each write counts afresh.
        EXPECT_EQ(m_writer.ClippedSamples(), 2u);

        const SndfileView view = ReadWithSndfile(Output());
        ASSERT_TRUE(view.opened);
        EXPECT_EQ(view.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
        EXPECT_EQ(view.channels, 2);
        EXPECT_EQ(view.frames, qint64(kSamples.size()));
        EXPECT_EQ(Channel(view.data, 0, 2), kExpected);
        // The shorter channel must end in silence: five converted values, then zeros up to the 16
        // frames of the longer one.
        std::vector<std::int32_t> padded(kExpected.begin(), kExpected.begin() + 5);
        padded.resize(kExpected.size(), 0);
        EXPECT_EQ(Channel(view.data, 1, 2), padded);
        // No metadata: the 44-byte header, and the sums knew the size.
        EXPECT_EQ(QFileInfo(Output()).size(), 44 + 2 * 3 * qint64(kSamples.size()));
        // Both come to 140 bytes: the header's 44 and 16 frames of 2 * 3 bytes.
        EXPECT_EQ(std::uint64_t(QFileInfo(Output()).size()), expectedSize);
    }
}

// m_bDither is not set here, so this also needs dither to be the writer's default; without it the
// two channels would come out equal.
TEST_F(FloatToPcm24Test, DitherKeepsEachChannelWithinOneStepWithoutOffset)
{
    std::vector<double> sine;
    for (int i = 0; i < 48000; ++i)
        sine.push_back(0.5 * std::sin(2 * std::numbers::pi * 997.0 * i / 48000.0));
    CWaveFile* left = Source(QStringLiteral("L.wav"), sine, 4);
    CWaveFile* right = Source(QStringLiteral("R.wav"), sine, 4);
    ASSERT_EQ(m_writer.Write(*left, *right, Output(), Replace::Yes, m_observer), WriteResult::Written);
    // Kept in memory because the second write replaces the file.
    const QByteArray first = ReadBytes(Output());
    const SndfileView view = ReadWithSndfile(Output());
    ASSERT_TRUE(view.opened);

    const QByteArray floats = FloatBytes<float>(sine);
    std::vector<std::vector<std::int32_t>> channels{Channel(view.data, 0, 2), Channel(view.data, 1, 2)};
    for (const auto& values : channels) {
        ASSERT_EQ(values.size(), sine.size());
        double errorSum = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            float value;
            std::memcpy(&value, floats.constData() + 4 * qsizetype(i), sizeof value);
            const double exact = double(value) / kStep;
            // The error is taken from the nearest step, so a value may be the nearest step or one
            // of its two neighbours.
            ASSERT_LE(std::abs(values[i] - std::nearbyint(exact)), 1) << "sample " << i;
            errorSum += values[i] - exact;
        }
        EXPECT_LT(std::abs(errorSum / double(values.size())), 0.05);
    }
    // Each channel has a dither of its own: equal halves do not stay equal.
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_EQ(m_writer.ClippedSamples(), 0u);
    // One input, one output: the dither is seeded.
    ASSERT_EQ(m_writer.Write(*left, *right, Output(), Replace::Yes, m_observer), WriteResult::Written);
    EXPECT_EQ(ReadBytes(Output()), first);
}

TEST_F(FloatToPcm24Test, KeepsTheMetadataAndSaysTheConversionInTheCodingHistory)
{
    const QByteArray history = "A=PCM,F=48000,W=32,M=mono,T=DAW\r\n";
    // The time reference of 480000 samples, ten seconds at 48000 Hz, has to reach the output
    // unchanged.
    const QByteArray bext = BextBody("stem", 480000, 1, QByteArray(64, '\0'), history);
    const QByteArray ixml =
        "<BWFXML><SPEED><FILE_SAMPLE_RATE>48000</FILE_SAMPLE_RATE><AUDIO_BIT_DEPTH>32"
        "</AUDIO_BIT_DEPTH></SPEED></BWFXML>";
    CWaveFile* left = Source(QStringLiteral("L.wav"), kSamples, 4, bext, ixml);
    CWaveFile* right = Source(QStringLiteral("R.wav"), kSamples, 4, bext, ixml);
    const std::uint64_t expectedSize = ExpectedSize({left, right}, ChannelLayout{});
    ASSERT_EQ(m_writer.Write(*left, *right, Output(), Replace::Yes, m_observer), WriteResult::Written);
    EXPECT_EQ(std::uint64_t(QFileInfo(Output()).size()), expectedSize);
    const std::optional<BroadcastView> read = ReadBroadcastWithSndfile(Output());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->timeReference, 480000u);
    // The old history stays in front and one line for the new format is added. The next check
    // spells out part of that line, so it doesn't rest on CodingHistoryLine alone.
    EXPECT_EQ(read->codingHistory, history + CodingHistoryLine(48000, 24, 2));
    EXPECT_TRUE(read->codingHistory.contains("A=PCM,F=48000,W=24,M=stereo"));
    // iXML states the file's format as it now is.
    CWaveFile output;
    output.SetFileName(Output());
    // SetFileName already reads the header, so the chunk is there without opening the file.
    const QByteArray written = output.Info().chunks.ixml;
    EXPECT_TRUE(written.contains("<AUDIO_BIT_DEPTH>24</AUDIO_BIT_DEPTH>")) << written.constData();
    EXPECT_TRUE(written.contains("<FILE_SAMPLE_RATE>48000</FILE_SAMPLE_RATE>")) << written.constData();
}

TEST_F(FloatToPcm24Test, ASetOfFloatBecomesAnExtensiblePcmFile)
{
    m_writer.m_bDither = false;
    std::vector<CWaveFile*> members;
    for (int i = 0; i < 5; ++i)
        members.push_back(Source(QStringLiteral("m%1.wav").arg(i), kSamples, 8));
    ChannelLayout layout;
    // 0x37 has bits 0, 1, 2, 4 and 5 set, one for each of the five members; bit 3, the LFE
    // channel, stays clear.
    layout.channelMask = 0x37;  // L R C Ls Rs
    layout.padShorter = false;
    const std::uint64_t expectedSize = ExpectedSize(members, layout);
    ASSERT_EQ(m_writer.Write(members, layout, Output(), Replace::Yes, m_observer), WriteResult::Written);
    // Each of the five members holds the two samples beyond full scale.
    EXPECT_EQ(m_writer.ClippedSamples(), 10u);
    EXPECT_EQ(std::uint64_t(QFileInfo(Output()).size()), expectedSize);
    const SndfileView view = ReadWithSndfile(Output());
    ASSERT_TRUE(view.opened);
    EXPECT_EQ(view.format, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24);
    EXPECT_EQ(view.channels, 5);
    for (int channel = 0; channel < 5; ++channel)
        EXPECT_EQ(Channel(view.data, channel, 5), kExpected) << "channel " << channel;
    // The extensible header names PCM as the samples' format.
    const QByteArray file = ReadBytes(Output());
    // The body starts 8 bytes after the chunk's name. Its first two bytes are the tag 0xFFFE, low
    // byte first. At offset 24, after the 16 basic bytes and 2 + 2 + 4 more, the subformat begins
    // with the real tag, 1 for PCM.
    const qsizetype fmt = file.indexOf("fmt ");
    ASSERT_GE(fmt, 0);
    EXPECT_EQ(file.mid(fmt + 8, 2), QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(file.mid(fmt + 8 + 24, 2), QByteArray("\x01\x00", 2));
}

// Writes the same pair with the option on and then off and expects identical bytes. Dither is left
// at its default, so it must not touch sources that are PCM already.
TEST_F(FloatToPcm24Test, PcmSourcesAreWrittenAsTheyAre)
{
    const QByteArray samples = SampleBytes(3000, 5);
    const QString leftPath = m_folder.filePath(QStringLiteral("pcm L.wav"));
    const QString rightPath = m_folder.filePath(QStringLiteral("pcm R.wav"));
    ASSERT_TRUE(WriteBytes(leftPath, MonoWav(24, samples)));
    ASSERT_TRUE(WriteBytes(rightPath, MonoWav(24, SampleBytes(3000, 6))));
    CWaveFile left;
    CWaveFile right;
    left.SetFileName(leftPath);
    right.SetFileName(rightPath);
    ASSERT_EQ(m_writer.Write(left, right, Output(), Replace::Yes, m_observer), WriteResult::Written);
    const QByteArray converted = ReadBytes(Output());
    m_writer.m_options.floatToPcm24 = false;
    ASSERT_EQ(m_writer.Write(left, right, Output(), Replace::Yes, m_observer), WriteResult::Written);
    EXPECT_EQ(converted, ReadBytes(Output()));
    EXPECT_EQ(m_writer.ClippedSamples(), 0u);
}

}  // namespace
