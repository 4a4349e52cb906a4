/*
 * Pins down the text made from sample positions: time of day in milliseconds, time code in frames,
 * and the short form of a frame rate. The time code cases share one table and a fixed 48000
 * samples a second. Input that gives no usable rate is expected to yield an empty string rather
 * than an error.
 */
#include "tests/common/QtPrinting.h"
#include "wave/Timecode.h"

#include <gtest/gtest.h>

namespace {

TEST(Timecode, TimeOfDayCountsMilliseconds)
{
    EXPECT_EQ(FormatTimeOfDay(1728000000, 48000), QStringLiteral("10:00:00.000"));
    EXPECT_EQ(FormatTimeOfDay(1728120000, 48000), QStringLiteral("10:00:02.500"));
    // The milliseconds are cut, not rounded: 44099 / 44100 is 0.99998 s and shows as .999, where
    // rounding would carry into the next second.
    EXPECT_EQ(FormatTimeOfDay(44099, 44100), QStringLiteral("00:00:00.999"));
    EXPECT_EQ(FormatTimeOfDay(100, 0), QString());
}

TEST(Timecode, FramesAtTheRateIxmlGives)
{
    // Rates come as fractions or decimals. As an example, 172800000 samples are 3600 s, which is
    // 86313 whole frames at 24000/1001; 86313 is 3596 * 24 + 9, hence 00:59:56:09. Drop-frame
    // results put a semicolon before the frame.
    const struct Case {
        std::uint64_t samples;
        const char* rate;
        bool dropFrame;
        const char* expected;
    } cases[] = {
        {1728000000 + 23040, "25/1", false, "10:00:00:12"},  // 0.48 s is frame 12 of 25
        {1728000000, "25", false, "10:00:00:00"},
        // 23.976 counts 24 frames a second of time code, which runs slower than the clock.
        {172800000, "24000/1001", false, "00:59:56:09"},
        // Drop-frame: 00:01:00;00 and ;01 are left out; every tenth minute keeps them.
        {2882879, "30000/1001", true, "00:00:59;29"},
        {2882880, "30000/1001", true, "00:01:00;02"},
        {28799972, "30000/1001", true, "00:10:00;00"},
        {2882880, "30000/1001", false, "00:01:00:00"},
        // Frame 1,078,922 starts at sample 1,728,001,475.2; the recorder stamps the sample before.
        {1728001475, "30000/1001", true, "10:00:00;02"},
        {1728001475, "29.97", true, "10:00:00;02"},
        {172800000, "23.976", false, "00:59:56:09"},
        {100, "fast", false, ""},
        {100, "0/1", false, ""},
        {100, "25/0", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(FormatTimecode(c.samples, 48000, QLatin1String(c.rate), c.dropFrame), QLatin1String(c.expected));
    }
}

TEST(Timecode, RatesAsPeopleSayThem)
{
    EXPECT_EQ(FramesPerSecondText(QStringLiteral("25/1")), QStringLiteral("25"));
    EXPECT_EQ(FramesPerSecondText(QStringLiteral("30000/1001")), QStringLiteral("29.97"));
    EXPECT_EQ(FramesPerSecondText(QStringLiteral("24000/1001")), QStringLiteral("23.976"));
    EXPECT_EQ(FramesPerSecondText(QStringLiteral("29.97")), QStringLiteral("29.97"));
    EXPECT_EQ(FramesPerSecondText(QStringLiteral("1/2/3")), QString());
    EXPECT_EQ(FramesPerSecondText(QStringLiteral("27.5")), QString()) << "no rate film or video uses";
}

}  // namespace
