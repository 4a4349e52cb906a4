#include "tests/common/IxmlTracks.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"
#include "wave/Bext.h"
#include "wave/Ixml.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A stereo output named Take.wav, without a "bext".
IxmlOutput Output(QStringList names = {}, QList<int> trackNumbers = {})
{
    return {std::move(names), std::move(trackNumbers), {}, 24, QStringLiteral("Take.wav"), QByteArray(32, 'F')};
}

// A mono half's iXML as a recorder writes it: the take, the speed, and its one track.
QByteArray HalfIxml(const char* name, const char* channel, const char* extra = "")
{
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BWFXML>\n  <IXML_VERSION>2.10</IXML_VERSION>\n"
               "  <SCENE>12A</SCENE>\n  <TAKE>3</TAKE>\n  <SPEED><TIMECODE_RATE>25/1</TIMECODE_RATE>"
               "<TIMECODE_FLAG>NDF</TIMECODE_FLAG></SPEED>\n  <TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT>"
               "<TRACK><CHANNEL_INDEX>")
           + channel + "</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>" + name
           + "</NAME><FUNCTION>MONO</FUNCTION></TRACK></TRACK_LIST>\n" + extra + "  <NOTE>kept</NOTE>\n</BWFXML>\n";
}

TEST(JoinedIxml, NamesBothChannelsInTheLeftHalfsText)
{
    const QByteArray left = HalfIxml("Boom", "1");
    const QByteArray right = HalfIxml("Lav &amp; Co", "2");
    const struct Case {
        const char* what;
        QByteArray left, right;
        QStringList names;
    } cases[] = {
        {"both lists", left, right, {QStringLiteral("1=Boom"), QStringLiteral("2=Lav & Co")}},
        {"the right alone", {}, right, {QStringLiteral("2=Lav & Co")}},
        {"padded with zeros",
         left + QByteArray(7, '\0'),
         right,
         {QStringLiteral("1=Boom"), QStringLiteral("2=Lav & Co")}},
        {"a byte-order mark", "\xEF\xBB\xBF" + left, right, {QStringLiteral("1=Boom"), QStringLiteral("2=Lav & Co")}},
        // A list of several tracks says nothing of which is this file's.
        {"a right listing four tracks",
         left,
         HalfIxml("Lav", "2", "")
             .replace("<TRACK_COUNT>1", "<TRACK_COUNT>2")
             .replace("</TRACK_LIST>", "<TRACK><NAME>Other</NAME></TRACK></TRACK_LIST>"),
         {QStringLiteral("1=Boom")}},
        {"a left without a list",
         "<BWFXML><SCENE>12A</SCENE><NOTE>kept</NOTE></BWFXML>",
         right,
         {QStringLiteral("2=Lav & Co")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray joined = JoinedIxml({c.left, c.right}, Output());
        EXPECT_EQ(joined.startsWith("\xEF\xBB\xBF"), c.left.startsWith("\xEF\xBB\xBF")) << "the mark is kept";
        int count = 0;
        EXPECT_EQ(IxmlTrackNames(joined, &count), c.names);
        EXPECT_EQ(count, 2);
        EXPECT_TRUE(joined.contains("<CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>"));
        EXPECT_TRUE(joined.contains("<CHANNEL_INDEX>2</CHANNEL_INDEX><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX>"));
        EXPECT_TRUE(joined.contains("<NOTE>kept</NOTE>")) << "the rest of the text stays";
        EXPECT_EQ(joined.count("<TRACK_LIST>"), 1);
    }
    // Everything around the list is the left half's text as it was, what identifies the file
    // added before the root's end.
    const QByteArray joined = JoinedIxml({left, right}, Output());
    EXPECT_EQ(joined.left(left.indexOf("<TRACK_LIST>")), left.left(left.indexOf("<TRACK_LIST>")));
    const QByteArray after = left.mid(left.indexOf("</TRACK_LIST>") + 13).trimmed();
    EXPECT_TRUE(joined.contains(after.left(after.indexOf("</BWFXML>"))));
    EXPECT_TRUE(joined.endsWith("</HISTORY></BWFXML>"));
}

TEST(JoinedIxml, CarriesWhatItCannotRewriteAsItIs)
{
    const QByteArray right = HalfIxml("Lav", "2");
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><BWFXML><TRACK_LIST/></BWFXML>";
    // Latin-1 bytes with no declaration: not UTF-8, which rewriting would turn into U+FFFD.
    const QByteArray undeclared = "<BWFXML><NOTE>Caf\xe9</NOTE><TRACK_LIST/></BWFXML>";
    for (const QByteArray& left :
         {QByteArray("<BWFXML><SCENE>12</SCENE><TAKE>3</BWFXML>"), QByteArray("not xml at all"), latin1, undeclared}) {
        SCOPED_TRACE(left.constData());
        EXPECT_EQ(JoinedIxml({left, right}, Output()), left);
    }
    const QByteArray noLists = "<BWFXML><SCENE>12</SCENE></BWFXML>";
    EXPECT_FALSE(JoinedIxml({noLists, "<BWFXML/>"}, Output()).contains("TRACK")) << "no track is invented";
    EXPECT_EQ(JoinedIxml({"<BWFXML/>", noLists}, Output()), "<BWFXML/>") << "nothing goes into an empty root";
    EXPECT_TRUE(JoinedIxml({{}, {}}, Output()).isEmpty());
}

// The text of each element at a path below the root, as an XML reader finds them.
QStringList Texts(const QByteArray& ixml, const QString& path)
{
    QXmlStreamReader reader(ixml);
    QStringList open;
    QStringList texts;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open << reader.name().toString();
            if (open.mid(1).join(u'/') == path) {
                texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
                open.removeLast();
            }
        } else if (reader.isEndElement()) {
            open.removeLast();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

// A recorder's mono file of track 3 of a take: its own identifier, one of a set of two files,
// its 32-bit depth, and the "bext" fields repeated.
QByteArray RecorderIxml(const char* channel)
{
    return QByteArray("<BWFXML><IXML_VERSION>2.10</IXML_VERSION><FILE_UID>LEFTUID0000000000000000000000001</FILE_UID>"
                      "<SPEED><FILE_SAMPLE_RATE>48000</FILE_SAMPLE_RATE><AUDIO_BIT_DEPTH>32</AUDIO_BIT_DEPTH>"
                      "<TIMESTAMP_SAMPLE_RATE>48000</TIMESTAMP_SAMPLE_RATE></SPEED>"
                      "<TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT><TRACK><CHANNEL_INDEX>")
           + channel
           + "</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>Boom</NAME></TRACK></TRACK_LIST>"
             "<FILE_SET><TOTAL_FILES>2</TOTAL_FILES><FAMILY_UID>FAMILY42</FAMILY_UID><FAMILY_NAME>12A/3</FAMILY_NAME>"
             "<FILE_SET_INDEX>A</FILE_SET_INDEX></FILE_SET>"
             "<HISTORY><ORIGINAL_FILENAME>12A_3 L.WAV</ORIGINAL_FILENAME></HISTORY>"
             "<BEXT><BWF_VERSION>1</BWF_VERSION><BWF_UMID>0A0B</BWF_UMID><BWF_LOUDNESS_VALUE>-23.00</BWF_LOUDNESS_VALUE>"
             "<BWF_CODING_HISTORY>A=PCM,F=48000,W=32,M=mono</BWF_CODING_HISTORY></BEXT></BWFXML>";
}

TEST(JoinedIxml, WhatIdentifiesOneFileIsTheOutputsOwn)
{
    const QByteArray history = "A=PCM,F=48000,W=32,M=mono,T=Recorder7\r\n";
    const QByteArray bext =
        JoinedBext({BextBody("Scene 12A take 3", 0x1'0000'0002ull, 1, QByteArray(64, 'U'), history),
                    BextBody("Scene 12A take 3", 0x1'0000'0002ull, 1, QByteArray(64, 'V'), history)},
                   CodingHistoryLine(48000, 24, 2));
    IxmlOutput output = Output();
    output.bext = bext;
    const QByteArray joined = JoinedIxml({RecorderIxml("3"), RecorderIxml("4")}, output);

    EXPECT_EQ(Texts(joined, QStringLiteral("FILE_UID")), QStringList{QString(32, u'F')});
    EXPECT_EQ(Texts(joined, QStringLiteral("FILE_SET/TOTAL_FILES")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Texts(joined, QStringLiteral("FILE_SET/FILE_SET_INDEX")), QStringList{QStringLiteral("A")});
    EXPECT_EQ(Texts(joined, QStringLiteral("FILE_SET/FAMILY_UID")), QStringList{QStringLiteral("FAMILY42")});
    EXPECT_EQ(Texts(joined, QStringLiteral("FILE_SET/FAMILY_NAME")), QStringList{QStringLiteral("12A/3")});
    EXPECT_EQ(Texts(joined, QStringLiteral("HISTORY/ORIGINAL_FILENAME")), QStringList{QStringLiteral("Take.wav")});
    EXPECT_EQ(Texts(joined, QStringLiteral("HISTORY/PARENT_FILENAME")), QStringList{QStringLiteral("12A_3 L.WAV")});
    EXPECT_EQ(Texts(joined, QStringLiteral("HISTORY/PARENT_UID")),
              QStringList{QStringLiteral("LEFTUID0000000000000000000000001")});
    EXPECT_EQ(Texts(joined, QStringLiteral("SPEED/AUDIO_BIT_DEPTH")), QStringList{QStringLiteral("24")});
    EXPECT_EQ(Texts(joined, QStringLiteral("SPEED/FILE_SAMPLE_RATE")), QStringList{QStringLiteral("48000")});
    // The recorder's track numbers stay; the interleave index is the place in this file.
    EXPECT_EQ(Texts(joined, QStringLiteral("TRACK_LIST/TRACK/CHANNEL_INDEX")),
              (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(Texts(joined, QStringLiteral("TRACK_LIST/TRACK/INTERLEAVE_INDEX")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The BEXT block says what the file's own "bext" says: version 2, no UMID (the halves'
    // differ), loudness not measured, the new line of coding history.
    const BextFields fields = *ReadBextFields(bext);
    EXPECT_EQ(Texts(joined, QStringLiteral("BEXT/BWF_VERSION")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Texts(joined, QStringLiteral("BEXT/BWF_DESCRIPTION")), QStringList{QStringLiteral("Scene 12A take 3")});
    EXPECT_EQ(Texts(joined, QStringLiteral("BEXT/BWF_TIME_REFERENCE_LOW")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Texts(joined, QStringLiteral("BEXT/BWF_TIME_REFERENCE_HIGH")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(Texts(joined, QStringLiteral("BEXT/BWF_UMID")).isEmpty());
    EXPECT_TRUE(Texts(joined, QStringLiteral("BEXT/BWF_LOUDNESS_VALUE")).isEmpty());
    const QStringList codingHistory = Texts(joined, QStringLiteral("BEXT/BWF_CODING_HISTORY"));
    ASSERT_EQ(codingHistory.size(), 1);
    // An XML reader reads each line's CR LF as LF.
    EXPECT_EQ(codingHistory.front(),
              QString::fromLatin1(fields.codingHistory).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(codingHistory.front().endsWith(QStringLiteral("M=stereo,T=Braidwell 1.0\n")));

    // A UMID both halves share is repeated as the chunk holds it.
    output.bext = JoinedBext({BextBody("T", 0, 2, QByteArray(64, '\x0A'), {})}, CodingHistoryLine(48000, 24, 2));
    EXPECT_EQ(Texts(JoinedIxml({RecorderIxml("3")}, output), QStringLiteral("BEXT/BWF_UMID")),
              QStringList{QStringLiteral("0A").repeated(64)});
    // Without a "bext" in the file there is nothing for the block to repeat.
    output.bext.clear();
    EXPECT_TRUE(Texts(JoinedIxml({RecorderIxml("3")}, output), QStringLiteral("BEXT")).isEmpty());
    // A source that says none of it gets the file's identifier and name, and nothing else.
    const QByteArray bare = JoinedIxml({"<BWFXML><SCENE>4</SCENE></BWFXML>"}, Output());
    EXPECT_EQ(Texts(bare, QStringLiteral("FILE_UID")), QStringList{QString(32, u'F')});
    EXPECT_EQ(Texts(bare, QStringLiteral("HISTORY/ORIGINAL_FILENAME")), QStringList{QStringLiteral("Take.wav")});
    EXPECT_TRUE(Texts(bare, QStringLiteral("HISTORY/PARENT_UID")).isEmpty());
    EXPECT_TRUE(Texts(bare, QStringLiteral("FILE_SET")).isEmpty());
    EXPECT_TRUE(Texts(bare, QStringLiteral("SPEED")).isEmpty());
}

TEST(JoinedIxml, NewFileUidsAreUniqueLettersAndDigits)
{
    const QByteArray one = NewFileUid();
    EXPECT_EQ(one.size(), kFileUidLength);
    EXPECT_TRUE(QString::fromLatin1(one).contains(QRegularExpression(QStringLiteral("^[0-9A-Z]+$"))))
        << one.constData();
    EXPECT_NE(NewFileUid(), one);
}

TEST(IxmlFacts, ReadsTheTakeAndItsTimecodeRate)
{
    const IxmlFacts facts = ReadIxmlFacts(HalfIxml("Boom", "1"));
    EXPECT_EQ(facts.scene, QStringLiteral("12A"));
    EXPECT_EQ(facts.take, QStringLiteral("3"));
    EXPECT_EQ(facts.timecodeRate, QStringLiteral("25/1"));
    EXPECT_FALSE(facts.dropFrame);
    EXPECT_EQ(facts.timestampRate, 0u) << "not said";
    EXPECT_EQ(ReadIxmlFacts("<BWFXML><SPEED><TIMESTAMP_SAMPLE_RATE>48000</TIMESTAMP_SAMPLE_RATE></SPEED></BWFXML>")
                  .timestampRate,
              48000u);
    const IxmlFacts dropFrame = ReadIxmlFacts(
        "<BWFXML><SPEED><TIMECODE_RATE>30000/1001</TIMECODE_RATE><TIMECODE_FLAG>DF</TIMECODE_FLAG></SPEED></BWFXML>");
    EXPECT_EQ(dropFrame.timecodeRate, QStringLiteral("30000/1001"));
    EXPECT_TRUE(dropFrame.dropFrame);
    EXPECT_TRUE(ReadIxmlFacts("<BWFXML><SCENE>1</BWFXML>").scene.isEmpty()) << "nothing from broken text";
    EXPECT_EQ(ReadIxmlFacts("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><BWFXML><SCENE>Sc\xe8ne 4</SCENE></BWFXML>")
                  .scene,
              QStringLiteral("Sc\u00e8ne 4"))
        << "in the encoding the text declares";
}

// A recorder's iXML with levels more elements nested, one in another, inside its NOTE.
QByteArray NestedIxml(int levels)
{
    return "<BWFXML><SCENE>12A</SCENE><NOTE>" + QByteArray("<A>").repeated(levels) + QByteArray("</A>").repeated(levels)
           + "</NOTE></BWFXML>";
}

// A recorder's iXML whose NOTE holds one element of attributes attributes, and text where "<"
// and "=" are no tag's: a comment, a CDATA section and quoted values.
QByteArray CrowdedIxml(int attributes)
{
    QByteArray tag = "<A";
    for (int i = 0; i < attributes; ++i)
        tag += " a" + QByteArray::number(i) + "=\"x=y>\"";
    return "<BWFXML><!-- a=1 b=2 <c d=3> --><SCENE>12A</SCENE><NOTE><![CDATA[<x " + QByteArray(400, '=') + ">]]>" + tag
           + "/></NOTE></BWFXML>";
}

// Text beyond anything a recorder writes, made hostile: read to its end, it would take minutes.
TEST(HostileIxml, TextBeyondWhatRecordersWriteIsCarriedAsItStandsAtOnce)
{
    const struct Case {
        const char* what;
        QByteArray (*make)(int count);
        int mostRead;  // the count still read
        int hostile;   // a count that took minutes
        IxmlExcess excess;
    } cases[] = {
        // 1.4 MB, 200,000 levels: each level cost as much as all above it.
        {"nested", NestedIxml, kDeepestIxml - 2, 200000, IxmlExcess::TooDeep},
        // 1.6 MB, one element of 100,000 attributes: Qt's reader checks each against all before it.
        {"attributes", CrowdedIxml, kMostIxmlAttributes, 100000, IxmlExcess::TooManyAttributes},
    };
    IxmlMono mono{1, 2, 2, QStringLiteral("R"), {}, 24, QStringLiteral("Take.R.wav"), QByteArray(32, 'F')};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray hostile = c.make(c.hostile);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(IxmlExcessOf(hostile), c.excess);
        EXPECT_EQ(JoinedIxml({hostile, HalfIxml("Lav", "2")}, Output()), hostile) << "byte for byte";
        EXPECT_EQ(JoinedIxml({{}, hostile}, Output()), hostile);
        EXPECT_EQ(MonoIxml(hostile, mono), hostile);
        EXPECT_TRUE(ReadIxmlFacts(hostile).scene.isEmpty()) << "nothing in it is read";
        EXPECT_TRUE(ChannelIndexes(hostile, 1).isEmpty());
        // Bounded loosely, for a slow machine and the address sanitizer.
        EXPECT_LT(timer.elapsed(), 3000) << "milliseconds";

        // As much as is read, and one more.
        const QByteArray most = c.make(c.mostRead);
        EXPECT_EQ(IxmlExcessOf(most), IxmlExcess::None);
        EXPECT_EQ(ReadIxmlFacts(most).scene, QStringLiteral("12A"));
        EXPECT_TRUE(JoinedIxml({most}, Output()).contains("<FILE_UID>"));
        const QByteArray more = c.make(c.mostRead + 1);
        EXPECT_EQ(IxmlExcessOf(more), c.excess);
        EXPECT_TRUE(ReadIxmlFacts(more).scene.isEmpty());
        EXPECT_EQ(JoinedIxml({more}, Output()), more);
    }
    EXPECT_EQ(IxmlExcessOf(HalfIxml("Boom", "1")), IxmlExcess::None);
    EXPECT_EQ(IxmlExcessOf("<BWFXML><SCENE>1</BWFXML>"), IxmlExcess::None) << "broken, not beyond";
}

TEST(HostileIxml, ALargeNoteIsReadOnceForEveryMonoOfASplit)
{
    // 2 MB of text in one element, then a polyphonic recorder's list of 64 tracks.
    QByteArray tracks;
    for (int track = 1; track <= 64; ++track)
        tracks +=
            QStringLiteral("<TRACK><CHANNEL_INDEX>%1</CHANNEL_INDEX><NAME>Mic %1</NAME></TRACK>").arg(track).toUtf8();
    const QByteArray note = QByteArray(2 << 20, 'n');
    const QByteArray source = "<BWFXML><SCENE>12A</SCENE><NOTE>" + note
                              + "</NOTE><TRACK_LIST><TRACK_COUNT>64</TRACK_COUNT>" + tracks + "</TRACK_LIST></BWFXML>";
    QElapsedTimer timer;
    timer.start();
    QList<QByteArray> monos;
    for (int channel = 0; channel < 64; ++channel)
        monos << MonoIxml(source, {channel, 64, channel + 1, {}, {}, 24, QStringLiteral("T.wav"), QByteArray(32, 'F')});
    // Bounded loosely: read again for each mono, it took half a minute.
    EXPECT_LT(timer.elapsed(), 8000) << "milliseconds";
    for (int channel = 0; channel < 64; ++channel) {
        int count = 0;
        EXPECT_EQ(IxmlTrackNames(monos[channel], &count), QStringList{QStringLiteral("%1=Mic %1").arg(channel + 1)});
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(monos[channel].contains("<NOTE>" + note + "</NOTE>"));
    }
}

}  // namespace
