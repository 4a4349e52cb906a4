/*
 * Checks the figures and texts that go with a run: grouped numbers, shortened paths, the overwrite
 * question, output paths, the bytes a list of pairs needs and the free space of a folder. The text
 * functions and OutputFileSize are called directly with literal values. RequiredSizeTest works on
 * real WAV files in a temporary folder instead: PutPair writes two halves and queues the left one,
 * then Required turns the queue into rows and sums their output sizes through the list's cache.
 * Paths must be queued before Required is called, because that call makes the rows.
 */
#include "pairs/JobList.h"
#include "run/ProcessingRun.h"
#include "run/Sizes.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(FormatNumber, GroupsDigitsByThree)
{
    // The values sit on the edges of the grouping: 999 takes no separator, 1000 takes the first,
    // 123456 fills two groups without a leading separator, and INT64_MAX is the largest value the
    // type holds.
    struct Case {
        std::int64_t value;
        const char* comma;
        const char* fullStop;
    } cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {123456, "123,456", "123.456"},
        {1234567, "1,234,567", "1.234.567"},
        {85507248128, "85,507,248,128", "85.507.248.128"},
        {INT64_MAX, "9,223,372,036,854,775,807", "9.223.372.036.854.775.807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, u','), QString::fromLatin1(c.comma));
        EXPECT_EQ(FormatNumber(c.value, u'.'), QString::fromLatin1(c.fullStop));
    }
}

// The user's own separator: the test command runs this under several locales (LC_ALL).
TEST(FormatNumber, GroupsWithTheSeparatorOfTheUsersLocale)
{
    const struct {
        const char* locale;
        const char16_t* grouped;
    } cases[] = {
        {"C", u"1,234,567"},
        {"en_US", u"1,234,567"},
        {"de_DE", u"1.234.567"},
        {"fr_FR", u"1\u202F234\u202F567"},
    };
    const QString locale = QLocale::system().name();
    const auto known = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const auto& c) { return locale == QLatin1String(c.locale); });
    // A locale outside the table skips the test rather than failing it, since there is no expected
    // text to compare with.
    if (known == std::end(cases))
        GTEST_SKIP() << "no expected grouping for the locale " << locale.toStdString();
    EXPECT_EQ(FormatNumber(1234567), QString::fromUtf16(known->grouped));
}

TEST(ShortenPath, KeepsBothEndsOfALongPath)
{
    const QString shortPath = QStringLiteral("/out/Take.wav");
    EXPECT_EQ(ShortenPath(shortPath, 50), shortPath);
    // Exactly 50 characters still fit, so the limit is inclusive and nothing is cut.
    const QString exact(50, u'x');
    EXPECT_EQ(ShortenPath(exact, 50), exact);
    const QString longPath = QStringLiteral("/home/someone/recordings/2026/field/forest/dawn chorus take 12.wav");
    const QString shortened = ShortenPath(longPath, 50);
    // The dots take 3 of the 50 characters and the other 47 are halved to 23 for each end, so the
    // result has 23 + 3 + 23 = 49.
    EXPECT_EQ(shortened.size(), 49);
    EXPECT_EQ(shortened, longPath.left(23) + QStringLiteral("...") + longPath.right(23));
}

TEST(OverwriteMessage, NamesTheFileInAtMostFiftyCharacters)
{
    EXPECT_EQ(OverwriteMessage(QStringLiteral("/out/Take.wav")), QStringLiteral("/out/Take.wav already exists!"));
    const QString longPath = QStringLiteral("/home/someone/recordings/2026/field/forest/dawn chorus take 12.wav");
    EXPECT_EQ(OverwriteMessage(longPath),
              QStringLiteral("/home/someone/recording...dawn chorus take 12.wav already exists!"));
}

TEST(MakeOutputPath, JoinsTheDestinationAndTheOutputName)
{
    PairEntry pair;
    pair.InitFromPath(QStringLiteral("/in/Take L.wav"));
    EXPECT_EQ(MakeOutputPath(pair, QStringLiteral("/out")), QStringLiteral("/out/Take.wav"));
    // A destination that already ends in a slash must not give a double one.
    EXPECT_EQ(MakeOutputPath(pair, QStringLiteral("/out/")), QStringLiteral("/out/Take.wav"));
}

class RequiredSizeTest : public ::testing::Test {
protected:
    void PutPair(const QString& stem, qsizetype left, qsizetype right)
    {
        WriteBytes(m_folder.filePath(stem + QStringLiteral(" L.wav")), MonoWav(16, SampleBytes(left, 1)));
        WriteBytes(m_folder.filePath(stem + QStringLiteral(" R.wav")), MonoWav(16, SampleBytes(right, 2)));
        // The left half alone is queued; its partner has to be found beside it on disk.
        m_jobs.m_arrNewPaths << m_folder.filePath(stem + QStringLiteral(" L.wav"));
    }

    std::uint64_t Required()
    {
        m_jobs.AddNewPaths();
        return ComputeRequiredSize(m_jobs.Rows(), m_jobs.Cache(), OutputOptions{});
    }

    QTemporaryDir m_folder;
    JobList m_jobs;
};

TEST_F(RequiredSizeTest, EmptyAndInvalidListsNeedNothing)
{
    EXPECT_EQ(Required(), 0u);
    // Neither of these files exists, so the list has entries but no valid pair to count.
    m_jobs.m_arrNewPaths << m_folder.filePath(QStringLiteral("notes.wav"))
                         << m_folder.filePath(QStringLiteral("Lonely L.wav"));
    EXPECT_EQ(Required(), 0u);
}

TEST_F(RequiredSizeTest, SumsHeaderAndTwiceTheLongerHalf)
{
    PutPair(QStringLiteral("Uneven"), 1000, 1200);
    // The longer half sets the length of both channels: 44 + 2 * 1200 = 2444.
    EXPECT_EQ(Required(), 2444u);
    EXPECT_EQ(FormatNumber(2444, u','), QStringLiteral("2,444"));
}

TEST_F(RequiredSizeTest, SumsEveryPairAndFollowsChangedFilesInANewLook)
{
    PutPair(QStringLiteral("One"), 10000000, 10000000);
    PutPair(QStringLiteral("Two"), 10000000, 10000000);
    EXPECT_EQ(Required(), 40000088u);
    // One half grows by 2 bytes, so its output grows by 4: 40000088 becomes 40000092. The rows
    // stay as they are; the cache has to start a new look before the sum follows the file.
    WriteBytes(m_folder.filePath(QStringLiteral("Two R.wav")), MonoWav(16, SampleBytes(10000002, 3)));
    m_jobs.Cache().StartLook();
    EXPECT_EQ(ComputeRequiredSize(m_jobs.Rows(), m_jobs.Cache(), OutputOptions{}), 40000092u);
}

TEST(OutputFileSize, CountsTheLargerHeaderOfRf64Outputs)
{
    // 36 + data fits the 32-bit RIFF size up to 0xFFFFFFFF; past it the file is RF64 with 80 bytes of header.
    constexpr std::uint64_t kLargestRiffData = 0xFFFFFFFFull - 36 - 1;  // even, as stereo data always is
    EXPECT_EQ(OutputFileSize({MonoPcm16Facts(48000, kLargestRiffData / 2), MonoPcm16Facts(48000, 0)}, ChannelLayout{},
                             OutputOptions{}, QString()),
              44 + kLargestRiffData);
    // One byte more in the longer half adds 2 bytes of stereo data, which takes 36 + data to
    // 0x100000000, one past the limit. The longer half is now the second one.
    EXPECT_EQ(OutputFileSize({MonoPcm16Facts(48000, 0), MonoPcm16Facts(48000, kLargestRiffData / 2 + 1)},
                             ChannelLayout{}, OutputOptions{}, QString()),
              80 + kLargestRiffData + 2);
    EXPECT_EQ(OutputFileSize({MonoPcm16Facts(48000, 3000000000ull), MonoPcm16Facts(48000, 10)}, ChannelLayout{},
                             OutputOptions{HeaderStyle::Plain}, QString()),
              80 + 6000000000ull);
}

TEST(GetFreeSpace, AnswersForAFolderThatExistsOnly)
{
    QTemporaryDir folder;
    std::uint64_t freeBytes = 0;
    EXPECT_TRUE(GetFreeSpace(folder.path(), freeBytes));
    EXPECT_GT(freeBytes, 0u);
    // A failed query must leave the caller's variable alone, which the odd starting value shows.
    std::uint64_t untouched = 77;
    EXPECT_FALSE(GetFreeSpace(folder.filePath(QStringLiteral("not here")), untouched));
    EXPECT_EQ(untouched, 77u);
}

}  // namespace
