/*
 * Follows one added path until it is a row judged fit or unfit to join. The first tests work on
 * text alone: cutting and joining paths, and forming the output name and both partners' names from
 * the one given. The later ones write WAV files into a temporary folder, where a row looks for its
 * partners through a cache of file facts, keeps the spellings found on disk and compares the two
 * halves. The cache answers from its first sight of a file until a new look starts, so files
 * rewritten between two pairings need one.
 */
#include "pairs/InvalidReason.h"
#include "pairs/PairEntry.h"
#include "pairs/PathText.h"
#include "pairs/SourceCache.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PathText, SplitsPathsOnTheSeparator)
{
    // The separator belongs to neither part, except at the root, whose folder is / itself. A path
    // ending in a separator has an empty file name, and one without a separator an empty folder.
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;
    } cases[] = {
        {"/takes/Example L.wav", "Example L.wav", "/takes"},
        {"/Example L.wav", "Example L.wav", "/"},
        {"Example L.wav", "Example L.wav", ""},
        {"/a/b/", "", "/a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.fileName));
        EXPECT_EQ(FolderOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder));
    }
    // A separator is put in only where the folder does not already end in one.
    EXPECT_EQ(JoinPath(QStringLiteral("/"), QStringLiteral("a.wav")), QStringLiteral("/a.wav"));
    EXPECT_EQ(JoinPath(QStringLiteral("/out/"), QStringLiteral("a.wav")), QStringLiteral("/out/a.wav"));
    EXPECT_EQ(JoinPath(QStringLiteral("/out"), QStringLiteral("a.wav")), QStringLiteral("/out/a.wav"));
    // A start before the text is moved to 0 and the count then taken in full, where QString::mid
    // would use up the count before the first character and give nothing.
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), -3, 2), QStringLiteral("ab"));
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 4, 9), QStringLiteral("ef"));
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 9, 2), QString());
    // A negative count gives nothing, not the rest of the text.
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 1, -2), QString());
}

TEST(PairNames, FormsTheOutputNameAndBothPartnerPaths)
{
    // The output name drops only the last marker, so Mix.L L.wav gives Mix.L.wav, and it keeps the
    // extension as added. The formed partner paths are one fixed spelling instead, a capital L or
    // R and .wav in small letters, whatever the added file looks like; finding the spelling on
    // disk is a later step. A marker needs its blank or full stop, so ExampleL.wav does not match.
    struct Case {
        const char* added;
        bool matches;
        const char* output;
        const char* left;
        const char* right;
    } cases[] = {
        {"/takes/Example L.wav", true, "Example.wav", "/takes/Example L.wav", "/takes/Example R.wav"},
        {"/takes/Example.R.WAV", true, "Example.WAV", "/takes/Example.L.wav", "/takes/Example.R.wav"},
        {"/takes/drums l.wav", true, "drums.wav", "/takes/drums L.wav", "/takes/drums R.wav"},
        {"/takes/TAKE L.WAV", true, "TAKE.WAV", "/takes/TAKE L.wav", "/takes/TAKE R.wav"},
        {"/takes/ L.wav", true, ".wav", "/takes/ L.wav", "/takes/ R.wav"},
        {"/takes/Mix.L L.wav", true, "Mix.L.wav", "/takes/Mix.L L.wav", "/takes/Mix.L R.wav"},
        {"/takes/Ünïcødé.r.wav", true, "Ünïcødé.wav", "/takes/Ünïcødé.L.wav", "/takes/Ünïcødé.R.wav"},
        {"/takes/Example.wav", false, "Example.wav", nullptr, nullptr},
        {"/takes/ExampleL.wav", false, "ExampleL.wav", nullptr, nullptr},
        {"/takes/no full stop", false, "no full stop", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        PairEntry row;
        row.InitFromPath(QString::fromUtf8(c.added));
        EXPECT_EQ(row.m_bMatchesConvention, c.matches);
        // No file has been looked for yet, so validity goes by the name alone at this point.
        EXPECT_EQ(row.m_bValid, c.matches);
        EXPECT_EQ(row.m_strOutputName, QString::fromUtf8(c.output));
        if (c.matches) {
            EXPECT_EQ(row.FormedLeftPath(), QString::fromUtf8(c.left));
            EXPECT_EQ(row.FormedRightPath(), QString::fromUtf8(c.right));
        }
    }
}

class PartnerTest : public ::testing::Test {
protected:
    QString Put(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    // Each pairing is a look of its own: the files may have been written since the last.
    PairEntry Pair(const QString& addedName)
    {
        // Without a new look the table of halves below, which writes the same two file names again
        // for each case, would be judged by the facts of its first case.
        m_cache.StartLook();
        PairEntry row;
        // The partner search relies on the names formed from the added path, so this call comes
        // first.
        row.InitFromPath(m_folder.filePath(addedName));
        row.FindPartners(m_cache);
        return row;
    }

    QTemporaryDir m_folder;
    SourceCache m_cache;
};

TEST_F(PartnerTest, EitherHalfGivesTheSameValidRow)
{
    Put(QStringLiteral("Mix.L.wav"), MonoWav(24, SampleBytes(3000, 1), 96000));
    Put(QStringLiteral("Mix.R.wav"), MonoWav(24, SampleBytes(3000, 2), 96000));
    const PairEntry fromLeft = Pair(QStringLiteral("Mix.L.wav"));
    const PairEntry fromRight = Pair(QStringLiteral("Mix.R.wav"));
    // Which half was added must not show in the row, so both are held to the same values.
    for (const PairEntry* row : {&fromLeft, &fromRight}) {
        EXPECT_TRUE(row->m_bValid);
        EXPECT_EQ(row->m_strOutputName, QStringLiteral("Mix.wav"));
        EXPECT_EQ(row->m_strLeftName, QStringLiteral("Mix.L.wav"));
        EXPECT_EQ(row->m_strRightName, QStringLiteral("Mix.R.wav"));
        // Two channels are those of the joined output; each half has one.
        EXPECT_EQ(row->m_nChannels, 2);
        EXPECT_EQ(row->m_nBitsPerSample, 24);
        EXPECT_EQ(row->m_nSampleRate, 96000);
        EXPECT_EQ(row->m_nFormatTag, 1);
        EXPECT_EQ(row->m_nLeftDataSize, 3000u);
        EXPECT_FALSE(row->m_bSizeMismatch);
        EXPECT_EQ(row->GetLeftPath(), m_folder.filePath(QStringLiteral("Mix.L.wav")));
        EXPECT_EQ(row->GetRightPath(), m_folder.filePath(QStringLiteral("Mix.R.wav")));
        EXPECT_TRUE(DescribeInvalidRow(*row).isEmpty());
    }
}

TEST_F(PartnerTest, FindsAPartnerSpelledInAnotherCase)
{
    Put(QStringLiteral("Take l.wav"), MonoWav(16, SampleBytes(1000, 1)));
    // 1000 and 1200 data bytes: unequal lengths set a flag on a pair but leave it valid.
    Put(QStringLiteral("take r.WAV"), MonoWav(16, SampleBytes(1200, 2)));
    const PairEntry row = Pair(QStringLiteral("Take l.wav"));
    EXPECT_TRUE(row.m_bValid);
    // Name and extension come from the added file, not from its partner take r.WAV.
    EXPECT_EQ(row.m_strOutputName, QStringLiteral("Take.wav"));
    EXPECT_EQ(row.m_strLeftName, QStringLiteral("Take l.wav"));
    EXPECT_EQ(row.m_strRightName, QStringLiteral("take r.WAV"));
    EXPECT_EQ(row.GetRightPath(), m_folder.filePath(QStringLiteral("take r.WAV")));
    EXPECT_TRUE(row.m_bSizeMismatch);
    EXPECT_EQ(row.m_nRightDataSize, 1200u);
}

TEST_F(PartnerTest, FindsAPartnerSpelledInAnotherUnicodeNormalization)
{
    // Copied from macOS, the right half's name is decomposed: "e" and a combining acute accent.
    const QString composed = QStringLiteral("Caf\u00e9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    Put(composed + QStringLiteral(" L.wav"), MonoWav(16, SampleBytes(100, 1)));
    Put(decomposed + QStringLiteral(" R.wav"), MonoWav(16, SampleBytes(100, 2)));
    // Adding either spelling must find the other, so the match cannot rest on equal code points.
    for (const QString& added : {composed + QStringLiteral(" L.wav"), decomposed + QStringLiteral(" R.wav")}) {
        const PairEntry row = Pair(added);
        EXPECT_TRUE(row.m_bValid) << DescribeInvalidRow(row).toStdString();
        // The spellings on disk, each as it is.
        EXPECT_EQ(row.m_strLeftName, composed + QStringLiteral(" L.wav"));
        EXPECT_EQ(row.m_strRightName, decomposed + QStringLiteral(" R.wav"));
    }
}

TEST_F(PartnerTest, TwoSpellingsOfAPartnerFindNeitherAndSayWhich)
{
    Put(QStringLiteral("Take L.wav"), MonoWav(16, SampleBytes(100, 1)));
    // Neither spelling equals the formed Take R.wav, so there is no exact match to prefer. The
    // test needs a file system that tells case apart, or the next file would replace this one.
    Put(QStringLiteral("take r.wav"), MonoWav(16, SampleBytes(100, 2)));
    Put(QStringLiteral("TAKE R.WAV"), MonoWav(16, SampleBytes(100, 3)));
    const PairEntry row = Pair(QStringLiteral("Take L.wav"));
    EXPECT_FALSE(row.m_bRightFound);
    EXPECT_FALSE(row.m_bValid);
    EXPECT_EQ(DescribeInvalidRow(row), QStringLiteral("right half is ambiguous: both TAKE R.WAV and take r.wav exist"));
}

TEST_F(PartnerTest, MissingHalvesKeepWhatIsKnown)
{
    Put(QStringLiteral("Solo R.wav"), MonoWav(16, SampleBytes(100, 1), 44100));
    const PairEntry onlyRight = Pair(QStringLiteral("Solo R.wav"));
    EXPECT_FALSE(onlyRight.m_bValid);
    EXPECT_FALSE(onlyRight.m_bLeftFound);
    EXPECT_TRUE(onlyRight.m_bRightFound);
    EXPECT_TRUE(onlyRight.m_strLeftName.isEmpty());
    // With one half found the row shows that file's own facts, hence 1 channel and not the 2 of a
    // full pair.
    EXPECT_EQ(onlyRight.m_nChannels, 1);
    EXPECT_EQ(onlyRight.m_nSampleRate, 44100);
    EXPECT_EQ(onlyRight.m_nBitsPerSample, 16);
    EXPECT_EQ(DescribeInvalidRow(onlyRight), QStringLiteral("left half Solo L.wav not found"));

    const PairEntry neither = Pair(QStringLiteral("Gone L.wav"));
    EXPECT_FALSE(neither.m_bValid);
    EXPECT_EQ(neither.m_nFormatTag, 0);
    EXPECT_EQ(DescribeInvalidRow(neither), QStringLiteral("neither Gone L.wav nor Gone R.wav found"));

    PairEntry noConvention;
    noConvention.InitFromPath(m_folder.filePath(QStringLiteral("notes.wav")));
    EXPECT_TRUE(DescribeInvalidRow(noConvention).startsWith(QStringLiteral("name fits no naming convention")));
}

TEST_F(PartnerTest, JudgesWhetherTheHalvesCanBeJoined)
{
    // 1200 bytes are whole frames at 16, 24, 32, 40 and 64 bits, so no case is refused for a
    // broken last frame.
    const QByteArray s = SampleBytes(1200, 1);
    // formatTag is the left half's tag, kept even when the pair is refused, and 0 when the left
    // half cannot be read. What counts for joining is the effective format: extensible with
    // sub-format 1 joins plain PCM, and 20-bit samples are judged in frames of 3 bytes. For the
    // last case 268,435,455 x 16 is 4,294,967,280, just under 2^32; one hertz more would reach it.
    struct Case {
        const char* name;
        QByteArray left;
        QByteArray right;
        bool valid;
        const char* reason;
        int formatTag;
    } cases[] = {
        {"extensible and plain 24-bit PCM", WavBuilder().Fmt(0xFFFE, 1, 48000, 24, 40, 1).Data(s).Build(),
         MonoWav(24, s), true, "", 0xFFFE},
        {"stereo left", WavBuilder().Fmt(1, 2, 48000, 16).Data(s).Build(), MonoWav(16, s), false,
         "left half is not mono (2 channels)", 1},
        {"rates differ", MonoWav(16, s, 44100), MonoWav(16, s, 48000), false,
         "sample rates differ (left 44100 Hz, right 48000 Hz)", 1},
        {"bits differ", MonoWav(16, s), MonoWav(24, s), false, "bits per sample differ (left 16, right 24)", 1},
        {"PCM and float of equal width", MonoWav(32, s, 48000, 1), MonoWav(32, s, 48000, 3), false,
         "sample formats differ (left PCM, right IEEE float)", 1},
        {"frames of no bytes", WavBuilder().Fmt(1, 1, 48000, 0).Data(s).Build(),
         WavBuilder().Fmt(1, 1, 48000, 0).Data(s).Build(), false, "left half has 0-bit PCM samples in 0-byte frames",
         1},
        {"20-bit samples in 3 bytes", WavBuilder().Fmt(1, 1, 48000, 20).Data(s).Build(),
         WavBuilder().Fmt(0xFFFE, 1, 48000, 20, 40, 1).Data(s).Build(), true, "", 1},
        {"ADPCM", WavBuilder().Fmt(2, 1, 48000, 4).Data(s).Build(), WavBuilder().Fmt(2, 1, 48000, 4).Data(s).Build(),
         false, "left half is in compressed format 0x0002", 2},
        {"IMA ADPCM right", MonoWav(16, s), WavBuilder().Fmt(0x11, 1, 48000, 16).Data(s).Build(), false,
         "right half is in compressed format 0x0011", 1},
        {"extensible without its sub-format", WavBuilder().Fmt(0xFFFE, 1, 48000, 16, 18).Data(s).Build(),
         MonoWav(16, s), false, "left half is extensible without a known sub-format", 0xFFFE},
        {"sample rate 0", MonoWav(16, s, 0), MonoWav(16, s, 0), false, "left half has sample rate 0", 1},
        {"40-bit PCM", WavBuilder().Fmt(1, 1, 48000, 40).Data(s).Build(),
         WavBuilder().Fmt(1, 1, 48000, 40).Data(s).Build(), false, "left half has 40-bit PCM samples in 5-byte frames",
         1},
        {"16-bit float", MonoWav(16, s, 48000, 3), MonoWav(16, s, 48000, 3), false,
         "left half has 16-bit IEEE float samples in 2-byte frames", 3},
        {"no data chunk in the right half", MonoWav(16, s), WavBuilder().Fmt(1, 1, 48000, 16).Build(), false,
         "right half has no audio data", 1},
        {"RF64 left without ds64", WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField(s, 0xFFFFFFFF).BuildRf64(),
         MonoWav(16, s), false, "left half is RF64 without a usable ds64 chunk", 1},
        {"right half of text", MonoWav(16, s), QByteArray("text, not sound"), false, "right half is not a WAV file", 1},
        {"big-endian right half", MonoWav(16, s), "RIFX" + MonoWav(16, s).mid(4), false,
         "right half is a big-endian (RIFX) WAV file, which cannot be joined", 1},
        {"a left half whose fmt chunk is too short", WavBuilder().Chunk("fmt ", SampleBytes(14, 8)).Data(s).Build(),
         MonoWav(16, s), false, "left half is not a readable WAV file", 0},
        // The stereo byte rate must fit the header's 32 bits: 536,870,912 x 16 is 2^33.
        {"64-bit float at 536,870,912 Hz", MonoWav(64, s, 536870912, 3), MonoWav(64, s, 536870912, 3), false,
         "sample rate 536870912 Hz is too high for a WAV header", 3},
        {"64-bit float at the highest rate that fits", MonoWav(64, s, 268435455, 3), MonoWav(64, s, 268435455, 3), true,
         "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(QStringLiteral("Pair L.wav"), c.left);
        Put(QStringLiteral("Pair R.wav"), c.right);
        const PairEntry row = Pair(QStringLiteral("Pair L.wav"));
        EXPECT_EQ(row.m_bValid, c.valid);
        EXPECT_EQ(DescribeInvalidRow(row), QString::fromUtf8(c.reason));
        EXPECT_EQ(row.m_nFormatTag, c.formatTag);
        // A refused pair with both files present shows no channels, rate or width, unlike a row
        // that lacks a half and shows what the other one holds.
        if (!c.valid) {
            EXPECT_EQ(row.m_nChannels, 0);
            EXPECT_EQ(row.m_nSampleRate, 0);
            EXPECT_EQ(row.m_nBitsPerSample, 0);
        }
    }
}

TEST_F(PartnerTest, AChangedFileIsReadAgainInTheNextLook)
{
    const QString path = Put(QStringLiteral("Grow L.wav"), MonoWav(16, SampleBytes(100, 1)));
    const QString kept = Put(QStringLiteral("Kept L.wav"), MonoWav(16, SampleBytes(50, 1)));
    // Asking for the facts is what makes the cache see the file, so the first sizes must be read
    // before the rewrite.
    EXPECT_EQ(m_cache.Facts(path).dataSize, 100u);
    EXPECT_EQ(m_cache.Facts(kept).dataSize, 50u);
    Put(QStringLiteral("Grow L.wav"), MonoWav(16, SampleBytes(300, 1)));
    // One look takes each file as it first saw it.
    EXPECT_EQ(m_cache.Facts(path).dataSize, 100u);
    m_cache.StartLook();
    EXPECT_EQ(m_cache.Facts(path).dataSize, 300u);
    EXPECT_EQ(m_cache.Facts(kept).dataSize, 50u);
    QFile::remove(kept);
    // A file removed since the last look must not be answered from memory, so the new look reports
    // that it cannot be opened.
    m_cache.StartLook();
    EXPECT_EQ(m_cache.Facts(kept).problem, ReadProblem::CannotOpen);
}

}  // namespace
