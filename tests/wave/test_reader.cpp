/*
 * Builds WAV files byte by byte in a temporary folder and checks what CWaveFile makes of them.
 * SetFileName reads the header at once, and Info then gives the format, the place and size of the
 * audio and any problem found. OpenSource and CloseSource are tested apart from that, as the file
 * is closed again after the header is read. Messages are caught by a MessageRecorder, which is
 * created before the calls it observes and collects until it is cleared.
 */
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"
#include "wave/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// One input file and the facts the reader must find in it. The problem field is not compared with
// these cases; a separate test covers it.
struct ReaderCase {
    const char* name;
    QByteArray bytes;
    WaveInfo expected;  // fileLength is checked against the bytes' size
};

// The facts of a mono file. effective differs from tag only for the extensible tag 0xFFFE, where
// the real format, 1 or 3, stands further on in the fmt chunk. dataSize is the size the reader
// must report, which may differ from the one the header states.
WaveInfo Facts(std::uint16_t tag, std::uint16_t effective, std::uint16_t bits, std::uint64_t dataSize,
               std::uint64_t dataOffset, std::uint32_t rate = 48000)
{
    WaveInfo info;
    info.formatTag = tag;
    info.effectiveTag = effective;
    info.channels = 1;
    info.bitsPerSample = bits;
    // Rounds bits up to whole bytes: 24 gives 31 / 8 = 3. With one channel this is also the frame
    // size, so the byte rate at 48000 Hz is 144000.
    info.blockAlign = std::uint16_t((bits + 7) / 8);
    info.sampleRate = rate;
    info.byteRate = rate * info.blockAlign;
    info.dataSize = dataSize;
    info.dataOffset = dataOffset;
    return info;
}

// A recording whose header never got its data size: the reader took the audio after it.
WaveInfo Recovered(WaveInfo info)
{
    info.dataSizeMissing = true;
    return info;
}

// For a file whose audio is found but whose format is not: all other fields keep the defaults of
// WaveInfo.
WaveInfo DataOnly(std::uint64_t dataSize, std::uint64_t dataOffset)
{
    WaveInfo info;
    info.dataSize = dataSize;
    info.dataOffset = dataOffset;
    return info;
}

// Offsets are sums of chunk lengths: 12 for the file header, 24 for a plain fmt chunk and 8 for
// the header of data, so 44 in the simplest file. A ds64 chunk takes 36, and 12 more for a table
// entry. Sizes are cut to what the file holds and to whole frames: a stated 5000 with 1000 present
// gives 1000, 1000 bytes at 24 bits give 999, and 10003 give 10002.
std::vector<ReaderCase> ReaderCases()
{
    const QByteArray s = SampleBytes(1000, 1);
    // Thirteen bytes need a pad byte to keep chunks at even offsets: 12 + 24 + 8 + 13 + 1 + 8 =
    // 66. Left out, the audio starts at 65, and the reader has to notice that. In the iXML case,
    // 72000 is 0x11940, whose low byte 0x40 is "@", so reading one byte late shows "ata@".
    const QByteArray odd = SampleBytes(13, 2);
    return {
        {"canonical", MonoWav(16, s), Facts(1, 1, 16, 1000, 44)},
        {"odd LIST before data, padded", WavBuilder().Fmt(1, 1, 48000, 16).Chunk("LIST", odd).Data(s).Build(),
         Facts(1, 1, 16, 1000, 66)},
        {"odd LIST before data, pad left out",
         WavBuilder().Fmt(1, 1, 48000, 16).Chunk("LIST", odd, false).Data(s).Build(), Facts(1, 1, 16, 1000, 65)},
        {"broadcast wave: bext, odd iXML, LIST after data",
         WavBuilder()
             .Chunk("bext", SampleBytes(602, 3))
             .Fmt(1, 1, 48000, 24)
             .Chunk("iXML", SampleBytes(77, 4))
             .Data(SampleBytes(999, 5))
             .Chunk("LIST", odd)
             .Build(),
         Facts(1, 1, 24, 999, 12 + 610 + 24 + 8 + 78 + 8)},
        {"unpadded odd iXML before data: the padded offset reads \"ata@\"",
         WavBuilder()
             .Fmt(1, 1, 48000, 24)
             .Chunk("iXML", SampleBytes(77, 12), false)
             .Data(SampleBytes(72000, 13))
             .Build(),
         Facts(1, 1, 24, 72000, 12 + 24 + 8 + 77 + 8)},
        {"RF64: the data size comes from ds64, and the chunk after the data is no audio",
         WavBuilder()
             .Ds64(0, 1000, 500)
             .Fmt(1, 1, 48000, 16)
             .DataWithSizeField(s, 0xFFFFFFFF)
             .Chunk("LIST", odd)
             .BuildRf64(),
         Facts(1, 1, 16, 1000, 12 + 36 + 24 + 8)},
        {"BW64 with a chunk sized by the ds64 table",
         WavBuilder()
             .Ds64(0, 1000, 500, {{"JUNK", 10}})
             .ChunkWithSizeField("JUNK", QByteArray(10, '\0'), 0xFFFFFFFF)
             .Fmt(1, 1, 48000, 16)
             .DataWithSizeField(s, 0xFFFFFFFF)
             .Chunk("LIST", odd)
             .BuildRf64("BW64"),
         Facts(1, 1, 16, 1000, 12 + 48 + 18 + 24 + 8)},
        {"RF64 whose data chunk states its own size",
         WavBuilder().Ds64(0, 0, 0).Fmt(1, 1, 48000, 16).Data(s).BuildRf64(), Facts(1, 1, 16, 1000, 12 + 36 + 24 + 8)},
        {"18-byte fmt", WavBuilder().Fmt(3, 1, 44100, 32, 18).Data(s).Build(), Facts(3, 3, 32, 1000, 46, 44100)},
        {"40-byte extensible fmt with fact",
         WavBuilder().Fmt(0xFFFE, 1, 96000, 24, 40, 1).Fact(333).Data(SampleBytes(999, 6)).Build(),
         Facts(0xFFFE, 1, 24, 999, 12 + 48 + 12 + 8, 96000)},
        {"extensible float", WavBuilder().Fmt(0xFFFE, 1, 48000, 32, 40, 3).Data(s).Build(),
         Facts(0xFFFE, 3, 32, 1000, 68)},
        {"odd data before fmt", WavBuilder().Data(SampleBytes(999, 7)).Fmt(1, 1, 8000, 8).Build(),
         Facts(1, 1, 8, 999, 20, 8000)},
        {"interrupted recording states more than it holds",
         WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField(s, 5000).Build(), Facts(1, 1, 16, 1000, 44)},
        {"streaming placeholder size", WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField(s, 0xFFFFFFFF).Build(),
         Facts(1, 1, 16, 1000, 44)},
        {"power lost before the data size was written: 0, with whole frames after it",
         WavBuilder().Fmt(1, 1, 48000, 24).DataWithSizeField(SampleBytes(10003, 9), 0).Build(),
         Recovered(Facts(1, 1, 24, 10002, 44))},
        {"an empty data chunk with a chunk after it is empty",
         WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField({}, 0).Chunk("LIST", s).Build(), Facts(1, 1, 16, 0, 44)},
        {"partial last frame dropped", WavBuilder().Fmt(1, 1, 48000, 24).Data(s).Build(), Facts(1, 1, 24, 999, 44)},
        {"fmt body shorter than 16 bytes is no format", WavBuilder().Chunk("fmt ", SampleBytes(14, 8)).Data(s).Build(),
         DataOnly(1000, 12 + 22 + 8)},
        {"chunk size beyond the end hides what follows",
         WavBuilder().Fmt(1, 1, 48000, 16).Build() + QByteArray("JUNK\xff\xff\xff\x7f", 8)
             + WavBuilder().Data(s).Build().mid(12),
         Facts(1, 1, 16, 0, 0)},
        {"text file named .wav", QByteArray("just some notes, not a recording\n"), WaveInfo{}},
        {"shorter than a header", QByteArray("RIFF\x10\0\0\0WA", 10), WaveInfo{}},
        {"empty file", QByteArray(), WaveInfo{}},
    };
}

class ReaderTest : public ::testing::Test {
protected:
    // Returns the path so that it can go straight into SetFileName. A name used before is
    // overwritten, so a test that needs several files at once must name them.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("source.wav"))
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    QTemporaryDir m_folder;
};

// Also requires that reading leaves the file closed and that not one of these inputs, however
// damaged, raises a message.
TEST_F(ReaderTest, ReadsTheFactsOfEachKindOfFile)
{
    MessageRecorder messages;
    for (const ReaderCase& c : ReaderCases()) {
        SCOPED_TRACE(c.name);
        // Each case writes to the same path, so it gets a new object: one that already had this
        // name could take the call for no change.
        CWaveFile file;
        file.SetFileName(Write(c.bytes));
        const WaveInfo& info = file.Info();
        EXPECT_EQ(info.formatTag, c.expected.formatTag);
        EXPECT_EQ(info.effectiveTag, c.expected.effectiveTag);
        EXPECT_EQ(info.channels, c.expected.channels);
        EXPECT_EQ(info.blockAlign, c.expected.blockAlign);
        EXPECT_EQ(info.bitsPerSample, c.expected.bitsPerSample);
        EXPECT_EQ(info.sampleRate, c.expected.sampleRate);
        EXPECT_EQ(info.byteRate, c.expected.byteRate);
        EXPECT_EQ(info.dataSize, c.expected.dataSize);
        EXPECT_EQ(info.dataOffset, c.expected.dataOffset);
        EXPECT_EQ(info.fileLength, std::uint64_t(c.bytes.size()));
        EXPECT_EQ(info.dataSizeMissing, c.expected.dataSizeMissing);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join(u'\n').toStdString();
}

// Checks the reason recorded in Info. Silence is part of the rule here: these problems are kept
// for the caller to ask about and are not reported as messages.
TEST_F(ReaderTest, SaysWhatKeepsAFileFromBeingASource)
{
    const QByteArray s = SampleBytes(1000, 1);
    // The bad files are mostly sound ones with one part changed: mid(4) drops "RIFF" so that other
    // letters can take its place, and replace(8, 4, ...) changes the form that follows the size.
    // The short ds64 has 16 bytes where a full one has 28, and counts as no ds64 at all.
    const struct {
        const char* name;
        QByteArray bytes;
        ReadProblem problem;
    } cases[] = {
        {"canonical", MonoWav(16, s), ReadProblem::None},
        {"a format but no data chunk", WavBuilder().Fmt(1, 1, 48000, 16).Chunk("LIST", s).Build(),
         ReadProblem::NoAudioData},
        {"data but no format", WavBuilder().Data(s).Build(), ReadProblem::NoFormat},
        {"RF64 without ds64", WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField(s, 0xFFFFFFFF).BuildRf64(),
         ReadProblem::Rf64WithoutDs64},
        {"RF64 with a ds64 too short for its sizes",
         WavBuilder()
             .Chunk("ds64", SampleBytes(16, 2))
             .Fmt(1, 1, 48000, 16)
             .DataWithSizeField(s, 0xFFFFFFFF)
             .BuildRf64(),
         ReadProblem::Rf64WithoutDs64},
        {"not a WAV file", QByteArray("just some notes"), ReadProblem::NotWave},
        {"a WAV body behind other first bytes", "XXXX" + MonoWav(16, s).mid(4), ReadProblem::NotWave},
        {"a RIFF file of another form", MonoWav(16, s).replace(8, 4, "AVI "), ReadProblem::NotWave},
        {"big-endian RIFX", "RIFX" + MonoWav(16, s).mid(4), ReadProblem::BigEndian},
        {"shorter than the form", QByteArray("RIFF\x10\0\0\0WA", 10), ReadProblem::NotWave},
    };
    MessageRecorder messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveFile file;
        file.SetFileName(Write(c.bytes));
        EXPECT_EQ(file.Info().problem, c.problem);
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Opening a pipe for reading normally blocks until a writer comes, so the reader must see what
// kind of file it is before it opens it.
TEST_F(ReaderTest, APipeIsNeverOpened)
{
    const QString pipe = m_folder.filePath(QStringLiteral("pipe R.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Should the reader wait for a writer, this one frees it after two seconds so the test fails, not hangs.
    std::promise<void> finished;
    // The thread refers to the local variable pipe, so it has to be joined before the test ends.
    // Between here and the join only EXPECT is used: an ASSERT could return early and destroy a
    // running thread, which ends the program.
    std::thread rescuer([&pipe, done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
            return;
        // With O_NONBLOCK this open fails at once if nobody has the pipe open for reading, so the
        // rescuer can't get stuck itself. If the reader is waiting, the open succeeds and lets it
        // go on.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    MessageRecorder messages;
    const auto start = std::chrono::steady_clock::now();
    CWaveFile file;
    file.SetFileName(pipe);
    // Wakes the rescuer as soon as SetFileName has returned, so a passing test doesn't wait the
    // two seconds.
    finished.set_value();
    // A reader that had to be rescued would have taken about two seconds, so the limit of one
    // second tells the two outcomes apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(file.Info().problem, ReadProblem::NotRegularFile);
    EXPECT_EQ(CheckSource(file.Info()), SourceFault::NotRegularFile);
    EXPECT_FALSE(file.IsOpen());
    rescuer.join();
}

// Cuts the file at every length, so the end falls once inside each header, pad byte and chunk
// body. The audio starts at 12 + 40 + 48 + 12 + 8 = 120; a cut at 200 leaves 80 bytes of it, of
// which at most 78 make whole 3-byte frames.
TEST_F(ReaderTest, TruncatedFilesNeverClaimBytesTheyDoNotHold)
{
    const QByteArray whole = WavBuilder()
                                 .Chunk("bext", SampleBytes(31, 9))
                                 .Fmt(0xFFFE, 1, 48000, 24, 40, 1)
                                 .Fact(100)
                                 .Data(SampleBytes(300, 10))
                                 .Chunk("LIST", SampleBytes(21, 11))
                                 .Build();
    CWaveFile file;
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        // One object reads all the cuts, so each gets a name of its own; with the same name the
        // reader could keep what it knew.
        file.SetFileName(Write(whole.left(length), QStringLiteral("cut%1.wav").arg(length)));
        const WaveInfo& info = file.Info();
        // Holds for cuts without audio too, where offset and size must add up to no more than the
        // length, even for length 0.
        EXPECT_LE(info.dataOffset + info.dataSize, std::uint64_t(length));
        // The frame size is 0 as long as no complete fmt chunk was read, and a remainder by 0 is
        // undefined.
        if (info.blockAlign > 0) {
            EXPECT_EQ(info.dataSize % info.blockAlign, 0u);
        }
    }
}

// The first file must be read properly, or the zeros after the second would prove nothing.
TEST_F(ReaderTest, AReusedObjectForgetsThePreviousFile)
{
    CWaveFile file;
    file.SetFileName(Write(MonoWav(16, SampleBytes(100, 1)), QStringLiteral("a.wav")));
    ASSERT_EQ(file.Info().channels, 1);
    file.SetFileName(Write(QByteArray("not a wave file at all"), QStringLiteral("b.wav")));
    EXPECT_EQ(file.Info().channels, 0);
    EXPECT_EQ(file.Info().dataSize, 0u);
    EXPECT_EQ(file.Info().sampleRate, 0u);
}

// Goes through the ways an open can fail, clearing the recorder between steps because each
// comparison covers the whole list of messages.
TEST_F(ReaderTest, OpenReportsEachFailure)
{
    MessageRecorder messages;
    CWaveFile nameless;
    EXPECT_FALSE(nameless.OpenSource());
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral("No file name.")});

    messages.messages.clear();
    CWaveFile missing;
    missing.SetFileName(m_folder.filePath(QStringLiteral("missing.wav")));
    // A missing file makes the call fail without any message, unlike the object that has no name.
    EXPECT_FALSE(missing.OpenSource());
    EXPECT_TRUE(messages.messages.isEmpty());

    const QString folderNamedWav = m_folder.filePath(QStringLiteral("folder.wav"));
    ASSERT_TRUE(QDir().mkdir(folderNamedWav));
    CWaveFile folder;
    // Here the message comes from SetFileName itself; OpenSource is not called.
    folder.SetFileName(folderNamedWav);
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("The file %1 could not be opened - not a regular file").arg(folderNamedWav)});

    // The system's reason, where only a user without the right to read meets it.
    if (::geteuid() != 0) {
        messages.messages.clear();
        const QString locked = Write(MonoWav(16, SampleBytes(10, 1)), QStringLiteral("locked.wav"));
        // Takes away the right to read and leaves only the right to write. This has to follow
        // Write, which creates the file with its content.
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        CWaveFile unreadable;
        unreadable.SetFileName(locked);
        // The reason is kept in Info as well as sent as a message, and DescribeSourceFault puts it
        // in words of its own.
        EXPECT_EQ(unreadable.Info().problem, ReadProblem::PermissionDenied);
        EXPECT_EQ(DescribeSourceFault(unreadable.Info()), QStringLiteral("cannot be read: permission denied"));
        EXPECT_EQ(messages.messages,
                  QStringList{QStringLiteral("The file %1 could not be opened - Permission denied").arg(locked)});
    } else {
        std::printf("the unreadable file's case is skipped: the tests run as root, who reads every file\n");
    }

    messages.messages.clear();
    CWaveFile twice;
    twice.SetFileName(Write(MonoWav(16, SampleBytes(10, 1))));
    EXPECT_TRUE(twice.OpenSource());
    // A second open without a close in between is refused and gives the only message of this step.
    EXPECT_FALSE(twice.OpenSource());
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral("File already open.")});
}

// Giving the same name again must not disturb a file in use, while a different name closes it,
// even if no such file exists.
TEST_F(ReaderTest, SettingTheSameNameKeepsTheFileOpen)
{
    const QString path = Write(MonoWav(16, SampleBytes(10, 1)));
    CSoundFile file;
    file.SetFileName(path);
    ASSERT_TRUE(file.OpenSource());
    file.SetFileName(path);
    EXPECT_TRUE(file.IsOpen());
    file.SetFileName(path + QStringLiteral(".other"));
    EXPECT_FALSE(file.IsOpen());
    // The change of name has already closed the file, so there is nothing left to close and the
    // call returns false.
    EXPECT_FALSE(file.CloseSource());
}

}  // namespace
