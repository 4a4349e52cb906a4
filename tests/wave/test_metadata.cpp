// What the output keeps of the recordings' metadata, held against independent readers:
// libsndfile's reading of "bext", ffprobe's, sox's samples, and the chunks walked by hand.

#include "run/Sizes.h"
#include "tests/common/IxmlTracks.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "wave/Bext.h"
#include "wave/InterleaveWriter.h"
#include "wave/LittleEndian.h"
#include "wave/WaveFile.h"

#include <QElapsedTimer>
#include <QMultiMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// Swallows the writer's progress calls. Write takes an observer, and these tests judge the
// finished file, so nothing needs to be shown.
class NoObserver : public WriteObserver {
public:
    void ShowBar() override {}
    void SetBarPercent(int) override {}
    void HideBar() override {}
};

// The chunks of a RIFF file in the order it holds them, each body without its pad byte.
QList<QPair<QByteArray, QByteArray>> ChunksOf(const QByteArray& file)
{
    QList<QPair<QByteArray, QByteArray>> chunks;
    // The first chunk starts at 12, after the four-byte file id, the 32-bit size and "WAVE". The
    // file id itself is not looked at, so RF64 files are walked the same way.
    qsizetype at = 12;
    // A chunk header of 8 bytes has to fit, the body need not. If the size field claims more than
    // the file holds, mid() returns what is left, at moves past the end and the walk stops there.
    while (at + 8 <= file.size()) {
        const auto size = qsizetype(ReadLE32(reinterpret_cast<const unsigned char*>(file.constData()) + at + 4));
        chunks.append({file.mid(at, 4), file.mid(at + 8, size)});
        // The pad byte after an odd-sized body is not counted in the size field. A body of 5 bytes
        // moves the position by 8 + 5 + 1 = 14; without the last term the next id would be read
        // one byte early.
        at += 8 + size + size % 2;
    }
    return chunks;
}

// The ids of those chunks, in their order.
QByteArrayList IdsOf(const QList<QPair<QByteArray, QByteArray>>& chunks)
{
    QByteArrayList ids;
    for (const auto& chunk : chunks)
        ids << chunk.first;
    return ids;
}

// Gives the first chunk with this id. A file with two "LIST" chunks therefore yields its tags
// here, and the tests fetch the second list by its place in the file. A missing chunk and an empty
// one both come back empty.
QByteArray BodyOf(const QList<QPair<QByteArray, QByteArray>>& chunks, const QByteArray& id)
{
    for (const auto& [chunkId, body] : chunks) {
        if (chunkId == id)
            return body;
    }
    return {};
}

QByteArray InfoList()
{
    // "Scene" and its closing zero make 6 bytes, which need no pad. "take" and its zero make 5, so
    // the last zero is a pad byte that the entry's size leaves out. The whole body is 32 bytes,
    // even, and so the chunk around it needs no pad of its own.
    return "INFO" + QByteArray("INAM") + LE32(6) + "Scene" + '\0' + "ICMT" + LE32(5) + "take" + '\0' + '\0';
}

// Two cue points, at frames 100 and 2500, and their labels.
QByteArray CueBody()
{
    QByteArray body = LE32(2);
    // A cue point takes 24 bytes: its id, its position, the id of the chunk it lies in, two
    // offsets that are zero here, and the frame within the samples. The position serves as the id
    // too, so the first point is number 100. The body comes to 4 + 2 * 24 = 52 bytes.
    for (const std::uint32_t position : {100u, 2500u})
        body += LE32(position) + LE32(position) + "data" + LE32(0) + LE32(0) + LE32(position);
    return body;
}

// The label belongs to the cue point whose id is 100 in CueBody, so the two have to change
// together. Its size of 9 is the 4-byte id, "Clap" and a closing zero; the second zero is the pad
// byte.
QByteArray AdtlList()
{
    return "adtl" + QByteArray("labl") + LE32(9) + LE32(100) + "Clap" + '\0' + '\0';
}

// Joins halves that a test has written to a temporary folder and leaves the result there as
// out.wav. GoogleTest builds a new fixture for each test, so folder, wave files and writer start
// afresh and no test sees another's output.
class MetadataTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // Writes the two halves to out.wav, replacing what an earlier call left there, so a test that
    // joins twice must read the first output before the second call. Afterwards m_left and m_right
    // describe the halves just joined, which the checks against OutputFileSize rely on. A small
    // largestRiffSize makes the output an RF64 file without gigabytes of samples.
    QString Join(const QString& left, const QString& right, HeaderStyle style = HeaderStyle::KeepMetadata,
                 std::uint64_t largestRiffSize = kLargestRiffSize)
    {
        m_left.SetFileName(left);
        m_right.SetFileName(right);
        // Set on every call, so a plain join does not leave its style behind for the next one.
        m_writer.m_options.headerStyle = style;
        NoObserver observer;
        const QString output = Path(QStringLiteral("out.wav"));
        // A failed write is reported but does not end the test here: GoogleTest's ASSERT macros
        // need a function that returns void.
        EXPECT_EQ(m_writer.Write(m_left, m_right, output, Replace::Yes, observer, largestRiffSize),
                  WriteResult::Written);
        return output;
    }

    // The halves' samples side by side as sox reads and joins them.
    QByteArray SoxMerged(const QString& left, const QString& right, const char* encoding, const char* bits)
    {
        const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
        QProcess process;
        // With -M sox puts the inputs' channels next to each other instead of one file after the
        // other. The encoding and bit depth stand after the inputs and so apply to the output,
        // which goes to standard output without a header and can be compared directly with the
        // body of a "data" chunk.
        process.start(sox, {QStringLiteral("-M"), left, right, QStringLiteral("-e"), QLatin1String(encoding),
                            QStringLiteral("-b"), QLatin1String(bits), QStringLiteral("-t"), QStringLiteral("raw"),
                            QStringLiteral("-")});
        // Also false when sox could not be started, so a missing program shows up here and not
        // just as a difference in samples.
        EXPECT_TRUE(process.waitForFinished(30000));
        return process.readAllStandardOutput();
    }

    // Declared first and so destroyed last: the wave files and the writer are gone before the
    // folder is deleted.
    QTemporaryDir m_folder;
    CWaveFile m_left;
    CWaveFile m_right;
    CInterleaveWriter m_writer;
};

// Joins pairs of "bext" bodies and checks the result at its byte offsets. The description comes
// from the first half with a usable body. A half that is empty or cut short still counts as one
// that lacks the UMID, so the other half's UMID is replaced by zeros in those cases.
TEST(JoinedBext, TakesOneHalfsFieldsAndKeepsOnlyAUmidBothShare)
{
    const QByteArray umidA(64, 'A');
    const QByteArray umidB(64, 'B');
    const QByteArray leftBext = BextBody("left", 1000, 1, umidA, "A=PCM,F=48000,W=24,M=mono,T=Rec\r\n");
    const QByteArray line = CodingHistoryLine(48000, 24, 2);
    // Spelled out once as literal text, because the other expectations in these tests call
    // CodingHistoryLine themselves and would follow it if its format changed.
    EXPECT_EQ(line, "A=PCM,F=48000,W=24,M=stereo,T=Braidwell " BRAIDWELL_VERSION "\r\n");
    const struct Case {
        const char* what;
        QByteArray left, right;
        QByteArray description, umid, history;
    } cases[] = {
        {"both, one UMID", leftBext, BextBody("right", 2000, 1, umidA, {}), "left", umidA,
         "A=PCM,F=48000,W=24,M=mono,T=Rec\r\n" + line},
        {"both, two UMIDs", leftBext, BextBody("right", 2000, 1, umidB, {}), "left", QByteArray(64, '\0'),
         "A=PCM,F=48000,W=24,M=mono,T=Rec\r\n" + line},
        {"the right alone, its history unclosed and padded",
         {},
         BextBody("right", 2000, 0, umidB, QByteArray("A=PCM,F=48000") + '\0' + '\0'),
         "right",
         QByteArray(64, '\0'),
         "A=PCM,F=48000\r\n" + line},
        {"a history padded with spaces and zeros",
         BextBody("left", 1000, 1, umidA, QByteArray("A=PCM,F=48000\r\n   ") + '\0'),
         {},
         "left",
         QByteArray(64, '\0'),
         "A=PCM,F=48000\r\n" + line},
        {"a left too short to be one", leftBext.left(600), BextBody("right", 2000, 2, umidB, {}), "right",
         QByteArray(64, '\0'), line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bext = JoinedBext({c.left, c.right}, line);
        // Must stop the case when it fails: the lines below read through a raw pointer at fixed
        // offsets, up to byte 421.
        ASSERT_GE(bext.size(), kBextFixedSize);
        // The description is the first field of the chunk, and just as many bytes as the expected
        // text are compared. This is enough to tell "left" from "right".
        EXPECT_EQ(bext.left(int(c.description.size())), c.description);
        const auto* p = reinterpret_cast<const unsigned char*>(bext.constData());
        EXPECT_EQ(ReadLE16(p + 346), 2) << "the version that has loudness fields";
        // The UMID follows the 16-bit version at 346 and takes 64 bytes, which puts the loudness
        // fields at 348 + 64 = 412.
        EXPECT_EQ(bext.mid(348, 64), c.umid);
        // Five 16-bit fields at 412, 414, 416, 418 and 420. 0x7FFF is the value that marks a
        // loudness field as not set; a zero would read as a measurement.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ReadLE16(p + 412 + 2 * i), 0x7FFF) << "loudness field " << i << " marked as not set";
        // The new line has to start on a line of its own. "A=PCM,F=48000" followed by two zeros
        // loses the zeros and gains CR LF before the line is added, while a history already closed
        // by CR LF gets no second one. With no history the new line stands alone.
        EXPECT_EQ(bext.mid(kBextFixedSize), c.history);
    }
    // With no sources there is no chunk at all, not one that holds just the coding history line.
    EXPECT_TRUE(JoinedBext({}, line).isEmpty());
}

// Halves as a field recorder lays them out: "bext" before "fmt ", an odd-sized iXML after
// the data, tags, cue points and their labels.
TEST_F(MetadataTest, KeepsTheLeftHalfsChunksAndItsTimeReference)
{
    const QByteArray umid(64, 'U');
    const QByteArray history = "A=PCM,F=48000,W=24,M=mono,T=Recorder7\r\n";
    const QByteArray ixml = "<?xml version=\"1.0\"?><BWFXML><SCENE>12</SCENE><TAKE>3</TAKE></BWFXML>";
    // The test depends on this length: it puts a pad byte after the iXML in the left half. If an
    // edit to the text made it even, the odd case would go untested without notice, so the test
    // stops here.
    ASSERT_EQ(ixml.size() % 2, 1);
    // 24-bit mono samples take 3 bytes a frame, so this is 3000 frames, the count libsndfile has
    // to find in the output.
    const QByteArray leftSamples = SampleBytes(3 * 3000, 1);
    const QByteArray rightSamples = SampleBytes(3 * 3000, 2);
    const QString left = Path(QStringLiteral("T L.wav"));
    const QString right = Path(QStringLiteral("T R.wav"));
    // The time reference counts samples since midnight: 48000 * 3600 * 10 = 1728000000 is ten
    // o'clock, which agrees with the origination time of 10:00:00 checked below.
    ASSERT_TRUE(WriteBytes(left, WavBuilder()
                                     .Chunk("bext", BextBody("Scene 12 take 3", 1728000000, 1, umid, history))
                                     .Fmt(1, 1, 48000, 24)
                                     .Data(leftSamples)
                                     .Chunk("iXML", ixml)
                                     .Chunk("LIST", InfoList())
                                     .Chunk("cue ", CueBody())
                                     .Chunk("LIST", AdtlList())
                                     .Build()));
    ASSERT_TRUE(WriteBytes(right, WavBuilder()
                                      .Chunk("bext", BextBody("Scene 12 take 3", 1728000000, 1, umid, history))
                                      .Fmt(1, 1, 48000, 24)
                                      .Data(rightSamples)
                                      .Chunk("iXML", "<BWFXML/>")
                                      .Build()));

    const QByteArray written = ReadBytes(Join(left, right));
    const auto chunks = ChunksOf(written);
    // The output has an order of its own, whatever the halves' order: "fmt " comes first although
    // the halves start with "bext", and what stood after the samples now stands before them.
    EXPECT_EQ(IdsOf(chunks), (QByteArrayList{"fmt ", "bext", "iXML", "LIST", "cue ", "LIST", "data"}));
    // The left half's text, with what identifies the file its own; its closing zero makes it
    // even: a pad byte is what some readers miss.
    const QByteArray joinedIxml = BodyOf(chunks, "iXML");
    // The source's text is unchanged up to the root's end tag, and the additions go in just before
    // that tag.
    EXPECT_TRUE(joinedIxml.startsWith(ixml.left(ixml.indexOf("</BWFXML>")) + "<FILE_UID>")) << joinedIxml.constData();
    EXPECT_TRUE(joinedIxml.contains("<HISTORY><ORIGINAL_FILENAME>out.wav</ORIGINAL_FILENAME></HISTORY>"));
    EXPECT_EQ(joinedIxml.size() % 2, 0);
    EXPECT_EQ(BodyOf(chunks, "LIST"), InfoList());
    // Taken by its place because BodyOf would return the tags, the first of the two lists.
    EXPECT_EQ(chunks.at(5).second, AdtlList());
    EXPECT_EQ(BodyOf(chunks, "cue "), CueBody());
    // Compared inside EXPECT_TRUE so that a failure does not print two blocks of 18000 bytes. The
    // same is done for the other sample comparisons.
    EXPECT_TRUE(BodyOf(chunks, "data") == InterleavedFrames(leftSamples, rightSamples, 3, 0));
    // What the run sums for the free space is what is written.
    EXPECT_EQ(std::uint64_t(written.size()), OutputFileSize({m_left.Info(), m_right.Info()}, ChannelLayout{},
                                                            OutputOptions{}, QStringLiteral("out.wav")));

    const std::optional<BroadcastView> bext = ReadBroadcastWithSndfile(Path(QStringLiteral("out.wav")));
    ASSERT_TRUE(bext.has_value());
    EXPECT_EQ(bext->description, "Scene 12 take 3");
    EXPECT_EQ(bext->originator, "Recorder7");
    EXPECT_EQ(bext->originatorReference, "REF-01");
    EXPECT_EQ(bext->date, "2026-12-16");
    EXPECT_EQ(bext->time, "10:00:00");
    EXPECT_EQ(bext->timeReference, 1728000000u);
    // The halves are version 1. The output is raised to version 2, the first with loudness fields,
    // and these are then marked as not set.
    EXPECT_EQ(bext->version, 2);
    // Kept because both halves carry the same UMID.
    EXPECT_EQ(bext->umid, umid);
    EXPECT_EQ(bext->loudness, (std::array<int, 5>{0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}));
    EXPECT_EQ(bext->codingHistory, history + CodingHistoryLine(48000, 24, 2));
    const SndfileView view = ReadWithSndfile(Path(QStringLiteral("out.wav")));
    EXPECT_EQ(view.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(view.frames, 3000);

    // Plain: the 44-byte header whatever the halves carry.
    const QByteArray plain = ReadBytes(Join(left, right, HeaderStyle::Plain));
    EXPECT_EQ(plain.size(), 44 + 2 * leftSamples.size());
    EXPECT_EQ(plain.mid(36, 4), "data");
    EXPECT_EQ(std::uint64_t(plain.size()),
              OutputFileSize({m_left.Info(), m_right.Info()}, ChannelLayout{}, OutputOptions{HeaderStyle::Plain},
                             QStringLiteral("out.wav")));
}

// Tags, cue points and their labels, and an XMP packet, each come from the first half that has
// them: here only the right has them.
TEST_F(MetadataTest, DescriptiveChunksOfTheRightHalfAloneAreKept)
{
    // 37 bytes, an odd size. The packet must come back without an added zero, and "data" is found
    // after it only if a pad byte was written: 8 + 37 + 1 = 46 bytes for the chunk.
    const QByteArray xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
    const QString left = Path(QStringLiteral("D L.wav"));
    const QString right = Path(QStringLiteral("D R.wav"));
    ASSERT_TRUE(WriteBytes(left, WavBuilder().Fmt(1, 1, 48000, 16).Data(SampleBytes(3000, 1)).Build()));
    ASSERT_TRUE(WriteBytes(right, WavBuilder()
                                      .Fmt(1, 1, 48000, 16)
                                      .Data(SampleBytes(3000, 2))
                                      .Chunk("LIST", InfoList())
                                      .Chunk("cue ", CueBody())
                                      .Chunk("LIST", AdtlList())
                                      .Chunk("_PMX", xmp)
                                      .Build()));
    const QByteArray written = ReadBytes(Join(left, right));
    const auto chunks = ChunksOf(written);
    // Neither half has a "bext" or an iXML, and the output gets neither.
    EXPECT_EQ(IdsOf(chunks), (QByteArrayList{"fmt ", "LIST", "cue ", "LIST", "_PMX", "data"}));
    EXPECT_EQ(BodyOf(chunks, "LIST"), InfoList());
    EXPECT_EQ(BodyOf(chunks, "cue "), CueBody());
    EXPECT_EQ(chunks.at(3).second, AdtlList());
    EXPECT_EQ(BodyOf(chunks, "_PMX"), xmp);
    EXPECT_EQ(std::uint64_t(written.size()), OutputFileSize({m_left.Info(), m_right.Info()}, ChannelLayout{},
                                                            OutputOptions{}, QStringLiteral("out.wav")));
    // 3000 bytes of 16-bit mono are 1500 frames in each half, and so in the output.
    EXPECT_EQ(ReadWithSndfile(Path(QStringLiteral("out.wav"))).frames, 1500);
}

// Halves written by ffmpeg's Broadcast WAV writer (extensible 24-bit, "bext", a LIST of tags).
TEST_F(MetadataTest, FfmpegBroadcastHalvesReadAsTheyWereByFfprobeAndSox)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // A missing program fails the test instead of skipping it, so the comparison with independent
    // readers cannot drop out unnoticed.
    ASSERT_FALSE(sox.isEmpty() || ffmpeg.isEmpty() || ffprobe.isEmpty()) << "the set-up script installs sox and ffmpeg";
    // The two tones differ in pitch, so swapped channels would not pass the sample comparison with
    // sox.
    for (const auto& [name, frequency] : {std::pair{"L", "440"}, std::pair{"R", "660"}}) {
        const QString tone = Path(QStringLiteral("tone %1.wav").arg(QLatin1String(name)));
        ASSERT_EQ(QProcess::execute(sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                                          QStringLiteral("-b"), QStringLiteral("24"), tone, QStringLiteral("synth"),
                                          QStringLiteral("0.5"), QStringLiteral("sine"), QLatin1String(frequency)}),
                  0);
        // The -write_bext option makes ffmpeg turn the metadata given here into a "bext" chunk.
        // The coding history is given without a line end.
        ASSERT_EQ(
            QProcess::execute(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                       QStringLiteral("-i"), tone, QStringLiteral("-c:a"), QStringLiteral("pcm_s24le"),
                                       QStringLiteral("-write_bext"), QStringLiteral("1"), QStringLiteral("-metadata"),
                                       QStringLiteral("time_reference=1728120000"), QStringLiteral("-metadata"),
                                       QStringLiteral("description=Scene 4 take 1"), QStringLiteral("-metadata"),
                                       QStringLiteral("coding_history=A=PCM,F=48000,W=24,M=mono,T=MixPre"),
                                       Path(QStringLiteral("Take %1.wav").arg(QLatin1String(name)))}),
            0);
    }
    const QString left = Path(QStringLiteral("Take L.wav"));
    const QString right = Path(QStringLiteral("Take R.wav"));
    const QString output = Join(left, right);

    QProcess probe;
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                          QStringLiteral("format_tags=time_reference,comment,coding_history:stream=channels"),
                          QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), output});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QByteArray said = probe.readAllStandardOutput();
    EXPECT_TRUE(said.contains("channels=2\n")) << said.constData();
    EXPECT_TRUE(said.contains("TAG:time_reference=1728120000\n")) << said.constData();
    EXPECT_TRUE(said.contains("TAG:comment=Scene 4 take 1\n")) << said.constData();
    EXPECT_TRUE(said.contains("A=PCM,F=48000,W=24,M=stereo,T=Braidwell")) << said.constData();

    const std::optional<BroadcastView> bext = ReadBroadcastWithSndfile(output);
    ASSERT_TRUE(bext.has_value());
    EXPECT_EQ(bext->timeReference, 1728120000u);
    // The CR LF before the new line was not in the text given to ffmpeg: joining closes the half's
    // last line first.
    EXPECT_EQ(bext->codingHistory, "A=PCM,F=48000,W=24,M=mono,T=MixPre\r\n" + CodingHistoryLine(48000, 24, 2));
    const QByteArray written = ReadBytes(output);
    EXPECT_TRUE(BodyOf(ChunksOf(written), "data") == SoxMerged(left, right, "signed-integer", "24"));
    // The tags ffmpeg wrote begin with its ISFT entry, and the list is carried over from the half.
    EXPECT_TRUE(BodyOf(ChunksOf(written), "LIST").startsWith("INFOISFT"));
}

// Forces an RF64 output by lowering the size limit, then checks that the 64-bit sizes in "ds64"
// are right and that the metadata is laid out as in a RIFF file.
TEST_F(MetadataTest, Rf64OutputsCarryTheSameChunks)
{
    // 5000 frames of 2 bytes. The joined samples take 20000 bytes, well past the limit of 1000
    // passed to Join.
    const QByteArray samples = SampleBytes(2 * 5000, 3);
    const QString left = Path(QStringLiteral("B L.wav"));
    const QString right = Path(QStringLiteral("B R.wav"));
    const QByteArray bext = BextBody("long take", 480000, 2, QByteArray(64, 'U'), {});
    ASSERT_TRUE(WriteBytes(left, WavBuilder().Chunk("bext", bext).Fmt(1, 1, 48000, 16).Data(samples).Build()));
    ASSERT_TRUE(WriteBytes(right, WavBuilder().Fmt(1, 1, 48000, 16).Data(samples).Build()));
    // A small limit stands in for 4 GiB.
    const QByteArray written = ReadBytes(Join(left, right, HeaderStyle::KeepMetadata, 1000));
    const auto chunks = ChunksOf(written);
    ASSERT_EQ(written.left(4), "RF64");
    // Guards the fixed places read below, since at() with an index past the end would abort the
    // whole test program.
    ASSERT_GE(chunks.size(), 4);
    EXPECT_EQ(chunks.at(0).first, "ds64");
    const auto* ds64 = reinterpret_cast<const unsigned char*>(chunks.at(0).second.constData());
    // "ds64" starts with three 64-bit numbers: the RIFF size, which leaves out the first 8 bytes
    // of the file, then the size of the samples, 20000, then the number of frames, 5000.
    EXPECT_EQ(ReadLE64(ds64), std::uint64_t(written.size() - 8));
    EXPECT_EQ(ReadLE64(ds64 + 8), std::uint64_t(2 * samples.size()));
    EXPECT_EQ(ReadLE64(ds64 + 16), 5000u);
    EXPECT_EQ(chunks.at(1).first, "fmt ");
    EXPECT_EQ(chunks.at(2).first, "bext");
    // Counted back from the end of the file, where the samples lie last: 20000 bytes of samples
    // and 8 of chunk header. In RF64 the real size stands in "ds64", so the chunk's own size field
    // is not relied on here.
    const qsizetype dataAt = written.size() - 2 * samples.size() - 8;
    EXPECT_EQ(written.mid(dataAt, 4), "data");
    const SndfileView view = ReadWithSndfile(Path(QStringLiteral("out.wav")));
    EXPECT_EQ(view.format, SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
    EXPECT_TRUE(view.data == InterleavedFrames(samples, samples, 2, 0));
    const std::optional<BroadcastView> read = ReadBroadcastWithSndfile(Path(QStringLiteral("out.wav")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->timeReference, 480000u);
}

// Float outputs carry the header every reader expects of a format other than PCM.
TEST_F(MetadataTest, FloatOutputsReadWithoutWarnings)
{
    const QString sndfileInfo = QStandardPaths::findExecutable(QStringLiteral("sndfile-info"));
    ASSERT_FALSE(sndfileInfo.isEmpty()) << "the set-up script installs sndfile-programs";
    const QString left = Path(QStringLiteral("F L.wav"));
    const QString right = Path(QStringLiteral("F R.wav"));
    // The last argument, 3, is the WAVE format code for IEEE float samples.
    ASSERT_TRUE(WriteBytes(left, MonoWav(32, FloatSampleBytes(4000, 1), 48000, 3)));
    ASSERT_TRUE(WriteBytes(right, MonoWav(32, FloatSampleBytes(4000, 2), 48000, 3)));
    const QString output = Join(left, right);
    QProcess info;
    info.start(sndfileInfo, {output});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QByteArray said = info.readAllStandardOutput();
    // A "fact" chunk with a body of 4 bytes, the frame count that WAVE expects for formats other
    // than PCM.
    EXPECT_TRUE(said.contains("fact : 4")) << said.constData();
    EXPECT_FALSE(said.contains("****")) << said.constData();
    const QByteArray data = BodyOf(ChunksOf(ReadBytes(output)), "data");
    EXPECT_TRUE(data == InterleavedFrames(FloatSampleBytes(4000, 1), FloatSampleBytes(4000, 2), 4, 0));
    // The samples are held against two joins made independently of the writer, the test's own and
    // sox's, so an error in one helper does not hide an error in the output.
    EXPECT_TRUE(data == SoxMerged(left, right, "floating-point", "32"));
}

// Reads halves whose metadata chunk cannot be carried over. The file must stay readable, nothing
// of the chunk may be kept, and the chunk is listed with its id, its size and the reason. For the
// one cut short that size is the 4000 its header claims, not the 8 bytes present.
TEST_F(MetadataTest, ChunksThatCannotBeKeptAreNamed)
{
    const QByteArray samples = SampleBytes(200, 4);
    const struct Case {
        const char* what;
        QByteArray file;
        SkippedChunk skipped;
    } cases[] = {
        {"an iXML cut short by the end of the file",
         WavBuilder().Fmt(1, 1, 48000, 16).Data(samples).ChunkWithSizeField("iXML", "<BWFXML>", 4000).Build(),
         {"iXML", 4000, SkippedChunk::Reason::Truncated}},
        {"a bext shorter than its fixed fields",
         WavBuilder().Chunk("bext", QByteArray(100, 'b')).Fmt(1, 1, 48000, 16).Data(samples).Build(),
         {"bext", 100, SkippedChunk::Reason::TooShort}},
        {"an iXML past the largest kept",
         WavBuilder()
             .Fmt(1, 1, 48000, 16)
             .Data(samples)
             .Chunk("iXML", QByteArray(qsizetype(kLargestKeptChunk) + 2, ' '))
             .Build(),
         {"iXML", kLargestKeptChunk + 2, SkippedChunk::Reason::TooLarge}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QStringLiteral("S L.wav"));
        ASSERT_TRUE(WriteBytes(path, c.file));
        // The cases write over the same path, so setting a name that is already set has to read
        // the file again.
        m_left.SetFileName(path);
        EXPECT_EQ(m_left.Info().problem, ReadProblem::None);
        EXPECT_TRUE(m_left.Info().chunks.IsEmpty());
        // Has to stop the case on failure, because front() on an empty list is not allowed.
        ASSERT_EQ(m_left.Info().chunks.skipped.size(), 1);
        EXPECT_TRUE(m_left.Info().chunks.skipped.front() == c.skipped);
    }
}

// Samples that fill fewer bits than their bytes: the output's extensible header says how many,
// as sndfile-info reads it, with the front-left and front-right mask.
TEST_F(MetadataTest, ValidBitsAreStatedAsTheHalvesStateThem)
{
    const QString sndfileInfo = QStandardPaths::findExecutable(QStringLiteral("sndfile-info"));
    ASSERT_FALSE(sndfileInfo.isEmpty()) << "the set-up script installs sndfile-programs";
    const struct Case {
        const char* what;
        QByteArray half;
        const char* validBits;
        int sndfileFormat;
    } cases[] = {
        {"20 bits in 3 bytes", WavBuilder().Fmt(1, 1, 48000, 20).Data(SampleBytes(300, 1)).Build(), "20",
         SF_FORMAT_WAVEX | SF_FORMAT_PCM_24},
        {"24 bits in 4, extensible",
         WavBuilder().Fmt(0xFFFE, 1, 48000, 32, 40, 1, 24).Data(SampleBytes(400, 2)).Build(), "24",
         SF_FORMAT_WAVEX | SF_FORMAT_PCM_32},
    };
    // Both halves of a case are the same bytes, as the header is what matters here. The container
    // size and the valid bits are checked apart: 20 valid bits still read as PCM_24 in libsndfile,
    // and sndfile-info gives the 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBytes(Path(QStringLiteral("V L.wav")), c.half));
        ASSERT_TRUE(WriteBytes(Path(QStringLiteral("V R.wav")), c.half));
        const QString output = Join(Path(QStringLiteral("V L.wav")), Path(QStringLiteral("V R.wav")));
        QProcess info;
        info.start(sndfileInfo, {output});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QByteArray said = info.readAllStandardOutput();
        EXPECT_TRUE(said.contains(QByteArray("Valid Bits    : ") + c.validBits + '\n')) << said.constData();
        // Front left is bit 0x1 and front right is bit 0x2, together 0x3.
        EXPECT_TRUE(said.contains("Channel Mask  : 0x3 ")) << said.constData();
        EXPECT_FALSE(said.contains("****")) << said.constData();
        const SndfileView view = ReadWithSndfile(output);
        EXPECT_EQ(view.format, c.sndfileFormat);
        EXPECT_EQ(view.channels, 2);
        const std::optional<BroadcastView> none = ReadBroadcastWithSndfile(output);
        EXPECT_FALSE(none.has_value()) << "no bext is made up for halves without one";
    }
}

// Halves whose iXML each lists its track: the stereo file's lists both, read back as XML, and
// the rest of the left half's text stays.
TEST_F(MetadataTest, TheIxmlOfTheStereoFileNamesBothChannels)
{
    // Both halves number their track 1, as separate mono files do. The stereo file must still tell
    // them apart, so the right half's track is expected as channel 2.
    const auto ixml = [](const char* name) {
        return QByteArray(
                   "<BWFXML><SCENE>7</SCENE><TAKE>1</TAKE><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT><TRACK>"
                   "<CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>")
               + name + "</NAME></TRACK></TRACK_LIST></BWFXML>";
    };
    const QString left = Path(QStringLiteral("I L.wav"));
    const QString right = Path(QStringLiteral("I R.wav"));
    ASSERT_TRUE(WriteBytes(
        left, WavBuilder().Fmt(1, 1, 48000, 16).Data(SampleBytes(200, 1)).Chunk("iXML", ixml("Boom")).Build()));
    ASSERT_TRUE(WriteBytes(
        right, WavBuilder().Fmt(1, 1, 48000, 16).Data(SampleBytes(200, 2)).Chunk("iXML", ixml("Lav")).Build()));
    const QByteArray written = ReadBytes(Join(left, right));
    QByteArray text = BodyOf(ChunksOf(written), "iXML");
    // An iXML of odd length is closed with a zero to make it even, and a zero is not a legal
    // character in XML, so it has to go before the text is parsed.
    while (text.endsWith('\0'))
        text.chop(1);
    int count = 0;
    EXPECT_EQ(IxmlTrackNames(text, &count), (QStringList{QStringLiteral("1=Boom"), QStringLiteral("2=Lav")}));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(text.startsWith("<BWFXML><SCENE>7</SCENE><TAKE>1</TAKE><TRACK_LIST>"));
    // Each output has an identifier of its own.
    const QByteArray again = ReadBytes(Join(left, right));
    // The identifier has a fixed length, so two outputs from the same halves differ in content but
    // not in size. This is what lets OutputFileSize give the exact size before an identifier has
    // been made.
    EXPECT_EQ(again.size(), written.size());
    EXPECT_NE(BodyOf(ChunksOf(again), "iXML"), BodyOf(ChunksOf(written), "iXML"));
    EXPECT_EQ(std::uint64_t(written.size()), OutputFileSize({m_left.Info(), m_right.Info()}, ChannelLayout{},
                                                            OutputOptions{}, QStringLiteral("out.wav")));
}

// An iXML of 200,000 levels (1.4 MB): read to its end, each level would cost as much as all
// above it.
TEST_F(MetadataTest, AnIxmlNestedDeeperThanRecordersWriteIsCarriedAsItStandsAndNamed)
{
    const QByteArray deep = "<BWFXML><SCENE>4</SCENE><NOTE>" + QByteArray("<A>").repeated(200000)
                            + QByteArray("</A>").repeated(200000) + "</NOTE></BWFXML>";
    ASSERT_EQ(deep.size() % 2, 0) << "no pad byte to tell from the text";
    const QString left = Path(QStringLiteral("D L.wav"));
    const QString right = Path(QStringLiteral("D R.wav"));
    ASSERT_TRUE(
        WriteBytes(left, WavBuilder().Fmt(1, 1, 48000, 16).Data(SampleBytes(200, 1)).Chunk("iXML", deep).Build()));
    ASSERT_TRUE(WriteBytes(right, WavBuilder().Fmt(1, 1, 48000, 16).Data(SampleBytes(200, 2)).Build()));
    QElapsedTimer timer;
    // The time covers reading the halves, writing the output and reading it back, so a slow pass
    // over the nested text in any of these steps would show.
    timer.start();
    const QByteArray written = ReadBytes(Join(left, right));
    EXPECT_LT(timer.elapsed(), 3000) << "milliseconds";
    // Nothing is added to a text that is not read: it gets no FILE_UID and no HISTORY, unlike the
    // iXML in the tests above.
    EXPECT_EQ(BodyOf(ChunksOf(written), "iXML"), deep) << "byte for byte";
    EXPECT_EQ(m_left.Info().chunks.ixmlExcess, IxmlExcess::TooDeep);
    // The whole sentence is compared, with the 64 written out, so a change to the depth limit or
    // to the wording has to be made here too.
    EXPECT_EQ(DescribeReadNotes(m_left.Info()),
              QStringList{QStringLiteral("its iXML chunk is nested more than 64 levels deep: nothing in it is read, "
                                         "and an output that keeps it keeps it as it stands")});
    // A half without an iXML has no excess and no notes: the finding belongs to the left half
    // alone.
    EXPECT_EQ(m_right.Info().chunks.ixmlExcess, IxmlExcess::None);
    EXPECT_TRUE(DescribeReadNotes(m_right.Info()).isEmpty());
}

// Halves that libsndfile wrote with its own "bext".
TEST_F(MetadataTest, LibsndfileBroadcastHalvesKeepTheirTimeReference)
{
    const QByteArray samples = SampleBytes(3 * 1000, 4);
    const QString left = Path(QStringLiteral("S L.wav"));
    const QString right = Path(QStringLiteral("S R.wav"));
    // The time reference of 86400000 samples at 48000 a second is 1800 seconds, half an hour after
    // midnight.
    for (const QString& path : {left, right})
        ASSERT_TRUE(WriteBroadcastWithSndfile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, samples, "Take 9",
                                              86400000, "A=PCM,F=48000,W=24,M=mono,T=libsndfile\r\n"));
    // libsndfile adds a line of its own to the half's history.
    const std::optional<BroadcastView> half = ReadBroadcastWithSndfile(left);
    ASSERT_TRUE(half.has_value());
    const QString output = Join(left, right);
    const std::optional<BroadcastView> bext = ReadBroadcastWithSndfile(output);
    ASSERT_TRUE(bext.has_value());
    EXPECT_EQ(bext->description, "Take 9");
    EXPECT_EQ(bext->timeReference, 86400000u);
    EXPECT_TRUE(half->codingHistory.startsWith("A=PCM,F=48000,W=24,M=mono,T=libsndfile\r\n"));
    // Compared with the history read back from the half, not with a literal, because of the line
    // libsndfile adds. The whole of it must be kept, with the new line after it.
    EXPECT_EQ(bext->codingHistory, half->codingHistory + CodingHistoryLine(48000, 24, 2));
    EXPECT_TRUE(BodyOf(ChunksOf(ReadBytes(output)), "data") == SoxMerged(left, right, "signed-integer", "24"));
}

}  // namespace
