/*
 * Joins pairs of mono WAV files into stereo ones on a real temporary folder and checks the bytes,
 * the messages and what is left in the folder. The fixture writes the sources, points two wave
 * files at them and hands both to one writer; an observer counts the writer's pumps and can
 * cancel, damage a source or take the output's name at a chosen one. Results are compared with
 * bytes interleaved by the test and with what libsndfile, sox and ffmpeg read. Writer settings
 * stay in force between calls within a test.
 */
#include "tests/common/FullDisk.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "wave/InterleaveWriter.h"
#include "wave/LittleEndian.h"
#include "wave/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Records what the writer shows and runs an action at a chosen pump.
class RecordingObserver : public WriteObserver {
public:
    void ShowBar() override { events << QStringLiteral("show"); }
    void SetBarPercent(int percent) override { percents.push_back(percent); }
    void HideBar() override { events << QStringLiteral("hide"); }
    void Pump() override
    {
        // Counting comes before the comparison, so the first pump is number 1 and the default
        // actAtPump of 0 matches none. The test for equality makes the action run once, unless a
        // test sets pumps back to 0.
        ++pumps;
        if (pumps == actAtPump && action)
            action();
    }

    // Show and hide calls in the order they came; percentages are kept apart so that their number
    // does not matter to this list.
    QStringList events;
    std::vector<int> percents;
    int pumps = 0;
    int actAtPump = 0;
    std::function<void()> action;
};

// One row of the format table: how to build both halves, then what the joined file must state.
// WriteSource uses just tag, bits, fmtSize and subFormat, so tests that build their own sources
// may leave the other values at whatever suits them.
struct WriterCase {
    const char* name;
    std::uint16_t tag;
    // Valid bits of a sample, which need not fill its bytes: 20 bits are stored in 3 bytes.
    std::uint16_t bits;
    std::uint32_t fmtSize;
    std::uint16_t subFormat;
    qsizetype leftFrames;
    qsizetype rightFrames;
    int sndfileSubtype;
    // The format tag expected in a 16- or 18-byte "fmt ". An extensible source is written back
    // with its plain tag, 1 for PCM and 3 for float; a 40-byte "fmt " states 0xFFFE instead.
    std::uint16_t outputTag;
    std::uint32_t keptFmtSize;  // with the metadata kept: 40 for fewer valid bits, 18 for float
    std::uint16_t keptValidBits;
};

// Unequal lengths make the writer fill the shorter half with silence. The last row has data chunks
// of zero bytes and must still give a valid file, unlike a half with no data chunk, which is
// refused.
const WriterCase kWriterCases[] = {
    {"8-bit, right shorter: silence is 0x80", 1, 8, 16, 0, 1000, 700, SF_FORMAT_PCM_U8, 1, 16, 8},
    {"16-bit, one block and a tail", 1, 16, 16, 0, 500000, 500000, SF_FORMAT_PCM_16, 1, 16, 16},
    {"16-bit, exactly two blocks, right short", 1, 16, 16, 0, 614400, 1000, SF_FORMAT_PCM_16, 1, 16, 16},
    {"24-bit extensible, right longer", 0xFFFE, 24, 40, 1, 200000, 300001, SF_FORMAT_PCM_24, 1, 16, 24},
    {"32-bit PCM", 1, 32, 16, 0, 1000, 1000, SF_FORMAT_PCM_32, 1, 16, 32},
    {"20 bits in 3 bytes, stated as 24", 1, 20, 16, 0, 3000, 2999, SF_FORMAT_PCM_24, 1, 40, 20},
    {"32-bit float, 18-byte fmt, sizes differ", 3, 32, 18, 0, 1000, 1200, SF_FORMAT_FLOAT, 3, 18, 32},
    {"32-bit float extensible", 0xFFFE, 32, 40, 3, 4000, 4000, SF_FORMAT_FLOAT, 3, 18, 32},
    {"64-bit float", 3, 64, 18, 0, 3000, 2000, SF_FORMAT_DOUBLE, 3, 18, 64},
    {"empty sources", 1, 16, 16, 0, 0, 0, SF_FORMAT_PCM_16, 1, 16, 16},
};

// Whole frames of what libsndfile reads of a half, or the bytes put in where it refuses the half.
QByteArray HalfAsOthersReadIt(const QString& path, const QByteArray& putIn, int frameSize)
{
    // With 3-byte frames, 1001 frames are 3003 bytes and a pad byte makes 3004; 3004 % 3 is 1, so
    // one byte is cut off again. A 1-byte frame divides every size, so nothing can be trimmed
    // there: 8-bit halves need an even number of samples, as 1000 and 700 are.
    const SndfileView view = ReadWithSndfile(path);
    if (!view.opened)
        return putIn;
    // libsndfile's raw read takes an odd data chunk's pad byte along.
    return view.data.left(view.data.size() - view.data.size() % frameSize);
}

// Holds the folder, both halves and the writer for one test. GoogleTest builds a new fixture for
// each test, so options set on the writer do not reach the next test, but they do last through the
// loops inside one.
class WriterTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // A mono source with a metadata chunk after its data, which must never be copied.
    QString WriteSource(const QString& name, const WriterCase& c, const QByteArray& samples)
    {
        // The chunk after the data has an odd length and a byte value of its own, so copying it
        // would change the output's size and show up in the comparison.
        const QByteArray bytes = WavBuilder()
                                     .Fmt(c.tag, 1, 44100, c.bits, c.fmtSize, c.subFormat)
                                     .Data(samples)
                                     .Chunk("LIST", QByteArray(41, '\x5a'))
                                     .Build();
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a QString, so a failed write is reported here and the test goes on.
        EXPECT_TRUE(WriteBytes(Path(name), bytes));
        return Path(name);
    }

    // With the user's word to replace a file of the output's name, as the run gives it after Yes.
    WriteResult Write(const QString& left, const QString& right, const QString& output, RecordingObserver& observer,
                      Replace replace = Replace::Yes)
    {
        // The names are set anew on each call, so a test may rewrite the sources between calls. A
        // test that must change them after this step has to call the writer itself.
        m_left.SetFileName(left);
        m_right.SetFileName(right);
        return m_writer.Write(m_left, m_right, output, replace, observer);
    }

    // Hidden files are listed so that a temporary file whose name starts with a dot is seen. QDir
    // sorts by name unless told otherwise, which lets the tests compare with a fixed list.
    QStringList FolderEntries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // Members are destroyed in reverse order, so the folder is removed after the writer and both
    // wave files are gone.
    QTemporaryDir m_folder;
    CWaveFile m_left;
    CWaveFile m_right;
    CInterleaveWriter m_writer;
};

// Plain: the 44-byte header for every format. With the metadata kept (and none to keep),
// the same for PCM whose bits fill their bytes; an extensible header stating the valid bits
// otherwise, and float's 18-byte "fmt " with its "fact".
TEST_F(WriterTest, JoinsEveryFormatIntoAStereoFileOthersRead)
{
    for (const HeaderStyle style : {HeaderStyle::Plain, HeaderStyle::KeepMetadata}) {
        m_writer.m_options.headerStyle = style;
        for (const WriterCase& c : kWriterCases) {
            SCOPED_TRACE(std::string(c.name) + (style == HeaderStyle::Plain ? ", plain" : ", metadata kept"));
            // Rounded up to whole bytes: 20 bits give (20 + 7) / 8 = 3.
            const int frameSize = (c.bits + 7) / 8;
            const QByteArray left = SampleBytes(c.leftFrames * frameSize, 1);
            const QByteArray right = SampleBytes(c.rightFrames * frameSize, 2);
            RecordingObserver observer;
            const QString leftPath = WriteSource(QStringLiteral("in L.wav"), c, left);
            const QString rightPath = WriteSource(QStringLiteral("in R.wav"), c, right);
            ASSERT_EQ(Write(leftPath, rightPath, Path(QStringLiteral("out.wav")), observer), WriteResult::Written);

            // 8-bit WAV samples are unsigned with their middle at 0x80; the wider formats are
            // signed or float, where silence is all zero bytes.
            const char silence = c.bits == 8 ? char(0x80) : char(0);
            const QByteArray expected = InterleavedFrames(left, right, frameSize, silence);
            // Checks the test's own expectation first: interleaving what libsndfile reads of the
            // two sources must give the same bytes. EXPECT_EQ would print both arrays on a
            // mismatch, which here can be megabytes.
            EXPECT_TRUE(expected
                        == InterleavedFrames(HalfAsOthersReadIt(leftPath, left, frameSize),
                                             HalfAsOthersReadIt(rightPath, right, frameSize), frameSize, silence));
            // The "data" header follows 12 bytes of RIFF header, the 8-byte "fmt " header with its
            // body, and 12 bytes of "fact" where there is one. That puts it at 36, 50 or 72 for a
            // "fmt " of 16, 18 or 40 bytes, with the samples 8 bytes later.
            const std::uint32_t fmtSize = style == HeaderStyle::Plain ? 16 : c.keptFmtSize;
            // Float and extensible outputs carry a "fact" chunk after their "fmt ".
            const int dataHeader = 20 + int(fmtSize) + (fmtSize == 16 ? 0 : 12);
            const QByteArray written = ReadBytes(Path(QStringLiteral("out.wav")));
            // The exact size shows that nothing follows the samples. It has to be an ASSERT,
            // because the reads below use fixed offsets into this buffer. A stereo frame is 2 *
            // frameSize bytes, so the data size is even and needs no pad byte.
            ASSERT_EQ(written.size(), dataHeader + 8 + expected.size());
            const auto* header = reinterpret_cast<const unsigned char*>(written.constData());
            EXPECT_EQ(written.left(4), "RIFF");
            // A RIFF size leaves out the 8 bytes of the "RIFF" id and of the size field itself.
            EXPECT_EQ(ReadLE32(header + 4), std::uint32_t(written.size() - 8));
            EXPECT_EQ(written.mid(8, 8), "WAVEfmt ");
            EXPECT_EQ(ReadLE32(header + 16), fmtSize);
            EXPECT_EQ(ReadLE16(header + 20), fmtSize == 40 ? 0xFFFE : c.outputTag);
            EXPECT_EQ(ReadLE16(header + 22), 2);
            EXPECT_EQ(ReadLE32(header + 24), 44100u);
            EXPECT_EQ(ReadLE32(header + 28), 44100u * 2 * frameSize);
            EXPECT_EQ(ReadLE16(header + 32), 2 * frameSize);
            // This field gives the bits of the container, not the valid ones: the 20-bit row
            // states 24 here. Its 20 appears just in the extensible header, when the metadata is
            // kept.
            EXPECT_EQ(ReadLE16(header + 34), 8 * frameSize);
            // In this table the 20-bit row with the metadata kept is the one case that gets here.
            // The 22 is the number of extension bytes that follow the 18 bytes of the basic
            // fields: 18 + 22 = 40.
            if (fmtSize == 40) {
                EXPECT_EQ(ReadLE16(header + 36), 22);
                EXPECT_EQ(ReadLE16(header + 38), c.keptValidBits);
                EXPECT_EQ(ReadLE32(header + 40), 3u) << "front left and front right";
                EXPECT_EQ(written.mid(44, 16).toHex(), "0100000000001000800000aa00389b71");
            }
            if (fmtSize == 18) {
                EXPECT_EQ(ReadLE16(header + 36), 0);
            }
            if (fmtSize != 16) {
                const int fact = 20 + int(fmtSize);
                EXPECT_EQ(written.mid(fact, 4), "fact");
                EXPECT_EQ(ReadLE32(header + fact + 4), 4u);
                // "fact" counts frames per channel, not bytes or single samples: halves of 1000
                // and 1200 frames give 1200.
                EXPECT_EQ(ReadLE32(header + fact + 8), std::uint32_t(std::max(c.leftFrames, c.rightFrames)));
            }
            EXPECT_EQ(written.mid(dataHeader, 4), "data");
            EXPECT_EQ(ReadLE32(header + dataHeader + 4), std::uint32_t(expected.size()));
            EXPECT_TRUE(written.mid(dataHeader + 8) == expected);

            const SndfileView view = ReadWithSndfile(Path(QStringLiteral("out.wav")));
            ASSERT_TRUE(view.opened);
            EXPECT_EQ(view.channels, 2);
            EXPECT_EQ(view.sampleRate, 44100);
            // libsndfile reports an extensible header as a container type of its own, so the
            // expected type depends on the "fmt " size and not just on the sample format.
            EXPECT_EQ(view.format, (fmtSize == 40 ? SF_FORMAT_WAVEX : SF_FORMAT_WAV) | c.sndfileSubtype);
            EXPECT_EQ(view.frames, std::max(c.leftFrames, c.rightFrames));
            EXPECT_TRUE(view.data == expected);

            // Exactly one show and one hide, in this order, for every row, the empty one included.
            EXPECT_EQ(observer.events, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
            EXPECT_TRUE(std::is_sorted(observer.percents.begin(), observer.percents.end()));
            // A join may finish without setting a percentage, and back() on an empty vector is
            // undefined. If any were set, the last must be 100.
            if (!observer.percents.empty()) {
                EXPECT_EQ(observer.percents.back(), 100);
            }
            // The sources must be closed once the join is done, though the wave files themselves
            // live on in the fixture.
            EXPECT_FALSE(m_left.IsOpen());
            EXPECT_FALSE(m_right.IsOpen());
        }
    }
}

TEST_F(WriterTest, WritesNothingForHalvesNoStereoHeaderCanDescribe)
{
    const QByteArray s = SampleBytes(6000, 3);
    const QByteArray good = MonoWav(16, s);
    // Each case puts one unusable left half beside a good right half. The message is the part that
    // follows "its left half", so it has to state the values found in that file, such as 5-byte
    // frames for 40-bit samples.
    const struct {
        const char* name;
        QByteArray left;
        const char* message;
    } cases[] = {
        {"40-bit PCM", WavBuilder().Fmt(1, 1, 48000, 40).Data(s).Build(), "has 40-bit PCM samples in 5-byte frames"},
        {"IMA ADPCM", WavBuilder().Fmt(0x11, 1, 48000, 16).Data(s).Build(), "is in compressed format 0x0011"},
        {"extensible without its sub-format", WavBuilder().Fmt(0xFFFE, 1, 48000, 16, 18).Data(s).Build(),
         "is extensible without a known sub-format"},
        {"sample rate 0", MonoWav(16, s, 0), "has sample rate 0"},
        {"no data chunk", WavBuilder().Fmt(1, 1, 48000, 16).Build(), "has no audio data"},
    };
    const QString right = Path(QStringLiteral("x R.wav"));
    ASSERT_TRUE(WriteBytes(right, good));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        const QString left = Path(QStringLiteral("x L.wav"));
        const QString output = Path(QStringLiteral("x.wav"));
        ASSERT_TRUE(WriteBytes(left, c.left));
        RecordingObserver observer;
        EXPECT_EQ(Write(left, right, output, observer), WriteResult::NotWritten);
        // Comparing the whole list also checks that there is just one message: a second one, about
        // the right half or the output, would fail the case.
        EXPECT_EQ(
            messages.messages,
            QStringList{QStringLiteral("Couldn't join %1 - its left half %2").arg(output, QLatin1String(c.message))});
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(WriterTest, DamagedSourcesGiveRefusalsOrWhatTheirHalvesHold)
{
    MessageRecorder messages;
    const QByteArray samples = SampleBytes(3000, 8);
    const QByteArray whole = WavBuilder()
                                 .Chunk("bext", SampleBytes(31, 7))
                                 .Fmt(0xFFFE, 1, 48000, 24, 40, 1)
                                 .Data(samples)
                                 .Chunk("LIST", SampleBytes(21, 9))
                                 .Build();
    // The samples start behind the chunk's id and its size field, 4 bytes each.
    const qsizetype dataOffset = whole.indexOf("data") + 8;
    const QString right = Path(QStringLiteral("d R.wav"));
    ASSERT_TRUE(WriteBytes(right, whole));
    const QByteArray rightHeld = HalfAsOthersReadIt(right, samples, 3);
    ASSERT_TRUE(rightHeld == samples);
    // Cuts the left half every 11 bytes, from an empty file on, so that cuts fall inside chunk
    // headers, the metadata and the samples. The right half stays whole throughout.
    for (qsizetype length = 0; length <= whole.size(); length += 11) {
        SCOPED_TRACE(length);
        const QString left = Path(QStringLiteral("d L.wav"));
        const QString output = Path(QStringLiteral("d.wav"));
        // A file left by the previous length would make the check for a missing output fail.
        QFile::remove(output);
        ASSERT_TRUE(WriteBytes(left, whole.left(length)));
        RecordingObserver observer;
        const WriteResult result = Write(left, right, output, observer);
        EXPECT_TRUE(result == WriteResult::Written || result == WriteResult::NotWritten);
        // The dividing line is a complete "data" header: from there on the join must succeed, even
        // if no whole sample follows, and the right half then plays against silence.
        const bool written = result == WriteResult::Written;
        // A half cut before its data holds no audio: joining it would report silence as written.
        EXPECT_EQ(written, length >= dataOffset);
        if (!written) {
            EXPECT_FALSE(QFile::exists(output));
            continue;
        }
        // left() stops at the end of the samples, so cuts inside the trailing chunk still give all
        // of them. The max keeps the count from going negative, since the failed expectation above
        // would not end the test. A frame cut in two is dropped: 10 bytes count as 9, three frames
        // of 3 bytes.
        const QByteArray putIn = samples.left(std::max<qsizetype>(0, length - dataOffset));
        const QByteArray leftHeld = HalfAsOthersReadIt(left, putIn.left(putIn.size() - putIn.size() % 3), 3);
        const SndfileView view = ReadWithSndfile(output);
        ASSERT_TRUE(view.opened);
        EXPECT_EQ(view.channels, 2);
        EXPECT_TRUE(view.data == InterleavedFrames(leftHeld, rightHeld, 3, 0));
        const QByteArray bytes = ReadBytes(output);
        // The size must fit the file that was written, not what the cut source's header claims.
        EXPECT_EQ(ReadLE32(reinterpret_cast<const unsigned char*>(bytes.constData()) + 4),
                  std::uint32_t(bytes.size() - 8));
    }
}

// Adds two large halves and an earlier file under the output's name. Each half has 2,000,000 bytes
// of samples, enough for the writer to pump several times, so a test can step in while the join is
// under way.
class CancelAndFailureTest : public WriterTest {
protected:
    void SetUp() override
    {
        const WriterCase c{"16-bit", 1, 16, 16, 0, 1000000, 1000000, SF_FORMAT_PCM_16, 1, 16, 16};
        m_leftPath = WriteSource(QStringLiteral("big L.wav"), c, SampleBytes(2000000, 5));
        m_rightPath = WriteSource(QStringLiteral("big R.wav"), c, SampleBytes(2000000, 6));
        m_output = Path(QStringLiteral("big.wav"));
        ASSERT_TRUE(WriteBytes(m_output, "the user's earlier file"));
    }

    // The list is exact: the two sources and the earlier file, so a temporary file left in the
    // folder fails the check too.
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
    // The flag is set from inside a pump, in the middle of the write. The writer has to notice it
    // before it pumps again, which is why the count below must still be 2.
    observer.action = [this] { m_writer.m_bCancelRequested = true; };
    EXPECT_EQ(Write(m_leftPath, m_rightPath, m_output, observer), WriteResult::Cancelled);
    EXPECT_EQ(observer.pumps, 2);
    EXPECT_EQ(observer.events.back(), QStringLiteral("hide"));
    // The user asked for the cancel, so no message may follow it.
    EXPECT_TRUE(messages.messages.isEmpty());
    ExpectEarlierFileIntactAndNoStrays();
}

TEST_F(CancelAndFailureTest, ACancelledNewFileLeavesNoFile)
{
    // Without an earlier file, a partial output under the final name would show up here; the two
    // entries left are the sources.
    QFile::remove(m_output);
    RecordingObserver observer;
    observer.actAtPump = 3;
    observer.action = [this] { m_writer.m_bCancelRequested = true; };
    EXPECT_EQ(Write(m_leftPath, m_rightPath, m_output, observer), WriteResult::Cancelled);
    EXPECT_FALSE(QFile::exists(m_output));
    EXPECT_EQ(FolderEntries().size(), 2);
}

TEST_F(CancelAndFailureTest, AFailedWriteNamesTheFileAndLeavesNothingBehind)
{
    MessageRecorder messages;
    RecordingObserver observer;
    // The disk is "full" after 1 MB.
    const WriteResult result = [&] {
        // The joined file needs 4,000,000 bytes of samples and the limit is 1,048,576, so the
        // failure comes part way through. The lambda ends the limit's scope before the test reads
        // files and reports results.
        const FullDiskAfter fullDisk(1 << 20);
        EXPECT_TRUE(fullDisk.IsActive());
        return Write(m_leftPath, m_rightPath, m_output, observer);
    }();

    EXPECT_EQ(result, WriteResult::OutputFailed);
    ASSERT_EQ(messages.messages.size(), 1);
    // The text after the dash is the system's reason, which the test does not fix. The ASSERT on
    // the count has to come first, because messages[0] needs an entry.
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Couldn't write %1 - ").arg(m_output)))
        << messages.messages[0].toStdString();
    ExpectEarlierFileIntactAndNoStrays();
}

TEST_F(CancelAndFailureTest, AFileThatTakesTheNameMidWayIsNeverReplacedWithoutTheUsersWord)
{
    // The name has to be free when the write begins; the action then takes it during the second
    // pump.
    QFile::remove(m_output);
    const QByteArray theirs = "written by another program while ours was being joined";
    struct Case {
        const char* name;
        platform::OutputFile::Temporary temporary;
        const char* strayDuringWrite;  // what the folder shows of the unfinished file
    } cases[] = {
        {"unnamed temporary file", platform::OutputFile::Temporary::Automatic, ""},
        {"named temporary file", platform::OutputFile::Temporary::Named, ".braidwell-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_writer.m_temporary = c.temporary;
        QStringList duringWrite;
        RecordingObserver observer;
        observer.actAtPump = 2;
        observer.action = [&] {
            // The folder is listed before the other file is created, so the list shows what the
            // unfinished join itself leaves visible.
            duringWrite = FolderEntries();
            ASSERT_TRUE(WriteBytes(m_output, theirs));
            ASSERT_TRUE(QFile::setPermissions(m_output, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        };
        // The whole join has run by now, and the refusal comes at the naming step. The writer
        // keeps the finished file, so Commit can be asked again without reading the halves a
        // second time.
        ASSERT_EQ(Write(m_leftPath, m_rightPath, m_output, observer, Replace::No), WriteResult::NameTaken);
        const QStringList strays = duringWrite.filter(QStringLiteral(".braidwell-"));
        EXPECT_EQ(strays.size(), *c.strayDuringWrite ? 1 : 0) << duringWrite.join(u' ').toStdString();
        EXPECT_EQ(ReadBytes(m_output), theirs);
        // Asked again without the user's word, it still keeps the other file.
        EXPECT_EQ(m_writer.Commit(m_output, Replace::No), WriteResult::NameTaken);
        EXPECT_EQ(ReadBytes(m_output), theirs);

        // With it, the finished file takes the name in one step and keeps the permissions set there.
        EXPECT_EQ(m_writer.Commit(m_output, Replace::Yes), WriteResult::Written);
        const SndfileView joined = ReadWithSndfile(m_output);
        EXPECT_EQ(joined.channels, 2);
        EXPECT_EQ(joined.frames, 1000000);
        // The mask leaves out the 0x0700 bits, where Qt reports what the current user may do, and
        // keeps owner, group and others. Owner read and write with group read is 0x6040.
        EXPECT_EQ(int(QFile::permissions(m_output)) & 0x7077,
                  int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        EXPECT_EQ(FolderEntries(),
                  (QStringList{QStringLiteral("big L.wav"), QStringLiteral("big R.wav"), QStringLiteral("big.wav")}));

        // Discarded instead, it leaves nothing behind; a free name is taken without a word.
        ASSERT_TRUE(WriteBytes(m_output, theirs));
        // Pump acts on an exact count, so it has to start from 0 for the action to run again. The
        // name is already taken this time; the action writes the same bytes once more.
        observer.pumps = 0;
        ASSERT_EQ(Write(m_leftPath, m_rightPath, m_output, observer, Replace::No), WriteResult::NameTaken);
        // Drops the finished file the writer still holds after NameTaken, without touching the one
        // that has the name.
        m_writer.Discard();
        EXPECT_EQ(ReadBytes(m_output), theirs);
        EXPECT_EQ(FolderEntries(),
                  (QStringList{QStringLiteral("big L.wav"), QStringLiteral("big R.wav"), QStringLiteral("big.wav")}));
        ASSERT_TRUE(QFile::remove(m_output));
        // A new observer has no action, so nothing takes the name during this write and it
        // succeeds without leave to replace.
        RecordingObserver quiet;
        EXPECT_EQ(Write(m_leftPath, m_rightPath, m_output, quiet, Replace::No), WriteResult::Written);
        EXPECT_EQ(ReadWithSndfile(m_output).frames, 1000000);
        // The next kind of temporary file must also start with a free name.
        ASSERT_TRUE(QFile::remove(m_output));
    }
}

TEST_F(CancelAndFailureTest, ASourceThatShrinksMidWayFailsTheFile)
{
    MessageRecorder messages;
    RecordingObserver observer;
    observer.actAtPump = 2;
    // Cuts the right half from over 2,000,000 bytes to 100,000 while it is open, so a later read
    // finds fewer bytes than the header promised. The fault lies with a source, hence NotWritten
    // rather than OutputFailed.
    observer.action = [this] { QFile(m_rightPath).resize(100000); };
    EXPECT_EQ(Write(m_leftPath, m_rightPath, m_output, observer), WriteResult::NotWritten);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              QStringLiteral("Couldn't read %1 - the file is shorter than it was").arg(m_rightPath));
    EXPECT_EQ(ReadBytes(m_output), "the user's earlier file");
}

// Cut and grown again, or rewritten in place, while it was read: the output would equal
// neither version of the half, and is never kept.
TEST_F(CancelAndFailureTest, ASourceWrittenWhileItIsReadFailsTheFile)
{
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
    } cases[] = {
        {"rewritten in place",
         [](const QString& path) {
             QFile file(path);
             // ReadWrite keeps the existing content, where WriteOnly alone would empty the file.
             // The size stays the same, so a check for a short read cannot notice this change.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(100);
             file.write(QByteArray(64, '\x11'));
         }},
        {"cut and grown again",
         [](const QString& path) {
             // The same bytes go back after the cut, so size and content end as they began. The
             // join must fail all the same, which a comparison of either at the end would miss.
             const QByteArray bytes = ReadBytes(path);
             QFile(path).resize(1000);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(bytes.mid(1000));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        RecordingObserver observer;
        observer.actAtPump = 2;
        observer.action = [&] { c.change(m_rightPath); };
        // The second case starts from the file the first one rewrote. That is a valid half of the
        // same size, and each write opens it afresh.
        EXPECT_EQ(Write(m_leftPath, m_rightPath, m_output, observer), WriteResult::NotWritten);
        EXPECT_EQ(
            messages.messages,
            QStringList{QStringLiteral("Couldn't join %1 - %2 changed while it was read").arg(m_output, m_rightPath)});
        ExpectEarlierFileIntactAndNoStrays();
    }
}

TEST_F(WriterTest, WritesRf64WhenTheRiffSizeWouldPassItsLimit)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // A missing tool fails the test instead of skipping it, so the checks by outside programs
    // cannot drop out unnoticed.
    ASSERT_FALSE(sox.isEmpty() || ffmpeg.isEmpty()) << "the set-up script installs sox and ffmpeg";
    const WriterCase c{"24-bit", 1, 24, 16, 0, 5000, 4000, SF_FORMAT_PCM_24, 1, 16, 24};
    const QByteArray left = SampleBytes(5000 * 3, 11);
    const QByteArray right = SampleBytes(4000 * 3, 12);
    const QString leftPath = WriteSource(QStringLiteral("r L.wav"), c, left);
    const QString rightPath = WriteSource(QStringLiteral("r R.wav"), c, right);
    const QByteArray expected = InterleavedFrames(left, right, 3, 0);
    // The 36 bytes are the plain 44-byte header without its first 8. The data is 5000 frames of 6
    // bytes, 30000 in all, so the RIFF size is 30036: a limit of 30036 keeps RIFF and 30035 forces
    // RF64.
    const std::uint64_t riffSize = 36 + expected.size();
    // The limit stands in for 4 GiB: at the limit the file stays RIFF, one byte below it it becomes RF64.
    for (const std::uint64_t limit : {riffSize, riffSize - 1}) {
        const bool rf64 = limit < riffSize;
        SCOPED_TRACE(rf64 ? "RF64" : "RIFF");
        const QString output = Path(QStringLiteral("r.wav"));
        RecordingObserver observer;
        m_left.SetFileName(leftPath);
        m_right.SetFileName(rightPath);
        // Calls the writer directly, because the fixture's helper does not pass a limit on.
        ASSERT_EQ(m_writer.Write(m_left, m_right, output, Replace::Yes, observer, limit), WriteResult::Written);
        const QByteArray written = ReadBytes(output);
        const std::uint64_t headerSize =
            OutputHeaderSize({m_left.Info(), m_right.Info()}, ChannelLayout{}, std::uint64_t(expected.size()),
                             HeaderStyle::KeepMetadata, QStringLiteral("out.wav"), limit);
        // RF64 adds a "ds64" chunk of 8 + 28 bytes to the plain header: 44 + 36 = 80. The size
        // worked out beforehand must agree with the file the writer made, which the next check
        // compares.
        EXPECT_EQ(headerSize, rf64 ? 80u : 44u);
        ASSERT_EQ(std::uint64_t(written.size()), headerSize + expected.size());
        EXPECT_TRUE(written.mid(qsizetype(headerSize)) == expected);
        const auto* header = reinterpret_cast<const unsigned char*>(written.constData());
        if (rf64) {
            EXPECT_EQ(written.left(4), "RF64");
            // In RF64 the 32-bit size fields hold 0xFFFFFFFF and the real values stand in "ds64"
            // as 64-bit numbers: RIFF size at 20, data size at 28, frame count at 36. Reading
            // their low halves is enough for a file this small; the RIFF size here is 30080 - 8 =
            // 30072.
            EXPECT_EQ(ReadLE32(header + 4), 0xFFFFFFFFu);
            EXPECT_EQ(written.mid(8, 8), "WAVEds64");
            EXPECT_EQ(ReadLE32(header + 16), 28u);
            EXPECT_EQ(ReadLE32(header + 20), std::uint32_t(written.size() - 8));
            EXPECT_EQ(ReadLE32(header + 28), std::uint32_t(expected.size()));
            EXPECT_EQ(ReadLE32(header + 36), 5000u);
            EXPECT_EQ(written.mid(72, 4), "data");
            EXPECT_EQ(ReadLE32(header + 76), 0xFFFFFFFFu);
        }
        const SndfileView view = ReadWithSndfile(output);
        ASSERT_TRUE(view.opened);
        EXPECT_EQ(view.format, (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_PCM_24);
        EXPECT_EQ(view.frames, 5000);
        EXPECT_TRUE(view.data == expected);
        // Our own reader, and sox, take it as one stereo file of 5000 frames.
        CWaveFile again;
        again.SetFileName(output);
        EXPECT_EQ(again.Info().problem, ReadProblem::None);
        // For RF64 this shows that the reader took the size from "ds64" and not the 0xFFFFFFFF in
        // the "data" header.
        EXPECT_EQ(again.Info().dataSize, std::uint64_t(expected.size()));
        QProcess soxi;
        soxi.start(sox, {QStringLiteral("--i"), QStringLiteral("-s"), output});
        ASSERT_TRUE(soxi.waitForFinished(30000));
        EXPECT_EQ(soxi.readAllStandardOutput().trimmed(), "5000");
        QProcess decoder;
        // Raw s24le output has the same layout as the data chunk, interleaved 3-byte little-endian
        // samples, so it can be compared byte for byte.
        decoder.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), output,
                               QStringLiteral("-f"), QStringLiteral("s24le"), QStringLiteral("-")});
        ASSERT_TRUE(decoder.waitForFinished(30000));
        EXPECT_TRUE(decoder.readAllStandardOutput() == expected);
    }
}

TEST_F(WriterTest, ReportsAnOutputThatCannotBeCreated)
{
    const WriterCase c{"16-bit", 1, 16, 16, 0, 10, 10, 0, 1, 16, 16};
    // 304 characters pass the 255 bytes that common Linux file systems allow for one name.
    const QString tooLong = Path(QString(300, u'x') + QStringLiteral(".wav"));
    struct Case {
        const char* name;
        QString output;
        WriteResult result;
        platform::Message message;
    } cases[] = {
        // A folder that is gone refuses every later file too.
        {"no such folder",
         Path(QStringLiteral("no such folder/a.wav")),
         WriteResult::OutputFailed,
         {QStringLiteral("Problem creating the New File"),
          Path(QStringLiteral("no such folder/a.wav")) + QStringLiteral(" - No such file or directory")}},
        // A name too long fails this file alone.
        {"name too long",
         tooLong,
         WriteResult::NotWritten,
         {QStringLiteral("Couldn't write %1 - %2").arg(tooLong, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))),
          QString()}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MessageRecorder messages;
        RecordingObserver observer;
        // Both sources are written while the arguments are evaluated, in an order C++ leaves open.
        // That does no harm, since they are separate files.
        EXPECT_EQ(Write(WriteSource(QStringLiteral("a L.wav"), c, SampleBytes(20, 1)),
                        WriteSource(QStringLiteral("a R.wav"), c, SampleBytes(20, 2)), k.output, observer),
                  k.result);
        EXPECT_EQ(messages.messages, QStringList{k.message.text});
        // The missing folder gives a heading with the path and reason as its detail; the long name
        // puts everything in the text and leaves the detail empty.
        EXPECT_EQ(messages.details, QStringList{k.message.detail});
        EXPECT_EQ(QDir(Path(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")),
                  QStringList());
    }
}

TEST_F(WriterTest, RefusesSourcesThatNoLongerMatch)
{
    const WriterCase mono{"16-bit", 1, 16, 16, 0, 10, 10, 0, 1, 16, 16};
    const QString left = WriteSource(QStringLiteral("m L.wav"), mono, SampleBytes(20, 1));
    const QString right = Path(QStringLiteral("m R.wav"));
    // Stereo with the same rate and sample size, and 40 bytes make the same 10 frames, so the
    // channel count is the one thing that does not match.
    ASSERT_TRUE(WriteBytes(right, WavBuilder().Fmt(1, 2, 44100, 16).Data(SampleBytes(40, 2)).Build()));
    MessageRecorder messages;
    RecordingObserver observer;
    EXPECT_EQ(Write(left, right, Path(QStringLiteral("m.wav")), observer), WriteResult::NotWritten);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("m.wav"))));
}

// The header and the samples of a half come from one open: halves replaced after they were
// read (a recorder's file copied again over its namesake) are read anew, never a 16-bit
// header over 24-bit samples.
TEST_F(WriterTest, HalvesReplacedAfterTheyWereReadAreReadAnew)
{
    // The frame counts in these rows are not used. The sources hold 3000 bytes at 16 bits and 4500
    // at 24, which is 1500 frames either way, so the lengths agree and the sample format alone
    // differs.
    const WriterCase bits16{"16-bit", 1, 16, 16, 0, 10, 10, 0, 1, 16, 16};
    const WriterCase bits24{"24-bit", 1, 24, 16, 0, 10, 10, 0, 1, 16, 24};
    for (const bool both : {true, false}) {
        SCOPED_TRACE(both ? "both replaced" : "the right one replaced");
        const QString left = WriteSource(QStringLiteral("r L.wav"), bits16, SampleBytes(3000, 1));
        const QString right = WriteSource(QStringLiteral("r R.wav"), bits16, SampleBytes(3000, 2));
        // The names are set before the files are replaced, so whatever was read at this point is
        // out of date when the join begins.
        m_left.SetFileName(left);
        m_right.SetFileName(right);
        const QByteArray newLeft = SampleBytes(4500, 3);
        const QByteArray newRight = SampleBytes(4500, 4);
        ASSERT_TRUE(QFile::remove(right));
        WriteSource(QStringLiteral("r R.wav"), bits24, newRight);
        if (both) {
            ASSERT_TRUE(QFile::remove(left));
            WriteSource(QStringLiteral("r L.wav"), bits24, newLeft);
        }
        MessageRecorder messages;
        RecordingObserver observer;
        const QString output = Path(QStringLiteral("r.wav"));
        // The first pass leaves a file here, and with Replace::No the second would find the name
        // taken.
        QFile::remove(output);
        // The fixture's helper would set the names again and so read the new files first, which
        // would hide the case this test is about.
        const WriteResult result = m_writer.Write(m_left, m_right, output, Replace::No, observer);
        if (both) {
            EXPECT_EQ(result, WriteResult::Written);
            const SndfileView joined = ReadWithSndfile(output);
            EXPECT_EQ(joined.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
            EXPECT_EQ(joined.data, InterleavedFrames(newLeft, newRight, 3, 0));
        } else {
            // A 16-bit left half and a 24-bit right one can't share a header, so the pair is
            // refused as it stands now, although it matched when the names were set.
            EXPECT_EQ(result, WriteResult::NotWritten);
            EXPECT_EQ(messages.messages,
                      QStringList{QStringLiteral("The sources of %1 no longer match each other.").arg(output)});
            EXPECT_FALSE(QFile::exists(output));
        }
    }
}

}  // namespace
