#include "tests/common/QtPrinting.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "wave/LittleEndian.h"
#include "wave/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Records what the writer shows and runs an action at a chosen pump.
class RecordingObserver : public WriteObserver {
public:
    void ShowBar() override { events << QStringLiteral("show"); }
    void SetBarPercent(int percent) override { percents.push_back(percent); }
    void HideBar() override { events << QStringLiteral("hide"); }
    void Pump() override
    {
        ++pumps;
        if (pumps == actAtPump && action)
            action();
    }

    QStringList events;
    std::vector<int> percents;
    int pumps = 0;
    int actAtPump = 0;
    std::function<void()> action;
};

struct WriterCase {
    const char* name;
    std::uint16_t tag;
    std::uint16_t bits;
    std::uint32_t fmtSize;
    std::uint16_t subFormat;
    qsizetype leftFrames;
    qsizetype rightFrames;
    int sndfileSubtype;
    std::uint16_t outputTag;
};

const WriterCase kWriterCases[] = {
    {"8-bit, right shorter: silence is 0x80", 1, 8, 16, 0, 1000, 700, SF_FORMAT_PCM_U8, 1},
    {"16-bit, one block and a tail", 1, 16, 16, 0, 500000, 500000, SF_FORMAT_PCM_16, 1},
    {"16-bit, exactly two blocks, right short", 1, 16, 16, 0, 614400, 1000, SF_FORMAT_PCM_16, 1},
    {"24-bit extensible, right longer", 0xFFFE, 24, 40, 1, 200000, 300001, SF_FORMAT_PCM_24, 1},
    {"32-bit PCM", 1, 32, 16, 0, 1000, 1000, SF_FORMAT_PCM_32, 1},
    {"32-bit float, 18-byte fmt, sizes differ", 3, 32, 18, 0, 1000, 1200, SF_FORMAT_FLOAT, 3},
    {"32-bit float extensible", 0xFFFE, 32, 40, 3, 4000, 4000, SF_FORMAT_FLOAT, 3},
    {"64-bit float", 3, 64, 18, 0, 3000, 2000, SF_FORMAT_DOUBLE, 3},
    {"empty sources", 1, 16, 16, 0, 0, 0, SF_FORMAT_PCM_16, 1},
};

class WriterTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // A mono source with a metadata chunk after its data, which must never be copied.
    QString WriteSource(const QString& name, const WriterCase& c, const QByteArray& samples)
    {
        const QByteArray bytes = WavBuilder()
                                     .Fmt(c.tag, 1, 44100, c.bits, c.fmtSize, c.subFormat)
                                     .Data(samples)
                                     .Chunk("LIST", QByteArray(41, '\x5a'))
                                     .Build();
        EXPECT_TRUE(WriteBytes(Path(name), bytes));
        return Path(name);
    }

    bool Write(const QString& left, const QString& right, const QString& output, RecordingObserver& observer)
    {
        m_left.SetFileName(left);
        m_right.SetFileName(right);
        return m_left.WriteInterleaved(m_right, output, observer);
    }

    QStringList FolderEntries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_folder;
    CWaveFile m_left;
    CWaveFile m_right;
};

TEST_F(WriterTest, JoinsEveryFormatIntoAStereoFileOthersRead)
{
    for (const WriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.name);
        const int frameSize = c.bits / 8;
        const QByteArray left = SampleBytes(c.leftFrames * frameSize, 1);
        const QByteArray right = SampleBytes(c.rightFrames * frameSize, 2);
        RecordingObserver observer;
        ASSERT_TRUE(Write(WriteSource(QStringLiteral("in L.wav"), c, left), WriteSource(QStringLiteral("in R.wav"), c, right),
                          Path(QStringLiteral("out.wav")), observer));

        const QByteArray expected = InterleavedFrames(left, right, frameSize, c.bits == 8 ? char(0x80) : char(0));
        const QByteArray written = ReadBytes(Path(QStringLiteral("out.wav")));
        ASSERT_EQ(written.size(), 44 + expected.size());
        const auto* header = reinterpret_cast<const unsigned char*>(written.constData());
        EXPECT_EQ(written.left(4), "RIFF");
        EXPECT_EQ(ReadLE32(header + 4), std::uint32_t(36 + expected.size()));
        EXPECT_EQ(written.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(ReadLE32(header + 16), 16u);
        EXPECT_EQ(ReadLE16(header + 20), c.outputTag);
        EXPECT_EQ(ReadLE16(header + 22), 2);
        EXPECT_EQ(ReadLE32(header + 24), 44100u);
        EXPECT_EQ(ReadLE32(header + 28), 44100u * 2 * frameSize);
        EXPECT_EQ(ReadLE16(header + 32), 2 * frameSize);
        EXPECT_EQ(ReadLE16(header + 34), c.bits);
        EXPECT_EQ(written.mid(36, 4), "data");
        EXPECT_EQ(ReadLE32(header + 40), std::uint32_t(expected.size()));
        EXPECT_TRUE(written.mid(44) == expected);

        const SndfileView view = ReadWithSndfile(Path(QStringLiteral("out.wav")));
        ASSERT_TRUE(view.opened);
        EXPECT_EQ(view.channels, 2);
        EXPECT_EQ(view.sampleRate, 44100);
        EXPECT_EQ(view.format, SF_FORMAT_WAV | c.sndfileSubtype);
        EXPECT_EQ(view.frames, std::max(c.leftFrames, c.rightFrames));
        EXPECT_TRUE(view.data == expected);

        EXPECT_EQ(observer.events, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
        EXPECT_TRUE(std::is_sorted(observer.percents.begin(), observer.percents.end()));
        if (!observer.percents.empty()) {
            EXPECT_EQ(observer.percents.back(), 100);
        }
        EXPECT_FALSE(m_left.IsOpen());
        EXPECT_FALSE(m_right.IsOpen());
    }
}

TEST_F(WriterTest, BlocksHoldWholeFramesOfAnyWidth)
{
    // 40-bit samples: five-byte frames, which 614400 is no multiple of.
    const WriterCase c{"40-bit", 1, 40, 16, 0, 130001, 129000, 0, 1};
    const QByteArray left = SampleBytes(c.leftFrames * 5, 3);
    const QByteArray right = SampleBytes(c.rightFrames * 5, 4);
    RecordingObserver observer;
    ASSERT_TRUE(Write(WriteSource(QStringLiteral("w L.wav"), c, left), WriteSource(QStringLiteral("w R.wav"), c, right),
                      Path(QStringLiteral("w.wav")), observer));
    EXPECT_TRUE(ReadBytes(Path(QStringLiteral("w.wav"))).mid(44) == InterleavedFrames(left, right, 5, 0));
    EXPECT_GE(observer.pumps, 2);
}

TEST_F(WriterTest, DamagedSourcesGiveRefusalsOrConsistentFiles)
{
    MessageRecorder messages;
    const QByteArray whole = WavBuilder()
                                 .Chunk("bext", SampleBytes(31, 7))
                                 .Fmt(0xFFFE, 1, 48000, 24, 40, 1)
                                 .Data(SampleBytes(3000, 8))
                                 .Chunk("LIST", SampleBytes(21, 9))
                                 .Build();
    const QString right = Path(QStringLiteral("d R.wav"));
    ASSERT_TRUE(WriteBytes(right, whole));
    for (qsizetype length = 0; length <= whole.size(); length += 11) {
        SCOPED_TRACE(length);
        const QString left = Path(QStringLiteral("d L.wav"));
        const QString output = Path(QStringLiteral("d.wav"));
        QFile::remove(output);
        ASSERT_TRUE(WriteBytes(left, whole.left(length)));
        RecordingObserver observer;
        if (!Write(left, right, output, observer)) {
            EXPECT_FALSE(QFile::exists(output));
            continue;
        }
        const QByteArray written = ReadBytes(output);
        ASSERT_GE(written.size(), 44);
        const auto* header = reinterpret_cast<const unsigned char*>(written.constData());
        EXPECT_EQ(ReadLE32(header + 4), std::uint32_t(written.size() - 8));
        EXPECT_EQ(ReadLE32(header + 40), std::uint32_t(written.size() - 44));
        EXPECT_EQ(ReadWithSndfile(output).frames, 1000);
    }
}

class CancelAndFailureTest : public WriterTest {
protected:
    void SetUp() override
    {
        const WriterCase c{"16-bit", 1, 16, 16, 0, 1000000, 1000000, SF_FORMAT_PCM_16, 1};
        m_leftPath = WriteSource(QStringLiteral("big L.wav"), c, SampleBytes(2000000, 5));
        m_rightPath = WriteSource(QStringLiteral("big R.wav"), c, SampleBytes(2000000, 6));
        m_output = Path(QStringLiteral("big.wav"));
        ASSERT_TRUE(WriteBytes(m_output, "the user's earlier file"));
    }

    void ExpectEarlierFileIntactAndNoStrays()
    {
        EXPECT_EQ(ReadBytes(m_output), "the user's earlier file");
        EXPECT_EQ(FolderEntries(),
                  (QStringList{QStringLiteral("big L.wav"), QStringLiteral("big R.wav"), QStringLiteral("big.wav")}));
    }

    QString m_leftPath, m_rightPath, m_output;
};

TEST_F(CancelAndFailureTest, CancelKeepsTheEarlierFileAndLeavesNothingBehind)
{
    MessageRecorder messages;
    RecordingObserver observer;
    observer.actAtPump = 2;
    observer.action = [this] { m_left.m_bCancelRequested = true; };
    EXPECT_TRUE(Write(m_leftPath, m_rightPath, m_output, observer));
    EXPECT_EQ(observer.pumps, 2);
    EXPECT_EQ(observer.events.back(), QStringLiteral("hide"));
    EXPECT_TRUE(messages.messages.isEmpty());
    ExpectEarlierFileIntactAndNoStrays();
}

TEST_F(CancelAndFailureTest, ACancelledNewFileLeavesNoFile)
{
    QFile::remove(m_output);
    RecordingObserver observer;
    observer.actAtPump = 3;
    observer.action = [this] { m_left.m_bCancelRequested = true; };
    EXPECT_TRUE(Write(m_leftPath, m_rightPath, m_output, observer));
    EXPECT_FALSE(QFile::exists(m_output));
    EXPECT_EQ(FolderEntries().size(), 2);
}

TEST_F(CancelAndFailureTest, AFailedWriteNamesTheFileAndLeavesNothingBehind)
{
    MessageRecorder messages;
    RecordingObserver observer;
    // A file-size limit makes the disk "full" after 1 MB.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = Write(m_leftPath, m_rightPath, m_output, observer);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Couldn't write %1 - ").arg(m_output)))
        << messages.messages[0].toStdString();
    ExpectEarlierFileIntactAndNoStrays();
}

TEST_F(CancelAndFailureTest, ASourceThatShrinksMidWayFailsTheFile)
{
    MessageRecorder messages;
    RecordingObserver observer;
    observer.actAtPump = 2;
    observer.action = [this] { QFile(m_rightPath).resize(100000); };
    EXPECT_FALSE(Write(m_leftPath, m_rightPath, m_output, observer));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0], QStringLiteral("Couldn't read %1 - the file is shorter than it was").arg(m_rightPath));
    EXPECT_EQ(ReadBytes(m_output), "the user's earlier file");
}

TEST_F(WriterTest, RefusesAnOutputTooLargeForRiffBeforeCreatingIt)
{
    // Sparse sources of 2.2 GB: twice that overflows the 32-bit sizes of the header.
    const QString left = Path(QStringLiteral("huge L.wav"));
    const QString right = Path(QStringLiteral("huge R.wav"));
    for (const QString& path : {left, right}) {
        ASSERT_TRUE(WriteBytes(path, WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField({}, 2200000000u).Build()));
        ASSERT_TRUE(QFile(path).resize(44 + 2200000000ll));
    }
    MessageRecorder messages;
    RecordingObserver observer;
    const QString output = Path(QStringLiteral("huge.wav"));
    EXPECT_FALSE(Write(left, right, output, observer));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(output));
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(observer.events.isEmpty());
}

TEST_F(WriterTest, ReportsAnOutputThatCannotBeCreated)
{
    const WriterCase c{"16-bit", 1, 16, 16, 0, 10, 10, 0, 1};
    MessageRecorder messages;
    RecordingObserver observer;
    EXPECT_FALSE(Write(WriteSource(QStringLiteral("a L.wav"), c, SampleBytes(20, 1)),
                       WriteSource(QStringLiteral("a R.wav"), c, SampleBytes(20, 2)),
                       Path(QStringLiteral("no such folder/a.wav")), observer));
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral("Problem creating the New File")});
}

TEST_F(WriterTest, RefusesSourcesThatNoLongerMatch)
{
    const WriterCase mono{"16-bit", 1, 16, 16, 0, 10, 10, 0, 1};
    const QString left = WriteSource(QStringLiteral("m L.wav"), mono, SampleBytes(20, 1));
    const QString right = Path(QStringLiteral("m R.wav"));
    ASSERT_TRUE(WriteBytes(right, WavBuilder().Fmt(1, 2, 44100, 16).Data(SampleBytes(40, 2)).Build()));
    MessageRecorder messages;
    RecordingObserver observer;
    EXPECT_FALSE(Write(left, right, Path(QStringLiteral("m.wav")), observer));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("m.wav"))));
}

}  // namespace
