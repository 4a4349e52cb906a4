// What the listing and the card say of a take from its halves' metadata.

#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "platform/NumberText.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TakeTest : public ::testing::Test {
protected:
    // A 48 kHz half with the chunks given; an empty one is left out.
    void Put(const QString& name, const QByteArray& bext, const QByteArray& ixml, const QByteArray& trailing = {},
             std::uint32_t rate = 48000)
    {
        WavBuilder file;
        if (!bext.isEmpty())
            file.Chunk("bext", bext);
        file.Fmt(1, 1, rate, 24).Data(SampleBytes(300, 5));
        if (!ixml.isEmpty())
            file.Chunk("iXML", ixml);
        EXPECT_TRUE(WriteBytes(m_folder.filePath(name), file.Build() + trailing));
    }

    // The take's row in a new list, read from the files as they are now.
    const PairEntry& Row()
    {
        m_jobs = std::make_unique<JobList>();
        m_jobs->m_arrNewPaths = {m_folder.filePath(QStringLiteral("T L.wav"))};
        m_jobs->AddNewPaths();
        return m_jobs->Rows().back();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<JobList> m_jobs;
};

TEST_F(TakeTest, SaysWhenTheTakeStartsAndWhichItIs)
{
    const QByteArray ixml =
        "<BWFXML><SCENE>12A</SCENE><TAKE>3</TAKE><SPEED><TIMECODE_RATE>25/1</TIMECODE_RATE>"
        "</SPEED></BWFXML>";
    const struct Case {
        const char* what;
        QByteArray leftBext, leftIxml, rightBext;
        const char* expected;
        std::uint32_t rate = 48000;
    } cases[] = {
        {"time code and take",
         BextBody("", 1728023040, 1, {}, {}),
         ixml,
         {},
         "Starts 10:00:00:12 (25 fps), Scene 12A, Take 3"},
        {"a start without a rate", BextBody("", 1728120000, 1, {}, {}), {}, {}, "Starts 10:00:02.500"},
        {"the right half's start", {}, {}, BextBody("", 1728000000, 1, {}, {}), "Starts 10:00:00.000"},
        {"drop-frame",
         BextBody("", 2882880, 1, {}, {}),
         "<BWFXML><SPEED><TIMECODE_RATE>30000/1001</TIMECODE_RATE><TIMECODE_FLAG>DF</TIMECODE_FLAG></SPEED></BWFXML>",
         {},
         "Starts 00:01:00;02 (29.97 fps drop-frame)"},
        {"nothing said", {}, {}, {}, ""},
        // Recorded at 48048 Hz to be played at 48000: the stamp counts at its own rate.
        {"a pull-up recording",
         BextBody("", 1728000000, 1, {}, {}),
         "<BWFXML><SPEED><TIMECODE_RATE>25/1</TIMECODE_RATE><TIMESTAMP_SAMPLE_RATE>48000</TIMESTAMP_SAMPLE_RATE>"
         "</SPEED></BWFXML>",
         {},
         "Starts 10:00:00:00 (25 fps)",
         48048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(QStringLiteral("T L.wav"), c.leftBext, c.leftIxml, {}, c.rate);
        Put(QStringLiteral("T R.wav"), c.rightBext, {}, {}, c.rate);
        EXPECT_EQ(DescribeTake(Row()), QString::fromUtf8(c.expected));
        EXPECT_TRUE(DescribeRowNotes(Row()).isEmpty());
    }
}

TEST_F(TakeTest, NotesChunksNotKept)
{
    Put(QStringLiteral("T L.wav"), BextBody("", 1728000000, 1, {}, {}), {});
    Put(QStringLiteral("T R.wav"), BextBody("", 1728000000, 1, {}, {}), {}, "iXML" + LE32(5000) + "<BWFXML>");
    EXPECT_EQ(DescribeRowNotes(Row()),
              QStringList{QStringLiteral("right half: its iXML chunk of %1 bytes is cut short by the end of the "
                                         "file, and not kept")
                              .arg(FormatNumber(5000))});
    EXPECT_TRUE(Row().m_bValid);
}

// Tags, cue points and an XMP packet come from the first half that has them; the right's that
// differ are said not to be kept.
TEST_F(TakeTest, NotesDescriptiveChunksThatDifferFromTheOnesKept)
{
    const auto put = [&](const QString& name, const QList<QPair<QByteArray, QByteArray>>& chunks) {
        WavBuilder file;
        file.Fmt(1, 1, 48000, 24).Data(SampleBytes(300, 5));
        for (const auto& [id, body] : chunks)
            file.Chunk(id.constData(), body);
        ASSERT_TRUE(WriteBytes(m_folder.filePath(name), file.Build()));
    };
    const QByteArray info = "INFO" + QByteArray("INAM") + LE32(4) + "One" + '\0';
    const QByteArray otherInfo = "INFO" + QByteArray("INAM") + LE32(4) + "Two" + '\0';
    const QByteArray cue = LE32(1) + LE32(1) + LE32(1) + "data" + LE32(0) + LE32(0) + LE32(1);
    put(QStringLiteral("T L.wav"), {{"LIST", info}, {"_PMX", "<x:xmpmeta/>"}});
    put(QStringLiteral("T R.wav"), {{"LIST", otherInfo}, {"cue ", cue}, {"_PMX", "<x:xmpmeta/>"}});
    EXPECT_EQ(DescribeRowNotes(Row()),
              QStringList{QStringLiteral(
                  "right half: its LIST INFO chunk differs from the one kept (left half) and is not kept")});
    put(QStringLiteral("T R.wav"), {{"LIST", info}, {"cue ", cue}});
    EXPECT_TRUE(DescribeRowNotes(Row()).isEmpty()) << "the same tags, and cue points only the right has";
}

// Halves that start at different times would put one channel early in every editor: the
// pair is refused with both times, as a set is.
TEST_F(TakeTest, HalvesThatStartAtDifferentTimesAreRefused)
{
    const struct {
        std::uint64_t rightStart;
        const char* reason;
    } cases[] = {
        {1728000480, "time references differ (left starts at 10:00:00.000, right at 10:00:00.010)"},
        {1728000001, "time references differ (left starts at sample 1728000000, right at sample 1728000001)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Put(QStringLiteral("T L.wav"), BextBody("", 1728000000, 1, {}, {}), {});
        Put(QStringLiteral("T R.wav"), BextBody("", c.rightStart, 1, {}, {}), {});
        const PairEntry& row = Row();
        EXPECT_FALSE(row.m_bValid);
        EXPECT_EQ(DescribeInvalidRow(row), QString::fromUtf8(c.reason));
    }
    // One half alone stating a start is no disagreement.
    Put(QStringLiteral("T R.wav"), {}, {});
    EXPECT_TRUE(Row().m_bValid);
}

}  // namespace
