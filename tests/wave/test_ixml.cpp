#include "tests/common/IxmlTracks.h"
#include "tests/common/QtPrinting.h"
#include "wave/Ixml.h"

#include <gtest/gtest.h>

namespace {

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
        const QByteArray joined = JoinedIxml({c.left, c.right});
        EXPECT_EQ(joined.startsWith("\xEF\xBB\xBF"), c.left.startsWith("\xEF\xBB\xBF")) << "the mark is kept";
        int count = 0;
        EXPECT_EQ(IxmlTrackNames(joined, &count), c.names);
        EXPECT_EQ(count, 2);
        EXPECT_TRUE(joined.contains("<CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>"));
        EXPECT_TRUE(joined.contains("<CHANNEL_INDEX>2</CHANNEL_INDEX><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX>"));
        EXPECT_TRUE(joined.contains("<NOTE>kept</NOTE>")) << "the rest of the text stays";
        EXPECT_EQ(joined.count("<TRACK_LIST>"), 1);
    }
    // Everything around the list is the left half's text as it was.
    const QByteArray joined = JoinedIxml({left, right});
    EXPECT_EQ(joined.left(left.indexOf("<TRACK_LIST>")), left.left(left.indexOf("<TRACK_LIST>")));
    EXPECT_TRUE(joined.endsWith(left.mid(left.indexOf("</TRACK_LIST>") + 13).trimmed()));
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
        EXPECT_EQ(JoinedIxml({left, right}), left);
    }
    const QByteArray noLists = "<BWFXML><SCENE>12</SCENE></BWFXML>";
    EXPECT_EQ(JoinedIxml({noLists, "<BWFXML/>"}), noLists) << "no track is invented";
    EXPECT_TRUE(JoinedIxml({{}, {}}).isEmpty());
}

TEST(IxmlFacts, ReadsTheTakeAndItsTimecodeRate)
{
    const IxmlFacts facts = ReadIxmlFacts(HalfIxml("Boom", "1"));
    EXPECT_EQ(facts.scene, QStringLiteral("12A"));
    EXPECT_EQ(facts.take, QStringLiteral("3"));
    EXPECT_EQ(facts.timecodeRate, QStringLiteral("25/1"));
    EXPECT_FALSE(facts.dropFrame);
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

}  // namespace
