// Splitting a file of several channels into mono files: the samples of every layout, as sox
// reads each channel; the metadata each mono keeps; the way back by joining; what is refused,
// cancelled or taken meanwhile, leaving nothing behind.

#include "pairs/DropIntake.h"
#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "pairs/MemberName.h"
#include "pairs/PathText.h"
#include "run/ProcessingRun.h"
#include "run/Sizes.h"
#include "tests/common/IxmlTracks.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/ScriptedView.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "wave/Bext.h"
#include "wave/WaveFile.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

namespace {

// The samples of channel c of frames of channels samples of width bytes each.
QByteArray Channel(const QByteArray& frames, int c, int channels, int width)
{
    QByteArray samples;
    // Starts at the channel's first sample and steps a whole frame at a time. For channel 1 of
    // 16-bit stereo the offsets are 2, 6, 10 and so on. An incomplete sample at the end is left
    // out.
    for (qsizetype at = qsizetype(c) * width; at + width <= frames.size(); at += qsizetype(channels) * width)
        samples += frames.mid(at, width);
    return samples;
}

// 32-bit float samples as 64-bit ones of the same values.
QByteArray Widened(const QByteArray& floats)
{
    QByteArray doubles;
    for (qsizetype at = 0; at + 4 <= floats.size(); at += 4) {
        float value;
        // Copied rather than cast, because the bytes of an array need not be aligned for a float.
        // Every float has an exact double, so the widening loses nothing and the result can be
        // compared byte for byte.
        std::memcpy(&value, floats.constData() + at, 4);
        const double wide = value;
        doubles.append(reinterpret_cast<const char*>(&wide), 8);
    }
    return doubles;
}

// What our reader finds in a file, and its sample data.
struct Read {
    WaveInfo info;
    QByteArray data;
};

// The data is cut out of the raw file by the offset and size the parsed header gives, so neither
// the header, a pad byte nor chunks after the data get into a comparison. A wrong offset or size
// in a written file therefore shows up as different samples.
Read ReadWave(const QString& path)
{
    CWaveFile file;
    file.SetFileName(path);
    return {file.Info(), ReadBytes(path).mid(qsizetype(file.Info().dataOffset), qsizetype(file.Info().dataSize))};
}

// Every element's text of an iXML document by its path below the root ("FILE_SET/TOTAL_FILES").
QMap<QString, QStringList> IxmlValues(const QByteArray& ixml)
{
    QMap<QString, QStringList> values;
    // The chunk's closing zero, when its text is of odd size, is no part of the document.
    QByteArray text = ixml;
    while (text.endsWith('\0'))
        text.chop(1);
    QXmlStreamReader reader(text);
    // The names of the elements now open, root first. A start element pushes its name and an end
    // element pops it, so at any text the list is the path to it.
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
        } else if (reader.isEndElement()) {
            path.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace() && path.size() > 1) {
            // The root's name is dropped from the key, and text directly in the root is passed
            // over. Elements that repeat add to one list: four tracks give four values under
            // TRACK_LIST/TRACK/NAME, so comparing with a list of one also proves there is a single
            // track. An element without text leaves no entry.
            values[path.mid(1).join(u'/')] << reader.text().toString();
        }
    }
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one. A malformed document fails the test, yet what was read
    // before the error is still returned.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return values;
}

// Gives each test three folders: sources go to in, the results of a split to out, and what is made
// from those results to back. RunOn drives the real run with a scripted view in the user's place,
// so a test sets its answers and hooks on m_view first and reads the questions, notes and results
// from it afterwards.
class SplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"in", "out", "back"})
            ASSERT_TRUE(QDir(m_folder.path()).mkdir(QLatin1String(folder)));
    }

    QString In(const QString& name) const { return m_folder.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_folder.filePath(QStringLiteral("out/") + name); }
    QString Back(const QString& name) const { return m_folder.filePath(QStringLiteral("back/") + name); }

    // Each path named by itself, made rows of a new list and written into destination.
    RunReport RunOn(const QStringList& paths, const QString& destination, const OutputOptions& options = {})
    {
        // A new list for every run, so rows of an earlier run cannot take part. It stays in m_jobs
        // after the run, where tests read its rows or plan with them; the next RunOn replaces it,
        // so such checks must come before.
        m_jobs = std::make_unique<JobList>();
        m_jobs->QueueIntake(DropIntake{paths, {}, {}, {}});
        m_jobs->AddNewPaths();
        // Set on every run, so options do not leak from one run to the next. The choice about
        // existing outputs is not reset here: whatever a test gives m_run stays in force until it
        // is set again.
        m_run.SetOutputOptions(options);
        return m_run.Run(*m_jobs, destination, m_view);
    }

    // What the folder holds, hidden files too.
    static QStringList Listing(const QString& folder)
    {
        // Hidden files are listed so that a temporary file left behind fails the comparison. The
        // System filter also brings in links whose target is missing, which Files alone would
        // leave out.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<JobList> m_jobs;
    // Declared before m_view, which is built from it: members are initialised in the order of
    // their declaration.
    ProcessingRun m_run;
    ScriptedView m_view{m_run};
    MessageRecorder m_messages;
};

TEST_F(SplitTest, EveryLayoutSplitsAsSoxReadsEachChannelAndJoinsBackToTheSameFile)
{
    // A missing sox fails the test instead of skipping it, so the comparison with another reader
    // cannot drop out unnoticed.
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    // An odd number of frames makes some monos odd in size: 3001 bytes at 8 bits and 9003 at 24. A
    // RIFF chunk of odd size is followed by a pad byte, which must not be counted as sample data.
    constexpr int kFrames = 3001;
    // The last argument of FmtExtensible is the channel mask, and each set bit stands for one
    // mono, in order: 0x3F has six bits for six names, 0x107 has four. The names depend on the
    // whole layout, not on the bit alone: the pair 0x30 is Ls and Rs in 5.1 but Lsr and Rsr in
    // 7.1, where 0x600 takes Ls and Rs. A mask of 0 places no channel, so the monos are numbered
    // as tracks.
    const struct Case {
        const char* what;
        WavBuilder format;
        int channels;
        int width;  // bytes of one sample
        bool isFloat;
        QStringList monos;
        bool soxReads;  // sox takes the valid bits of an extensible header for the container's
    } cases[] = {
        {"16-bit stereo", WavBuilder().Fmt(1, 2, 48000, 16), 2, 2, false, {"S.L.wav", "S.R.wav"}, true},
        {"8-bit stereo", WavBuilder().Fmt(1, 2, 48000, 8), 2, 1, false, {"S.L.wav", "S.R.wav"}, true},
        {"24-bit 5.1",
         WavBuilder().FmtExtensible(1, 6, 48000, 24, 24, 0x3F),
         6,
         3,
         false,
         {"S.L.wav", "S.R.wav", "S.C.wav", "S.LFE.wav", "S.Ls.wav", "S.Rs.wav"},
         true},
        {"16-bit 7.1",
         WavBuilder().FmtExtensible(1, 8, 48000, 16, 16, 0x63F),
         8,
         2,
         false,
         {"S.L.wav", "S.R.wav", "S.C.wav", "S.LFE.wav", "S.Lsr.wav", "S.Rsr.wav", "S.Ls.wav", "S.Rs.wav"},
         true},
        {"24-bit 5.1 of side surrounds",
         WavBuilder().FmtExtensible(1, 6, 96000, 24, 24, 0x60F),
         6,
         3,
         false,
         {"S.L.wav", "S.R.wav", "S.C.wav", "S.LFE.wav", "S.Lss.wav", "S.Rss.wav"},
         true},
        {"float LCR",
         WavBuilder().FmtExtensible(3, 3, 48000, 32, 32, 0x7),
         3,
         4,
         true,
         {"S.L.wav", "S.R.wav", "S.C.wav"},
         true},
        {"32-bit quad",
         WavBuilder().FmtExtensible(1, 4, 44100, 32, 32, 0x33),
         4,
         4,
         false,
         {"S.L.wav", "S.R.wav", "S.Ls.wav", "S.Rs.wav"},
         true},
        {"16-bit LCRS",
         WavBuilder().FmtExtensible(1, 4, 48000, 16, 16, 0x107),
         4,
         2,
         false,
         {"S.L.wav", "S.R.wav", "S.C.wav", "S.S.wav"},
         true},
        {"64-bit float tracks",
         WavBuilder().FmtExtensible(3, 4, 48000, 64, 64, 0),
         4,
         8,
         true,
         {"S_1.wav", "S_2.wav", "S_3.wav", "S_4.wav"},
         true},
        {"20 bits in 24, tracks",
         WavBuilder().FmtExtensible(1, 3, 48000, 24, 20, 0),
         3,
         3,
         false,
         {"S_1.wav", "S_2.wav", "S_3.wav"},
         false},
        {"24 bits in 32, stereo",
         WavBuilder().FmtExtensible(1, 2, 48000, 32, 24, 3),
         2,
         4,
         false,
         {"S.L.wav", "S.R.wav"},
         false},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case gets folders of its own, so the S files of an earlier case are neither asked
        // about nor taken as members of this one's set.
        const QString name = QStringLiteral("case%1").arg(++number);
        for (const QString& folder : {In(name), Out(name), Back(name)})
            ASSERT_TRUE(QDir().mkpath(folder));
        const QString source = In(name + QStringLiteral("/S.wav"));
        // Float samples are numbers in [-1, 1), which sox passes as they are.
        const QByteArray frames =
            !test.isFloat     ? SampleBytes(qsizetype(kFrames) * test.channels * test.width, std::uint32_t(number))
            : test.width == 4 ? FloatSampleBytes(qsizetype(kFrames) * test.channels, std::uint32_t(number))
                              : Widened(FloatSampleBytes(qsizetype(kFrames) * test.channels, std::uint32_t(number)));
        ASSERT_TRUE(WriteBytes(source, WavBuilder(test.format).Data(frames).Build()));
        // Read back through the same reader as the results, so both sides of the later comparisons
        // are taken in the same way.
        const Read original = ReadWave(source);

        ASSERT_TRUE(RunOn({source}, Out(name)).AllWritten()) << m_view.said.join(u'\n').toStdString();
        // The case lists its monos in channel order, which the loop below needs, while Listing
        // sorts by name. A 5.1 set starts with L in the one and with C in the other.
        QStringList sorted = test.monos;
        sorted.sort();
        EXPECT_EQ(Listing(Out(name)), sorted);
        for (int c = 0; c < test.channels; ++c) {
            SCOPED_TRACE(test.monos.at(c).toStdString());
            const QString mono = Out(name + u'/' + test.monos.at(c));
            const Read written = ReadWave(mono);
            EXPECT_EQ(written.info.channels, 1);
            EXPECT_EQ(written.info.sampleRate, original.info.sampleRate);
            // The valid bits are compared, not the container's: 20 bits in 24 must not come out as
            // plain 24.
            EXPECT_EQ(ValidBitsOf(written.info), ValidBitsOf(original.info));
            // Byte for byte, as a split without conversion may only move samples and not change
            // them.
            EXPECT_EQ(written.data, Channel(frames, c, test.channels, test.width));
            const SndfileView sndfile = ReadWithSndfile(mono);
            EXPECT_TRUE(sndfile.opened);
            // A frame of a mono file is one sample, so the count must equal that of the source
            // whatever its number of channels was.
            EXPECT_EQ(sndfile.frames, kFrames);
            if (test.soxReads) {
                const QString remixed = m_folder.filePath(QStringLiteral("remix.wav"));
                // With -D sox adds no dither, so its output can be compared exactly. Its remix
                // counts channels from 1, hence c + 1. The result lies outside the in, out and
                // back folders and is overwritten for the next channel.
                ASSERT_EQ(QProcess::execute(sox, {QStringLiteral("-D"), source, remixed, QStringLiteral("remix"),
                                                  QString::number(c + 1)}),
                          0);
                EXPECT_EQ(ReadWave(remixed).data, written.data);
            }
        }

        // The monos join again into the file they came from.
        ASSERT_TRUE(RunOn({Out(name + u'/' + test.monos.front())}, Back(name)).AllWritten())
            << m_view.said.join(u'\n').toStdString();
        const Read joined = ReadWave(Back(name + QStringLiteral("/S.wav")));
        EXPECT_EQ(joined.data, original.data);
        EXPECT_EQ(joined.info.channels, original.info.channels);
        // The mask must come back from the names of the monos, or be absent again where the source
        // had none, so a layout survives the round trip and not just its samples.
        EXPECT_EQ(joined.info.channelMask, original.info.channelMask);
        EXPECT_EQ(ValidBitsOf(joined.info), ValidBitsOf(original.info));
        EXPECT_EQ(joined.info.effectiveTag, original.info.effectiveTag);
    }
}

// The opposite direction of the test above: monos are joined first, and the joined file must split
// into files with the same names, samples and start time as the sources.
TEST_F(SplitTest, JoinedFilesSplitBackIntoTheirSources)
{
    const struct Case {
        const char* what;
        QStringList members;
        std::uint16_t bits;
    } cases[] = {
        {"a pair", {"A.L.wav", "A.R.wav"}, 24},
        {"a 5.1 set", {"F.L.wav", "F.R.wav", "F.C.wav", "F.LFE.wav", "F.Ls.wav", "F.Rs.wav"}, 16},
        {"tracks with a gap", {"T01_1.wav", "T01_2.wav", "T01_4.wav"}, 24},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QString name = QStringLiteral("case%1/").arg(++number);
        for (const QString& folder : {In(name), Out(name), Back(name)})
            ASSERT_TRUE(QDir().mkpath(folder));
        QList<QByteArray> samples;
        for (const QString& member : test.members) {
            // 1000 samples for each member, which is 3000 bytes at 24 bits. The second argument
            // comes from the member's name, so members hold different data and swapped channels
            // would be noticed.
            samples << SampleBytes(1000 * (test.bits / 8), std::uint32_t(qHash(member)));
            // One take's tracks say they are one recording: one start. A track's iXML names its number.
            WavBuilder file;
            file.Chunk("bext", BextBody("", 4800, 1, {}, {})).Fmt(1, 1, 48000, test.bits).Data(samples.back());
            // Holds a value for numbered track names, so the pair and the 5.1 set get no iXML. For
            // the tracks the number matters: the third channel of the joined file is track 4, and
            // without that number carried along the split would have to call it T01_3.wav.
            if (const std::optional<MemberName> track = TrackMemberName(member, kNumberedTracks))
                file.Chunk("iXML", "<BWFXML><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT><TRACK><CHANNEL_INDEX>"
                                       + QByteArray::number(track->track)
                                       + "</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX></TRACK></TRACK_LIST>"
                                         "</BWFXML>");
            ASSERT_TRUE(WriteBytes(In(name + member), file.Build()));
        }
        ASSERT_TRUE(RunOn({In(name + test.members.front())}, Out(name)).AllWritten())
            << m_view.said.join(u'\n').toStdString();
        // The name of the joined file is taken from the folder rather than spelled out; the size
        // check makes sure there is exactly one to take.
        const QStringList joined = QDir(Out(name)).entryList(QDir::Files);
        ASSERT_EQ(joined.size(), 1);
        ASSERT_TRUE(RunOn({Out(name + joined.front())}, Back(name)).AllWritten())
            << m_view.said.join(u'\n').toStdString();
        for (qsizetype i = 0; i < test.members.size(); ++i) {
            SCOPED_TRACE(test.members.at(i).toStdString());
            EXPECT_EQ(ReadWave(Back(name + test.members.at(i))).data, samples.at(i));
            const std::optional<std::uint64_t> start =
                BextTimeReference(ReadWave(Back(name + test.members.at(i))).info.chunks.bext);
            // Compared as an optional, so a mono without a start time fails here just as one with
            // a wrong start does.
            EXPECT_EQ(start, std::optional<std::uint64_t>(4800));
        }
    }
}

TEST_F(SplitTest, EachMonoKeepsTheRecordingsMetadataAsItsOwnAndTheyJoinBackToIt)
{
    // 64 bytes in two differing halves, so a copy that keeps or repeats just one half would show.
    const QByteArray umid = QByteArray(32, '\x11') + QByteArray(32, '\x22');
    const QByteArray history = "A=PCM,F=48000,W=24,M=poly,T=Recorder7\r\n";
    // The channel indexes are 1, 2, 4 and 5 while the interleave indexes run from 1 to 4, so a
    // mix-up of the two becomes visible. The time reference inside the iXML is 0 and disagrees
    // with the bext chunk on purpose of the check below, which expects the value of bext.
    const QByteArray ixml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BWFXML><IXML_VERSION>2.10</IXML_VERSION><PROJECT>Film</PROJECT>"
        "<SCENE>12</SCENE><TAKE>3</TAKE><FILE_UID>SRC0123456789ABCDEF0123456789ABC</FILE_UID>"
        "<SPEED><TIMECODE_RATE>25/1</TIMECODE_RATE><AUDIO_BIT_DEPTH>24</AUDIO_BIT_DEPTH></SPEED>"
        "<FILE_SET><TOTAL_FILES>1</TOTAL_FILES><FAMILY_UID>FAMILY42</FAMILY_UID><FAMILY_NAME>12/3</FAMILY_NAME>"
        "<FILE_SET_INDEX>A</FILE_SET_INDEX></FILE_SET><TRACK_LIST><TRACK_COUNT>4</TRACK_COUNT>"
        "<TRACK><CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>MixL</NAME>"
        "<FUNCTION>L</FUNCTION></TRACK><TRACK><CHANNEL_INDEX>2</CHANNEL_INDEX><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX>"
        "<NAME>MixR</NAME><FUNCTION>R</FUNCTION></TRACK><TRACK><CHANNEL_INDEX>4</CHANNEL_INDEX>"
        "<INTERLEAVE_INDEX>3</INTERLEAVE_INDEX><NAME>Boom</NAME></TRACK><TRACK><CHANNEL_INDEX>5</CHANNEL_INDEX>"
        "<INTERLEAVE_INDEX>4</INTERLEAVE_INDEX><NAME>Lav</NAME></TRACK></TRACK_LIST>"
        "<HISTORY><ORIGINAL_FILENAME>T03.WAV</ORIGINAL_FILENAME></HISTORY>"
        "<BEXT><BWF_TIME_REFERENCE_LOW>0</BWF_TIME_REFERENCE_LOW></BEXT></BWFXML>";
    const QByteArray info = QByteArray("INFO") + "INAM" + LE32(6) + QByteArray("Title\0", 6);
    // One cue point at frame 480. A mono has as many frames as its source, so the position stays
    // right and the chunk can be kept as it is.
    const QByteArray cue = LE32(1) + LE32(1) + LE32(480) + QByteArray("data") + LE32(0) + LE32(0) + LE32(480);
    // 4 channels of 3 bytes for 2400 frames.
    const QByteArray frames = SampleBytes(4 * 3 * 2400, 7);
    const QString source = In(QStringLiteral("T03.WAV"));
    ASSERT_TRUE(WriteBytes(source, WavBuilder()
                                       .Chunk("bext", BextBody("sSCENE=12", 172800000, 2, umid, history))
                                       .FmtExtensible(1, 4, 48000, 24, 24, 0)
                                       .Chunk("iXML", ixml)
                                       .Chunk("LIST", info)
                                       .Chunk("cue ", cue)
                                       .Data(frames)
                                       .Build()));
    ASSERT_TRUE(RunOn({source}, Out(QString())).AllWritten()) << m_view.said.join(u'\n').toStdString();

    // The monos are numbered by channel index, not by place in the file: the third is T03_4 and
    // there is no T03_3. The upper case of the source's extension is kept.
    const QStringList monos{"T03_1.WAV", "T03_2.WAV", "T03_4.WAV", "T03_5.WAV"};
    const QStringList names{"MixL", "MixR", "Boom", "Lav"};
    const QStringList channels{"1", "2", "4", "5"};
    QStringList uids;
    std::uint64_t written = 0;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(monos.at(c).toStdString());
        const Read mono = ReadWave(Out(monos.at(c)));
        written += std::uint64_t(QFileInfo(Out(monos.at(c))).size());
        EXPECT_EQ(mono.data, Channel(frames, c, 4, 3));

        const std::optional<BextFields> bext = ReadBextFields(mono.info.chunks.bext);
        ASSERT_TRUE(bext.has_value());
        EXPECT_EQ(bext->description, QStringLiteral("sSCENE=12"));
        EXPECT_EQ(bext->timeReference, 172800000u);
        EXPECT_EQ(bext->umid, umid);
        // All five loudness values must read as not set in the mono.
        EXPECT_EQ(bext->loudness, QList<std::int16_t>(5, kLoudnessNotSet));
        // The source's history stays and one line is added after it. That line says mono, where
        // the recorder's own line says poly.
        EXPECT_EQ(bext->codingHistory, history + "A=PCM,F=48000,W=24,M=mono,T=Braidwell " BRAIDWELL_VERSION "\r\n");
        // libsndfile reads the same start.
        const std::optional<BroadcastView> broadcast = ReadBroadcastWithSndfile(Out(monos.at(c)));
        ASSERT_TRUE(broadcast.has_value());
        EXPECT_EQ(broadcast->timeReference, 172800000u);

        const QMap<QString, QStringList> values = IxmlValues(mono.info.chunks.ixml);
        EXPECT_EQ(values.value(QStringLiteral("TRACK_LIST/TRACK_COUNT")), QStringList{"1"});
        // A list of one name shows both that the right track was kept and that the other three
        // were removed.
        EXPECT_EQ(values.value(QStringLiteral("TRACK_LIST/TRACK/NAME")), QStringList{names.at(c)});
        EXPECT_EQ(values.value(QStringLiteral("TRACK_LIST/TRACK/CHANNEL_INDEX")), QStringList{channels.at(c)});
        // The channel keeps its number in the recording but is now the first and sole one in its
        // file, so the interleave index becomes 1 for all four.
        EXPECT_EQ(values.value(QStringLiteral("TRACK_LIST/TRACK/INTERLEAVE_INDEX")), QStringList{"1"});
        EXPECT_EQ(values.value(QStringLiteral("FILE_SET/TOTAL_FILES")), QStringList{"4"});
        // The source's index was A; the monos run from A to D, so members of one family can be
        // told apart.
        EXPECT_EQ(values.value(QStringLiteral("FILE_SET/FILE_SET_INDEX")), QStringList{QString(QChar(u'A' + c))});
        EXPECT_EQ(values.value(QStringLiteral("FILE_SET/FAMILY_UID")), QStringList{"FAMILY42"});
        EXPECT_EQ(values.value(QStringLiteral("FILE_SET/FAMILY_NAME")), QStringList{"12/3"});
        // The mono gives its own name here and names the source as its parent, together with the
        // source's FILE_UID.
        EXPECT_EQ(values.value(QStringLiteral("HISTORY/ORIGINAL_FILENAME")), QStringList{monos.at(c)});
        EXPECT_EQ(values.value(QStringLiteral("HISTORY/PARENT_FILENAME")), QStringList{"T03.WAV"});
        EXPECT_EQ(values.value(QStringLiteral("HISTORY/PARENT_UID")), QStringList{"SRC0123456789ABCDEF0123456789ABC"});
        // 172800000 is one hour at 48000 samples a second. It fits into 32 bits, so the low half
        // alone holds it.
        EXPECT_EQ(values.value(QStringLiteral("BEXT/BWF_TIME_REFERENCE_LOW")), QStringList{"172800000"});
        // A size of 1 rules out both a lost element and one written twice.
        for (const char* kept : {"PROJECT", "SCENE", "TAKE", "SPEED/TIMECODE_RATE", "SPEED/AUDIO_BIT_DEPTH"})
            EXPECT_EQ(values.value(QLatin1String(kept)).size(), 1) << kept;
        const QStringList uid = values.value(QStringLiteral("FILE_UID"));
        ASSERT_EQ(uid.size(), 1);
        EXPECT_EQ(uid.front().size(), 32);
        uids << uid.front();

        EXPECT_EQ(mono.info.chunks.info, info);
        EXPECT_EQ(mono.info.chunks.cue, cue);
    }
    // Every mono is a file of its own.
    uids << QStringLiteral("SRC0123456789ABCDEF0123456789ABC");
    // Four new identifiers and the source's make five distinct ones; a set drops duplicates, so a
    // mono that shared an identifier would lower the count.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 5);
    // The plan counted what was written.
    EXPECT_EQ(OutputSizeOf(m_jobs->Rows().front(), m_jobs->Cache(), {}), written);

    // Joined again: the recording's samples and metadata, as one file of its family.
    ASSERT_TRUE(RunOn({Out(monos.front())}, Back(QString())).AllWritten()) << m_view.said.join(u'\n').toStdString();
    const Read joined = ReadWave(Back(QStringLiteral("T03.WAV")));
    EXPECT_EQ(joined.data, frames);
    int count = 0;
    // The joined file must show the channel numbers 1, 2, 4 and 5 with their names, so the gap
    // survives both the split and the join.
    EXPECT_EQ(IxmlTrackNames(joined.info.chunks.ixml, &count), (QStringList{"1=MixL", "2=MixR", "4=Boom", "5=Lav"}));
    EXPECT_EQ(count, 4);
    const QMap<QString, QStringList> values = IxmlValues(joined.info.chunks.ixml);
    // TOTAL_FILES goes from 4 back to 1, while the family identifier stays the same all the way.
    EXPECT_EQ(values.value(QStringLiteral("FILE_SET/TOTAL_FILES")), QStringList{"1"});
    EXPECT_EQ(values.value(QStringLiteral("FILE_SET/FAMILY_UID")), QStringList{"FAMILY42"});
    EXPECT_EQ(values.value(QStringLiteral("SCENE")), QStringList{"12"});
    EXPECT_EQ(values.value(QStringLiteral("TAKE")), QStringList{"3"});
    EXPECT_EQ(BextTimeReference(joined.info.chunks.bext), std::optional<std::uint64_t>(172800000));
    EXPECT_EQ(joined.info.chunks.info, info);
    EXPECT_EQ(joined.info.chunks.cue, cue);
}

TEST_F(SplitTest, OptionsApplyAsToJoinsAndThePlanCountsEveryMono)
{
    const QByteArray ixml = "<BWFXML><PROJECT>P</PROJECT></BWFXML>";
    const QString source = In(QStringLiteral("Float.wav"));
    ASSERT_TRUE(WriteBytes(source, WavBuilder()
                                       .Chunk("bext", BextBody("", 48000, 1, {}, {}))
                                       .Fmt(3, 2, 48000, 32, 18)
                                       .Chunk("iXML", ixml)
                                       .Data(FloatSampleBytes(2 * 5000, 3))
                                       .Build()));
    // The float source is split with its metadata, then converted to 24-bit PCM with it, then
    // converted without it. Only the plain form has a header of 44 bytes, as the bext chunk is
    // then gone too.
    const struct Case {
        const char* what;
        OutputOptions options;
        std::uint16_t tag;
        std::uint16_t bits;
        bool headerOf44;
    } cases[] = {
        {"as it is", {}, kFormatFloat, 32, false},
        {"--to-pcm24", {HeaderStyle::KeepMetadata, true}, kFormatPcm, 24, false},
        {"--plain --to-pcm24", {HeaderStyle::Plain, true}, kFormatPcm, 24, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The monos of the case before have the same names and would otherwise raise an overwrite
        // question.
        for (const QString& name : Listing(Out(QString())))
            ASSERT_TRUE(QFile::remove(Out(name)));
        const RunReport report = RunOn({source}, Out(QString()), test.options);
        ASSERT_TRUE(report.AllWritten()) << m_view.said.join(u'\n').toStdString();
        std::uint64_t written = 0;
        for (const QString& name : {QStringLiteral("Float.L.wav"), QStringLiteral("Float.R.wav")}) {
            const Read mono = ReadWave(Out(name));
            EXPECT_EQ(mono.info.effectiveTag, test.tag);
            EXPECT_EQ(mono.info.bitsPerSample, test.bits);
            // Compares two truths, so a file that keeps its metadata must also not have its data
            // at offset 44.
            EXPECT_EQ(mono.info.dataOffset == 44, test.headerOf44);
            EXPECT_EQ(mono.info.chunks.bext.isEmpty(), test.headerOf44);
            written += std::uint64_t(QFileInfo(Out(name)).size());
        }
        // Planned into the empty back folder, so no existing file changes the plan. The sizes must
        // still agree, as they depend on the source and the options, not on the destination.
        const RunPlan plan =
            PlanRun(*m_jobs, Back(QString()), OutputGuard(*m_jobs), ExistingOutputs::Ask, test.options);
        EXPECT_EQ(plan.requiredBytes, written);
        // One file for each mono, and two more when the destination's state says names may be
        // claimed. Those two do not grow with the monos: a plan that writes a single mono is
        // expected to count the same two.
        EXPECT_EQ(plan.requiredFiles, 2u + (plan.state.mayClaimNames ? 2u : 0u));
    }
}

TEST_F(SplitTest, NoMonoIsWrittenUnlessEveryOneMayBe)
{
    const QString source = In(QStringLiteral("Mix.wav"));
    ASSERT_TRUE(WriteBytes(source, WavBuilder().Fmt(1, 2, 48000, 16).Data(SampleBytes(4000, 1)).Build()));
    const QByteArray theirs = MonoWav(16, SampleBytes(100, 9));

    // A file at one mono's name, kept: no mono is written.
    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Mix.R.wav")), theirs));
    m_view.overwriteAnswers = {OverwriteChoice::No};
    RunReport report = RunOn({source}, Out(QString()));
    EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Kept});
    // The question names the right mono because the left one does not exist yet. The answer No
    // then covers the whole row, so the left mono is not written either.
    EXPECT_EQ(m_view.questions, QStringList{Out(QStringLiteral("Mix.R.wav"))});
    EXPECT_EQ(Listing(Out(QString())), QStringList{"Mix.R.wav"});
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix.R.wav"))), theirs);

    // Replaced at the user's word: both are written.
    m_view.overwriteAnswers = {OverwriteChoice::Yes};
    report = RunOn({source}, Out(QString()));
    EXPECT_TRUE(report.AllWritten()) << m_view.said.join(u'\n').toStdString();
    // The right mono must now hold the source's second channel instead of the other file's
    // samples.
    EXPECT_EQ(ReadWave(Out(QStringLiteral("Mix.R.wav"))).data, Channel(SampleBytes(4000, 1), 1, 2, 2));

    // Its own earlier monos are asked about like any file, not refused as a take.
    m_view.questions.clear();
    m_view.overwriteAnswers = {OverwriteChoice::YesToAll};
    report = RunOn({source}, Out(QString()));
    EXPECT_TRUE(report.AllWritten()) << m_view.said.join(u'\n').toStdString();
    // Both monos exist now, but Yes To All answers for the second, so a single question about the
    // first is recorded.
    EXPECT_EQ(m_view.questions, QStringList{Out(QStringLiteral("Mix.L.wav"))});

    // A take of more members than its monos is someone's recording: refused whatever the answer.
    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Mix.C.wav")), theirs));
    m_view.overwriteAnswers = {OverwriteChoice::YesToAll};
    report = RunOn({source}, Out(QString()));
    EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Failed});
    EXPECT_EQ(m_view.status[0], QStringLiteral("Failed"));
    // The refusal names the left mono, a file the split would have overwritten, and not the extra
    // member that made the set larger.
    EXPECT_EQ(m_view.results[0].reason,
              RefusalMessage(Out(QStringLiteral("Mix.L.wav")), QStringLiteral("it is the left half of Mix")));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix.C.wav"))), theirs);
}

TEST_F(SplitTest, RowsSayWhatCannotBeSplit)
{
    ASSERT_TRUE(WriteBytes(In(QStringLiteral("Adpcm.wav")),
                           WavBuilder().Fmt(2, 2, 48000, 4, 20).Data(QByteArray(512, 1)).Build()));
    ASSERT_TRUE(WriteBytes(In(QStringLiteral("Poly.wav")),
                           WavBuilder().FmtExtensible(1, 3, 48000, 16, 16, 0).Data(SampleBytes(600, 2)).Build()));
    ASSERT_TRUE(WriteBytes(In(QStringLiteral("Solo.wav")), MonoWav(16, SampleBytes(600, 3))));
    JobList jobs;
    // Starts with every convention off, so that just the two set below are in force and numbered
    // tracks are not.
    ConventionChoice dotAndStems{};
    dotAndStems[kDotPair] = dotAndStems[kSurround] = true;
    jobs.SetConventions(dotAndStems);
    jobs.QueueIntake(DropIntake{
        {In(QStringLiteral("Adpcm.wav")), In(QStringLiteral("Poly.wav")), In(QStringLiteral("Solo.wav"))}, {}, {}, {}});
    jobs.AddNewPaths();
    // Files that cannot be split still get a row, so the reason can be shown to the user.
    ASSERT_EQ(jobs.Rows().size(), 3u);
    EXPECT_TRUE(jobs.Rows()[0].m_bSplit);
    // m_bSplit tells what kind of row it is, not whether it can run: this row is a split and
    // invalid at once.
    EXPECT_EQ(DescribeInvalidRow(jobs.Rows()[0]), QStringLiteral("the file is in compressed format 0x0002"));
    // Three tracks without a convention for tracks in force.
    EXPECT_TRUE(jobs.Rows()[1].m_bSplit);
    EXPECT_EQ(DescribeInvalidRow(jobs.Rows()[1]),
              QStringLiteral("no naming convention in force names its 3 channels as mono files that join again "
                             "(*.L/.R, *.C/.LFE/.Ls/.Rs)"));
    // A mono file is never split: it is a half, refused by its name.
    EXPECT_FALSE(jobs.Rows()[2].m_bSplit);
    // With tracks in force, the row is made again and splits.
    jobs.SetConventions(AllConventions());
    // Changing the conventions is enough to judge the rows afresh; AddNewPaths is not called
    // again.
    ASSERT_EQ(jobs.Rows().size(), 3u);
    EXPECT_TRUE(jobs.Rows()[1].m_bValid);
    EXPECT_EQ(jobs.Rows()[1].OutputNames(),
              (QStringList{QStringLiteral("Poly_1.wav"), QStringLiteral("Poly_2.wav"), QStringLiteral("Poly_3.wav")}));
}

TEST_F(SplitTest, AFolderGivesTakesToJoinNeverFilesToSplit)
{
    // Joined outputs whose names read as tracks, of one length: a folder of them is no take of monos.
    for (const char* name : {"Take_1.wav", "Take_2.wav"})
        ASSERT_TRUE(
            WriteBytes(In(QLatin1String(name)), WavBuilder().Fmt(1, 2, 48000, 16).Data(SampleBytes(800, 4)).Build()));
    JobList jobs;
    jobs.QueueIntake(CollectDroppedPaths({In(QString())}));
    jobs.AddNewPaths();
    // Without a row the loop below would pass without having checked anything.
    ASSERT_FALSE(jobs.Rows().empty());
    for (const PairEntry& row : jobs.Rows()) {
        EXPECT_FALSE(row.m_bSplit);
        EXPECT_FALSE(row.m_bValid);
    }
    // Named by itself, the same file splits.
    jobs.QueueIntake(DropIntake{{In(QStringLiteral("Take_1.wav"))}, {}, {}, {}});
    // Clear comes after the file is queued and before the queue is read. It removes the folder's
    // rows but leaves the queued intake, so the single row that follows is the named file's.
    jobs.Clear();
    jobs.AddNewPaths();
    ASSERT_EQ(jobs.Rows().size(), 1u);
    EXPECT_TRUE(jobs.Rows().front().m_bSplit);
}

TEST_F(SplitTest, CancelledOrOvertakenASplitLeavesNothing)
{
    // Three blocks of each channel: the write pumps three times.
    const QString source = In(QStringLiteral("Long.wav"));
    // Each mono gets 2 * 614400 + 1000 bytes: two full blocks and a short third. The hooks below
    // act on the second pump, in the middle of the write.
    const QByteArray frames = SampleBytes(2 * (2 * 614400 + 1000), 5);
    ASSERT_TRUE(WriteBytes(source, WavBuilder().Fmt(1, 2, 48000, 16).Data(frames).Build()));

    m_view.onPump = [&](ScriptedView& view) {
        // Cancelled when part of both monos has been written, so there is something to clean up.
        if (view.pumpsInItem == 2)
            view.CancelRun();
    };
    RunReport report = RunOn({source}, Out(QString()));
    EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Discarded});
    // The report gives the path of the source, as the row has several outputs and no single one
    // could stand for it.
    EXPECT_EQ(report.discardedSplit, source);
    // The listing includes hidden files, so a temporary file that stayed behind would fail this
    // too.
    EXPECT_EQ(Listing(Out(QString())), QStringList());

    // Another program takes the second mono's name while they are written: the first, already
    // named, goes again, and the other file stays.
    const QByteArray theirs = MonoWav(16, SampleBytes(100, 9));
    m_view.onPump = [&](ScriptedView& view) {
        // The name was free when the run began and is taken before the monos get their names, so a
        // check at the start alone would not notice it. The run must neither overwrite the file
        // nor keep the left mono by itself.
        if (view.pumpsInItem == 2)
            WriteBytes(Out(QStringLiteral("Long.R.wav")), theirs);
    };
    report = RunOn({source}, Out(QString()));
    EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Failed});
    EXPECT_EQ(Listing(Out(QString())), QStringList{"Long.R.wav"});
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Long.R.wav"))), theirs);
    EXPECT_TRUE(m_view.results[0].reason.contains(QStringLiteral("another file took the name")))
        << m_view.results[0].reason.toStdString();
}

// An earlier split's set that lost monos: keeping every existing file (--skip-existing, No To
// All) writes the missing ones beside those there, together, and the row says which is which.
TEST_F(SplitTest, KeepingEveryExistingFileWritesTheMissingMonosTogether)
{
    // Float written as 24-bit PCM: dithered, so a mono written alone must be seeded as in the whole split.
    const QString source = In(QStringLiteral("Poly.wav"));
    const QByteArray frames = FloatSampleBytes(3 * 5000, 6);
    ASSERT_TRUE(WriteBytes(
        source, WavBuilder()
                    .Fmt(3, 3, 48000, 32, 18)
                    .Chunk("iXML", "<BWFXML><FILE_SET><FILE_SET_INDEX>A</FILE_SET_INDEX></FILE_SET></BWFXML>")
                    .Data(frames)
                    .Build()));
    const OutputOptions toPcm24{HeaderStyle::KeepMetadata, true};
    const QStringList names{QStringLiteral("Poly_1.wav"), QStringLiteral("Poly_2.wav"), QStringLiteral("Poly_3.wav")};
    ASSERT_TRUE(RunOn({source}, Out(QString()), toPcm24).AllWritten()) << m_view.said.join(u'\n').toStdString();
    ASSERT_EQ(Listing(Out(QString())), names);
    // The samples of the complete split, kept as the reference for a mono that is later written
    // alone.
    QMap<QString, QByteArray> whole;
    for (const QString& name : names)
        whole[name] = ReadWave(Out(name)).data;

    // The same result is reached in two ways: with the choice made beforehand there is no
    // question, while No To All is asked about the first existing mono and then holds for the
    // others.
    const struct Case {
        const char* what;
        ExistingOutputs existing;
        std::deque<OverwriteChoice> answers;
        QStringList asked;
    } cases[] = {
        {"--skip-existing", ExistingOutputs::Keep, {}, {}},
        {"No To All", ExistingOutputs::Ask, {OverwriteChoice::NoToAll}, {Out(names[0])}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Just the middle mono goes missing. The run below writes it again, so the next case
        // starts from a complete set.
        ASSERT_TRUE(QFile::remove(Out(names[1])));
        const QByteArray first = ReadBytes(Out(names[0]));
        const QByteArray third = ReadBytes(Out(names[2]));
        m_run.SetExistingOutputs(c.existing);
        m_view.questions.clear();
        m_view.overwriteAnswers = c.answers;
        const RunReport report = RunOn({source}, Out(QString()), toPcm24);
        // The row counts as written although two of its three files were kept; the notes tell
        // which.
        EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Written});
        EXPECT_EQ(m_view.questions, c.asked);
        EXPECT_EQ(m_view.results[0].notes, (QStringList{QStringLiteral("kept the existing Poly_1.wav and Poly_3.wav"),
                                                        QStringLiteral("wrote Poly_2.wav")}));
        EXPECT_EQ(Listing(Out(QString())), names) << "the set complete, nothing hidden left";
        EXPECT_EQ(ReadBytes(Out(names[0])), first);
        EXPECT_EQ(ReadBytes(Out(names[2])), third);
        // Equal samples show that the dither of channel 2 does not depend on how many monos are
        // written with it. Seeding by the place among the written files would give this mono the
        // noise of Poly_1.
        EXPECT_EQ(ReadWave(Out(names[1])).data, whole[names[1]]) << "the mono the whole split wrote";
        // The index counts from the source's A by channel, so the second mono is B even when it is
        // the only one written.
        EXPECT_EQ(IxmlValues(ReadWave(Out(names[1])).info.chunks.ixml).value(QStringLiteral("FILE_SET/FILE_SET_INDEX")),
                  QStringList{QStringLiteral("B")});
    }

    // The plan counts only the mono written; with every mono there, nothing is written.
    ASSERT_TRUE(QFile::remove(Out(names[2])));
    // The list of the last run is planned again without running it, against the folder as it is
    // now, with Poly_3 missing.
    RunPlan plan = PlanRun(*m_jobs, Out(QString()), OutputGuard(*m_jobs), ExistingOutputs::Keep, toPcm24);
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].action, RowAction::Write);
    EXPECT_EQ(plan.rows[0].keptPaths, (QStringList{Out(names[0]), Out(names[1])}));
    // Poly_3 is not there to be measured, so Poly_1 stands in for it: both have the same number of
    // samples, the same metadata and names of equal length.
    EXPECT_EQ(plan.requiredBytes, std::uint64_t(QFileInfo(Out(names[0])).size()));
    EXPECT_EQ(plan.requiredFiles, 1u + (plan.state.mayClaimNames ? 2u : 0u));
    m_run.SetExistingOutputs(ExistingOutputs::Keep);
    EXPECT_TRUE(RunOn({source}, Out(QString()), toPcm24).AllWritten());
    plan = PlanRun(*m_jobs, Out(QString()), OutputGuard(*m_jobs), ExistingOutputs::Keep, toPcm24);
    // The run above completed the set, so the same row now has nothing left to write and changes
    // from Write to Keep.
    EXPECT_EQ(plan.rows[0].action, RowAction::Keep);
    const RunReport report = RunOn({source}, Out(QString()), toPcm24);
    EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Kept});
    m_run.SetExistingOutputs(ExistingOutputs::Ask);
}

// A file kept in a mono's place that is no mono of the source would leave the set incomplete:
// the row is refused, by the plan and the run alike, and nothing is written.
TEST_F(SplitTest, AFileKeptThatIsNoMonoOfTheSourceRefusesTheRow)
{
    const QString source = In(QStringLiteral("Poly.wav"));
    ASSERT_TRUE(WriteBytes(source, WavBuilder().Fmt(1, 3, 48000, 16).Data(SampleBytes(3 * 2 * 900, 5)).Build()));
    const QString second = Out(QStringLiteral("Poly_2.wav"));
    // Each case puts a different unsuitable file at the second mono's name. The source has 900
    // frames: a mono of 800 does not match it, and a link without a target has no samples at all,
    // although its name is taken.
    const struct Case {
        const char* what;
        std::function<bool()> put;
    } cases[] = {
        {"a mono of another length", [&] { return WriteBytes(second, MonoWav(16, SampleBytes(2 * 800, 9))); }},
        {"a link that leads nowhere", [&] { return QFile::link(In(QStringLiteral("gone.wav")), second); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the link of the case before; removing a link takes away the link itself and
        // not a target.
        for (const QString& name : Listing(Out(QString())))
            ASSERT_TRUE(QFile::remove(Out(name)));
        // A file of 900 frames at the first name is acceptable, so the refusal can come from the
        // second name alone.
        ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Poly_1.wav")), MonoWav(16, SampleBytes(2 * 900, 8))));
        ASSERT_TRUE(c.put());
        m_run.SetExistingOutputs(ExistingOutputs::Keep);
        const RunReport report = RunOn({source}, Out(QString()));
        m_run.SetExistingOutputs(ExistingOutputs::Ask);
        const QString reason = QStringLiteral(
            "the file there is no mono of Poly.wav at its rate and length; kept, it would leave the set incomplete");
        EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Failed});
        EXPECT_EQ(m_view.results[0].reason, RefusalMessage(second, reason));
        // Poly_3 is absent: the row is refused before the missing mono is written.
        EXPECT_EQ(Listing(Out(QString())), (QStringList{"Poly_1.wav", "Poly_2.wav"}));
        const RunPlan plan = PlanRun(*m_jobs, Out(QString()), OutputGuard(*m_jobs), ExistingOutputs::Keep, {});
        EXPECT_EQ(plan.rows[0].action, RowAction::Refused);
        // The plan points at the file that is in the way, not at the row's first output, and gives
        // the same reason as the run.
        EXPECT_EQ(plan.rows[0].outputPath, second);
        EXPECT_EQ(plan.rows[0].reason, reason);
    }
}

TEST_F(SplitTest, TheMissingMonosAreWrittenAllOrNone)
{
    // Three blocks of each channel: the write pumps three times.
    const QString source = In(QStringLiteral("Long.wav"));
    ASSERT_TRUE(
        WriteBytes(source, WavBuilder().Fmt(1, 3, 48000, 16).Data(SampleBytes(3 * (2 * 614400 + 1000), 7)).Build()));
    // As long as one channel of the source, so it passes as a mono of it. Its samples differ,
    // which shows that rate and length are compared and not the content.
    const QByteArray kept = MonoWav(16, SampleBytes(2 * 614400 + 1000, 8));
    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Long_1.wav")), kept));
    // Another program takes the third mono's name while the two missing are written: neither is left.
    const QByteArray theirs = MonoWav(16, SampleBytes(100, 9));
    m_view.onPump = [&](ScriptedView& view) {
        // Strikes in the middle of the write, when Long_3 has already been judged missing and is
        // being made together with Long_2.
        if (view.pumpsInItem == 2)
            WriteBytes(Out(QStringLiteral("Long_3.wav")), theirs);
    };
    m_run.SetExistingOutputs(ExistingOutputs::Keep);
    const RunReport report = RunOn({source}, Out(QString()));
    m_run.SetExistingOutputs(ExistingOutputs::Ask);
    EXPECT_EQ(report.outcomes, std::vector<ItemOutcome>{ItemOutcome::Failed});
    // The kept Long_1 must not soften the result: a row that failed to complete its set counts
    // neither as written nor as kept.
    EXPECT_FALSE(report.AllWrittenOrKept());
    // Long_2 is missing although nothing stood in its way, because it may not appear without
    // Long_3. The two files left are the one kept and the other program's, both unchanged.
    EXPECT_EQ(Listing(Out(QString())), (QStringList{"Long_1.wav", "Long_3.wav"}));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Long_1.wav"))), kept);
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Long_3.wav"))), theirs);
}

}  // namespace
