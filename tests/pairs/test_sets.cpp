// Surround stems and recorder tracks: which files make a set, in which order, and why a set is refused.

#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "pairs/MemberName.h"
#include "pairs/PathText.h"
#include "run/RunPlan.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Builds takes of small mono files and reads back the one row they make. Put, PutAll and Path are
// public because the table of refused sets holds lambdas that call them through a plain SetTest
// reference, which protected access would not allow even from a test of this fixture.
class SetTest : public ::testing::Test {
public:
    // A 24-bit mono file of frames at rate, with a "bext" time reference when given.
    void Put(const QString& name, int frames = 480, std::uint32_t rate = 48000,
             std::optional<std::uint64_t> start = std::nullopt, const QByteArray& ixml = {})
    {
        WavBuilder file;
        // Without a start the file has no bext chunk at all, which is not the same as a time
        // reference of 0.
        if (start)
            file.Chunk("bext", BextBody("", *start, 1, {}, {}));
        // A 24-bit mono frame is 3 bytes, so 480 frames are 1440 bytes of data. The name goes into
        // the samples, so that members of one set differ.
        file.Fmt(1, 1, rate, 24).Data(SampleBytes(3 * frames, std::uint32_t(qHash(name))));
        if (!ixml.isEmpty())
            file.Chunk("iXML", ixml);
        // ASSERT_TRUE returns from the function it stands in, so it needs a void one, and a failed
        // write ends only this call and not the test.
        ASSERT_TRUE(WriteBytes(Path(name), file.Build()));
    }
    void PutAll(const QStringList& names)
    {
        for (const QString& name : names)
            Put(name);
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

protected:
    // The one row the paths make in a new list.
    const PairEntry& RowOf(const QStringList& names, const ConventionChoice& conventions = AllConventions())
    {
        // The new list destroys the old one with its rows, so a reference from an earlier RowOf
        // ends here: read all you need from one row before asking for the next.
        m_jobs = std::make_unique<JobList>();
        m_jobs->SetConventions(conventions);
        for (const QString& name : names)
            m_jobs->m_arrNewPaths << Path(name);
        m_jobs->AddNewPaths();
        EXPECT_EQ(m_jobs->Rows().size(), 1u);
        EXPECT_TRUE(m_jobs->LeftOut().empty()) << "every file named is a member of the one set";
        return m_jobs->Rows().front();
    }

    static QStringList Roles(const PairEntry& row)
    {
        QStringList roles;
        for (const SetMember& member : row.m_arrMembers)
            roles << member.role;
        return roles;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<JobList> m_jobs;
};

TEST_F(SetTest, FindsEveryMemberOfATakeAndOrdersThemByPosition)
{
    // All cases share one folder. The dotted Mix files are still there when the blank ones are
    // judged, so the separator must keep takes apart; the later dotted 6.1 adds Mix.Cs.wav to
    // them. Channel order follows the mask bits: Lsr and Rsr take the rear bits (0x30) and stand
    // before the sides (0x600). Ls and Rs are the rear pair in 0x3F, but the sides where Lsr and
    // Rsr exist. Three or more tracks have no positions and a mask of 0, two tracks get left and
    // right, 0x3, and a gap in the numbers is allowed.
    const struct Case {
        const char* what;
        QStringList files;
        const char* added;
        const char* output;
        QStringList roles;  // in channel order
        std::uint32_t mask;
    } cases[] = {
        {"5.1 stems",
         {"Mix.L.wav", "Mix.R.wav", "Mix.C.wav", "Mix.LFE.wav", "Mix.Ls.wav", "Mix.Rs.wav"},
         "Mix.Rs.wav",
         "Mix.wav",
         {"L", "R", "C", "LFE", "Ls", "Rs"},
         0x3F},
        {"blank separator, any letter case",
         {"Mix l.WAV", "Mix R.wav", "Mix C.wav", "Mix Lfe.wav"},
         "Mix Lfe.wav",
         "Mix.WAV",
         {"L", "R", "C", "LFE"},
         0xF},
        {"7.1 with side and rear stems",
         {"Film.L.wav", "Film.R.wav", "Film.C.wav", "Film.LFE.wav", "Film.Lss.wav", "Film.Rss.wav", "Film.Lsr.wav",
          "Film.Rsr.wav"},
         "Film.C.wav",
         "Film.wav",
         {"L", "R", "C", "LFE", "Lsr", "Rsr", "Lss", "Rss"},
         0x63F},
        {"Ls and Rs beside rear stems are the sides",
         {"Cine.L.wav", "Cine.R.wav", "Cine.C.wav", "Cine.LFE.wav", "Cine.Ls.wav", "Cine.Rs.wav", "Cine.Lsr.wav",
          "Cine.Rsr.wav"},
         "Cine.L.wav",
         "Cine.wav",
         {"L", "R", "C", "LFE", "Lsr", "Rsr", "Ls", "Rs"},
         0x63F},
        {"LCRS: S behind",
         {"Mono.L.wav", "Mono.R.wav", "Mono.C.wav", "Mono.S.wav"},
         "Mono.S.wav",
         "Mono.wav",
         {"L", "R", "C", "S"},
         0x107},
        {"6.1: the centre surround behind",
         {"Mix.L.wav", "Mix.C.wav", "Mix.R.wav", "Mix.Ls.wav", "Mix.Cs.wav", "Mix.Rs.wav", "Mix.LFE.wav"},
         "Mix.L.wav",
         "Mix.wav",
         {"L", "R", "C", "LFE", "Ls", "Rs", "Cs"},
         0x13F},
        {"6.1 of side surrounds",
         {"Six.L.wav", "Six.C.wav", "Six.R.wav", "Six.Lss.wav", "Six.Cs.wav", "Six.Rss.wav", "Six.LFE.wav"},
         "Six.Cs.wav",
         "Six.wav",
         {"L", "R", "C", "LFE", "Cs", "Lss", "Rss"},
         0x70F},
        {"SDDS 7.1: left and right of centre",
         {"Sdds.L.wav", "Sdds.Lc.wav", "Sdds.C.wav", "Sdds.R.wav", "Sdds.Rc.wav", "Sdds.Ls.wav", "Sdds.Rs.wav",
          "Sdds.LFE.wav"},
         "Sdds.Rc.wav",
         "Sdds.wav",
         {"L", "R", "C", "LFE", "Ls", "Rs", "Lc", "Rc"},
         0xFF},
        {"numbered tracks with a gap",
         {"T01_1.WAV", "T01_2.WAV", "T01_4.WAV"},
         "T01_2.WAV",
         "T01.WAV",
         {"1", "2", "4"},
         0},
        {"_Tr tracks",
         {"Scene001-T001_Tr1.wav", "Scene001-T001_Tr2.wav", "Scene001-T001_Tr3.wav"},
         "Scene001-T001_Tr3.wav",
         "Scene001-T001.wav",
         {"1", "2", "3"},
         0},
        {"two tracks are written as a pair", {"T02_1.wav", "T02_2.wav"}, "T02_1.wav", "T02.wav", {"1", "2"}, 0x3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutAll(c.files);
        const PairEntry& row = RowOf({QString::fromUtf8(c.added)});
        EXPECT_TRUE(row.IsSet());
        EXPECT_TRUE(row.m_bValid) << DescribeInvalidRow(row).toStdString();
        // In the blank-separated case the extension .WAV is the left stem's, though Mix Lfe.wav
        // was the file added.
        EXPECT_EQ(row.m_strOutputName, QString::fromUtf8(c.output));
        EXPECT_EQ(row.m_nChannels, c.roles.size());
        EXPECT_EQ(Roles(row), c.roles);
        EXPECT_EQ(row.Layout().channelMask, c.mask);
        EXPECT_EQ(row.SourcePaths().size(), c.roles.size());
    }
}

TEST_F(SetTest, AnyMemberBringsTheWholeSetAndAPairStaysAPair)
{
    const QStringList stems{"Mix.L.wav", "Mix.R.wav", "Mix.C.wav", "Mix.LFE.wav"};
    PutAll(stems);
    // Each stem alone must bring all four, and naming all four together must still make one row
    // with nothing left out.
    for (const QString& added : stems)
        EXPECT_EQ(RowOf({added}).m_nChannels, 4) << added.toStdString();
    EXPECT_EQ(RowOf(stems).m_nChannels, 4);

    PutAll({"Take L.wav", "Take R.wav"});
    const PairEntry& pair = RowOf({"Take R.wav"});
    EXPECT_FALSE(pair.IsSet());
    EXPECT_TRUE(pair.m_bValid);
    EXPECT_EQ(pair.m_nChannels, 2);
    // A pair keeps its halves in its own left and right fields, so the member list stays empty.
    EXPECT_TRUE(pair.m_arrMembers.empty());

    // A third stem beside the pair makes it a set; with surround off it is the pair again.
    Put("Take C.wav");
    EXPECT_EQ(RowOf({"Take L.wav"}).m_nChannels, 3);
    ConventionChoice noSurround = AllConventions();
    noSurround[kSurround] = false;
    // Take C.wav is still on disk, but no convention in force reads it as a member.
    const PairEntry& again = RowOf({"Take L.wav"}, noSurround);
    EXPECT_FALSE(again.IsSet());
    EXPECT_EQ(again.m_nChannels, 2);
    // Its name fits the surround convention alone, which is off here, so the reason speaks of
    // conventions turned off and not of a name that fits none.
    const PairEntry& centre = RowOf({"Take C.wav"}, noSurround);
    EXPECT_FALSE(centre.m_bValid);
    EXPECT_EQ(DescribeInvalidRow(centre), QStringLiteral("name fits only naming conventions that are turned off"));
}

TEST_F(SetTest, ChangingTheConventionsMakesTheRowsAgain)
{
    PutAll({"Mix L.wav", "Mix R.wav", "Mix C.wav", "Other_1.wav", "Other_2.wav"});
    JobList jobs;
    jobs.m_arrNewPaths = {Path("Mix L.wav"), Path("Other_1.wav")};
    jobs.AddNewPaths();
    ASSERT_EQ(jobs.Rows().size(), 2u);
    EXPECT_EQ(jobs.Rows()[0].m_nChannels, 3);
    EXPECT_EQ(jobs.Rows()[1].m_nChannels, 2);

    // Keys are read without regard to case or to blanks around the commas. The star relies on the
    // parse giving a value; an unknown key, as in dot,stereo below, gives none for the whole list.
    ConventionChoice pairsOnly = *ParseConventionKeys(QStringLiteral("dot, BLANK"));
    EXPECT_TRUE(jobs.SetConventions(pairsOnly));
    // The rows stay but are judged anew: Mix loses its centre and is a pair, and Other_1.wav fits
    // nothing in force while the track conventions are off.
    ASSERT_EQ(jobs.Rows().size(), 2u);
    EXPECT_EQ(jobs.Rows()[0].m_nChannels, 2);
    EXPECT_FALSE(jobs.Rows()[1].m_bMatchesConvention);
    EXPECT_FALSE(jobs.SetConventions(pairsOnly)) << "nothing changed";
    EXPECT_TRUE(jobs.SetConventions(AllConventions()));
    EXPECT_EQ(jobs.Rows()[0].m_nChannels, 3);
    EXPECT_TRUE(jobs.Rows()[1].m_bValid);
    EXPECT_FALSE(ParseConventionKeys(QStringLiteral("dot,stereo")));

    // A stem added before its pair, surround off, on, off again: the pair comes back.
    JobList again;
    ConventionChoice noSurround = AllConventions();
    noSurround[kSurround] = false;
    again.SetConventions(noSurround);
    again.m_arrNewPaths = {Path("Mix C.wav"), Path("Mix L.wav"), Path("Mix R.wav")};
    again.AddNewPaths();
    ASSERT_EQ(again.Rows().size(), 2u);
    again.SetConventions(AllConventions());
    ASSERT_EQ(again.Rows().size(), 1u);
    EXPECT_EQ(again.Rows()[0].m_nChannels, 3);
    again.SetConventions(noSurround);
    // Remaking the list from the first added path alone would bring back only Mix C.wav, so the
    // paths folded into the set must be remembered too.
    ASSERT_EQ(again.Rows().size(), 2u);
    EXPECT_EQ(again.Rows()[0].m_strOutputName, QStringLiteral("Mix C.wav"));
    EXPECT_EQ(again.Rows()[1].m_strOutputName, QStringLiteral("Mix.wav"));
    EXPECT_EQ(again.Rows()[1].m_nChannels, 2);
}

// Beside a take's tracks a Zoom recorder writes a stereo file of two of them and a dual-level
// safety copy of one: neither is a track of the take, and named alone each is refused as what
// it is.
TEST_F(SetTest, ARecordersStereoAndSafetyFilesAreNoTracksOfTheTake)
{
    PutAll({QStringLiteral("Scene001-T001_Tr1.wav"), QStringLiteral("Scene001-T001_Tr2.wav"),
            QStringLiteral("Scene001-T001_Tr3.wav"), QStringLiteral("Scene001-T001_Tr4.wav"),
            QStringLiteral("Scene001-T001_Tr1_2.wav"), QStringLiteral("Scene001-T001_Tr1_D.wav")});
    const PairEntry& take = RowOf({QStringLiteral("Scene001-T001_Tr1.wav")});
    EXPECT_TRUE(take.m_bValid) << DescribeInvalidRow(take).toStdString();
    EXPECT_EQ(Roles(take),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // Scene001-T001_Tr1_2.wav also has the shape of numbered track 2 of a take named
    // Scene001-T001_Tr1, so a recorder's extra file must be told apart before that reading is
    // accepted. The third name, written in another case than its take, shows that case does not
    // matter.
    const struct {
        const char* name;
        const char* reason;
    } extras[] = {
        {"Scene001-T001_Tr1_2.wav", "a recorder's stereo file of tracks 1 and 2, not a track of its take"},
        {"Scene001-T001_Tr1_D.wav", "a recorder's dual-level safety copy of track 1, not a track of its take"},
        {"scene001-t001_tr3_d.WAV", "a recorder's dual-level safety copy of track 3, not a track of its take"},
    };
    Put(QStringLiteral("scene001-t001_tr3_d.WAV"));
    for (const auto& extra : extras) {
        SCOPED_TRACE(extra.name);
        // Added alone, an extra still gets a row, so that its reason can be shown.
        const PairEntry& row = RowOf({QLatin1String(extra.name)});
        EXPECT_FALSE(row.m_bValid);
        EXPECT_EQ(DescribeInvalidRow(row), QLatin1String(extra.reason));
        EXPECT_EQ(RecorderExtraOf(Path(QLatin1String(extra.name))).has_value(), true);
    }
    // Names that only look alike are tracks, or nothing a recorder adds.
    for (const char* name : {"Take_1_2.wav", "Scene001-T001_Tr1.wav", "Scene001-T001_Tr1_X.wav", "_Tr1_2.wav"})
        EXPECT_FALSE(RecorderExtraOf(Path(QLatin1String(name)))) << name;
}

TEST_F(SetTest, RefusesASetWhoseMembersDisagreeAndSaysWhy)
{
    // Stems are taken for one set by their names, so a disagreement is reported as it is. Numbered
    // names are common outside recorders, so tracks first need a sign of one recording: iXML that
    // names one take or family, or two files of equal format, length and start. Without it the
    // reason says so; with it the actual fault is named. Each case uses a name of its own, because
    // the files of earlier cases stay in the folder.
    const struct Case {
        const char* what;
        std::function<void(SetTest&)> put;
        const char* added;
        const char* reason;
    } cases[] = {
        {"a stem of another length",
         [](SetTest& t) {
             t.PutAll({"A.L.wav", "A.R.wav", "A.C.wav"});
             t.Put("A.LFE.wav", 470);
         },
         "A.L.wav", "lengths differ (A.L.wav 480 samples, A.LFE.wav 470 samples)"},
        {"two unrelated songs",
         [](SetTest& t) {
             t.Put("Song_1.wav", 480);
             t.Put("Song_2.wav", 960);
         },
         "Song_1.wav",
         "named like a recorder's tracks, but nothing shows they are one recording: no iXML names them one take, "
         "and no two share format, length and start"},
        {"songs of one length but other starts",
         [](SetTest& t) {
             // Equal in length, but one starts a second after the other (48,000 samples at 48
             // kHz), so the times do not bind them.
             t.Put("Tune_1.wav", 480, 48000, 0);
             t.Put("Tune_2.wav", 480, 48000, 48000);
         },
         "Tune_1.wav",
         "named like a recorder's tracks, but nothing shows they are one recording: no iXML names them one take, "
         "and no two share format, length and start"},
        {"files whose iXML names other takes",
         [](SetTest& t) {
             // Format, length and lack of a start are alike here, yet iXML that names take 1 and
             // take 2 outweighs that.
             t.Put("Mic_1.wav", 480, 48000, std::nullopt, "<BWFXML><SCENE>1</SCENE><TAKE>1</TAKE></BWFXML>");
             t.Put("Mic_2.wav", 480, 48000, std::nullopt, "<BWFXML><SCENE>1</SCENE><TAKE>2</TAKE></BWFXML>");
         },
         "Mic_1.wav",
         "named like a recorder's tracks, but nothing shows they are one recording: no iXML names them one take, "
         "and no two share format, length and start"},
        // The recorder's iXML says they are one recording: its fault is said.
        {"one recording's tracks of two lengths",
         [](SetTest& t) {
             // A shared family identifier is enough to call them one recording, so the reason can
             // name the lengths.
             const QByteArray family = "<BWFXML><FILE_SET><FAMILY_UID>F42</FAMILY_UID></FILE_SET></BWFXML>";
             t.Put("T06_1.wav", 480, 48000, std::nullopt, family);
             t.Put("T06_2.wav", 470, 48000, std::nullopt, family);
         },
         "T06_1.wav", "lengths differ (T06_1.wav 480 samples, T06_2.wav 470 samples)"},
        {"one take's tracks of two lengths",
         [](SetTest& t) {
             const QByteArray take = "<BWFXML><PROJECT>Film</PROJECT><SCENE>4</SCENE><TAKE>2</TAKE></BWFXML>";
             t.Put("T08_1.wav", 480, 48000, 1728000000, take);
             t.Put("T08_2.wav", 470, 48000, 1728000000, take);
         },
         "T08_1.wav", "lengths differ (T08_1.wav 480 samples, T08_2.wav 470 samples)"},
        {"tracks of other takes' times",
         [](SetTest& t) {
             // The first two agree and make this one recording, so the third is the fault.
             // 1,728,000,000 / 48,000 is 36,000 s, or 10:00:00, and 240,000 samples more are 5 s.
             t.Put("T05_1.wav", 480, 48000, 1728000000);
             t.Put("T05_2.wav", 480, 48000, 1728000000);
             t.Put("T05_3.wav", 480, 48000, 1728240000);
         },
         "T05_1.wav", "time references differ (T05_1.wav starts at 10:00:00.000, T05_3.wav at 10:00:05.000)"},
        {"another rate",
         [](SetTest& t) {
             t.PutAll({"B.L.wav", "B.R.wav"});
             t.Put("B.C.wav", 480, 44100);
         },
         "B.C.wav", "sample rates differ (B.L.wav 48000 Hz, B.C.wav 44100 Hz)"},
        {"stems without their right one",
         [](SetTest& t) {
             t.PutAll({"D.L.wav", "D.C.wav", "D.LFE.wav"});
         },
         "D.C.wav", "D.R.wav not found: a surround set needs its left and right stems"},
        {"one track alone", [](SetTest& t) { t.Put("T09_3.wav"); }, "T09_3.wav",
         "named like a recorder's track, but no other track of its take was found"},
        {"a track in two spellings",
         [](SetTest& t) {
             // Leading zeros do not count, so T07_1 and T07_01 are both track 1 and neither can be
             // chosen.
             t.PutAll({"T07_1.wav", "T07_01.wav", "T07_2.wav"});
         },
         "T07_2.wav", "a member is ambiguous: both T07_01.wav and T07_1.wav exist"},
        {"LCRS's surround beside 6.1's",
         [](SetTest& t) {
             // S and Cs are two names for the centre surround position, 0x100, so only one can be
             // used.
             t.PutAll({"G.L.wav", "G.R.wav", "G.C.wav", "G.S.wav", "G.Cs.wav"});
         },
         "G.L.wav", "G.S.wav and G.Cs.wav would play at the same speaker position"},
        {"two stems at one side",
         [](SetTest& t) {
             // Lsr takes the rear, which moves Ls to the side, where Lss already is.
             t.PutAll({"E.L.wav", "E.R.wav", "E.Ls.wav", "E.Lss.wav", "E.Lsr.wav"});
         },
         "E.L.wav", "E.Ls.wav and E.Lss.wav would play at the same speaker position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.put(*this);
        const PairEntry& row = RowOf({QString::fromUtf8(c.added)});
        EXPECT_TRUE(row.IsSet());
        EXPECT_FALSE(row.m_bValid);
        EXPECT_EQ(row.m_nChannels, 0);
        EXPECT_EQ(DescribeInvalidRow(row), QString::fromUtf8(c.reason));
    }
}

// A pair whose convention is off is taken by the stems' convention as a set of only a left and a
// right stem, or of one of them: the reason names the convention turned off, and keeps what the
// pair itself lacks. A set of other stems keeps the set's reason.
TEST_F(SetTest, APairOfAConventionTurnedOffSaysSoAndKeepsItsOwnReason)
{
    // Surround stays on in each case while one pair form is off. Scene5 has a centre stem, which
    // no pair has, so its missing right stem is reported as a set's.
    const struct Case {
        const char* keys;
        QStringList files;  // the first one named, the second one at 44.1 kHz when there is one
        bool slowSecond;
        const char* reason;
    } cases[] = {
        {"dot,surround",
         {"Scene1 L.wav", "Scene1 R.wav"},
         false,
         "named by the * L/ R convention, which is not in force"},
        {"dot,surround",
         {"Scene2 L.wav", "Scene2 R.wav"},
         true,
         "named by the * L/ R convention, which is not in force; sample rates differ (left 48000 Hz, right 44100 Hz)"},
        {"blank,surround",
         {"Scene3.L.wav", "Scene3.R.wav"},
         false,
         "named by the *.L/.R convention, which is not in force"},
        {"dot,surround",
         {"Scene4 R.wav"},
         false,
         "named by the * L/ R convention, which is not in force; left half Scene4 L.wav not found"},
        {"dot,surround",
         {"Scene5 L.wav", "Scene5 C.wav"},
         false,
         "Scene5 R.wav not found: a surround set needs its left and right stems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front().toStdString());
        for (qsizetype i = 0; i < c.files.size(); ++i)
            Put(c.files[i], 480, c.slowSecond && i == 1 ? 44100 : 48000);
        const PairEntry& row = RowOf({c.files.front()}, *ParseConventionKeys(QString::fromLatin1(c.keys)));
        EXPECT_FALSE(row.m_bValid);
        EXPECT_EQ(DescribeInvalidRow(row), QString::fromLatin1(c.reason));
    }
}

TEST_F(SetTest, NoOutputMayReplaceAMemberOfATake)
{
    // Mix has no right stem and is no valid set, yet its files are still guarded as stems.
    PutAll({"Mix.L.wav", "Mix.C.wav", "T01_1.wav", "T01_2.wav", "Lone_1.wav"});
    JobList jobs;
    // The job list is empty, so the refusals below come from the names and files in the folder and
    // not from rows.
    const OutputGuard guard(jobs);
    EXPECT_EQ(guard.RefusalAt(Path("Mix.C.wav")), QStringLiteral("it is the C stem of Mix"));
    EXPECT_EQ(guard.RefusalAt(Path("Mix.L.wav")), QStringLiteral("it is the L stem of Mix"));
    EXPECT_EQ(guard.RefusalAt(Path("T01_2.wav")), QStringLiteral("it is track 2 of T01"));
    EXPECT_EQ(guard.RefusalAt(Path("Lone_1.wav")), QString()) << "a take of one file is no one's member";
}

TEST(MemberNames, ReadTheStemAndTheRole)
{
    // The stem keeps its folder, and the role is put in one spelling: lsr is read as Lsr, 012 as
    // 12. Refused are words that are no stem letters (Centre, Lt), another extension, a full stop
    // that belongs to the folder (/t.C/Mix.wav), track 0, a number of four digits such as a year,
    // and a name with nothing before its number.
    const struct Case {
        const char* path;
        int convention;  // -1: none
        const char* stem;
        const char* role;
    } cases[] = {
        {"/t/Mix.LFE.wav", kSurround, "/t/Mix", "LFE"},
        {"/t/Mix lsr.WAV", kSurround, "/t/Mix", "Lsr"},
        {"/t/Mix.L.wav", kSurround, "/t/Mix", "L"},
        {"/t/Mix.Centre.wav", -1, nullptr, nullptr},
        {"/t/Mix.cs.wav", kSurround, "/t/Mix", "Cs"},
        {"/t/Mix Lc.wav", kSurround, "/t/Mix", "Lc"},
        {"/t/Mix.RC.WAV", kSurround, "/t/Mix", "Rc"},
        {"/t/Mix.Lt.wav", -1, nullptr, nullptr},
        {"/t/Mix.C.aif", -1, nullptr, nullptr},
        {"/t.C/Mix.wav", -1, nullptr, nullptr},
        {"/t/T01_1.WAV", kNumberedTracks, "/t/T01", "1"},
        {"/t/T01_012.wav", kNumberedTracks, "/t/T01", "12"},
        {"/t/Scene001-T001_Tr2.wav", kTrTracks, "/t/Scene001-T001", "2"},
        {"/t/Interview_2026.wav", -1, nullptr, nullptr},
        {"/t/Take_0.wav", -1, nullptr, nullptr},
        {"/t/_1.wav", -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        // A left half is read as a surround stem as well, which is why Mix.L.wav gives kSurround
        // here.
        std::optional<MemberName> name = SurroundMemberName(path);
        if (!name)
            name = TrackMemberName(path, kTrTracks);
        if (!name)
            name = TrackMemberName(path, kNumberedTracks);
        ASSERT_EQ(name.has_value(), c.convention >= 0);
        if (!name)
            continue;
        EXPECT_EQ(name->convention, c.convention);
        EXPECT_EQ(name->stem, QString::fromUtf8(c.stem));
        EXPECT_EQ(name->role, QString::fromUtf8(c.role));
    }
}

// The list of conventions shows every stem name the surround convention knows.
TEST(MemberNames, TheStemsExampleNamesEveryStem)
{
    // Cutting at blanks and punctuation and comparing whole pieces keeps C from being found inside
    // Cs.
    const QString example = NamingConventions()[kSurround].Example();
    for (const SurroundRole& role : SurroundRoles())
        EXPECT_TRUE(example.split(QRegularExpression(QStringLiteral("[ ,;.]+"))).contains(QLatin1String(role.letters)))
            << role.letters << " in " << example.toStdString();
}

}  // namespace
