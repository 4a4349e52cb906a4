// How a file of several channels is named as mono files: by the conventions in force, so that
// joining them gives the file back.

#include "pairs/MonoNames.h"
#include "tests/common/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// The choice starts with all conventions off, and each row given turns one on, so
// Only({kBlankPair}) leaves a single way to name the files.
ConventionChoice Only(std::initializer_list<int> rows)
{
    ConventionChoice choice{};
    for (const int row : rows)
        choice[size_t(row)] = true;
    return choice;
}

// Naming is tested without a file on disk: these three facts are set and the others stay as
// WaveInfo makes them. A mask of 0 gives no speaker positions.
WaveInfo Facts(std::uint16_t channels, std::uint32_t mask, const QByteArray& ixml = {})
{
    WaveInfo info;
    info.channels = channels;
    info.channelMask = mask;
    info.chunks.ixml = ixml;
    return info;
}

// A TRACK_LIST of the channels' CHANNEL_INDEX numbers, in interleave order.
QByteArray TrackList(const QList<int>& numbers)
{
    // CHANNEL_INDEX carries the number given and INTERLEAVE_INDEX the place counted from 1, so for
    // {1, 2, 4, 5} the third track has 4 and 3. The case tables can thus set numbers and places
    // apart.
    QByteArray list = "<BWFXML><TRACK_LIST><TRACK_COUNT>" + QByteArray::number(numbers.size()) + "</TRACK_COUNT>";
    for (int i = 0; i < numbers.size(); ++i)
        list += "<TRACK><CHANNEL_INDEX>" + QByteArray::number(numbers.at(i)) + "</CHANNEL_INDEX><INTERLEAVE_INDEX>"
                + QByteArray::number(i + 1) + "</INTERLEAVE_INDEX><NAME>T" + QByteArray::number(i) + "</NAME></TRACK>";
    return list + "</TRACK_LIST></BWFXML>";
}

TEST(MonoNames, FollowTheFirstConventionInForceThatJoinsThemAgain)
{
    // With everything in force two channels become a pair, the dot form before the blank one,
    // whatever the mask. Three or more become stems when the mask has one position for each
    // channel, each position has a stem name and the front pair is there; 0x7 for four channels,
    // the top position in 0x803 and 0x10C without left and right each fail one of these and fall
    // back to tracks. Tracks are the last resort, and also what stereo gets when no pair form is
    // on.
    const ConventionChoice all = AllConventions();
    // Stems follow the mask's bits from the lowest up, as the channels do. Their letters depend on
    // the company: the rear pair (0x30) is Ls and Rs alone, as in 0x3F, but Lsr and Rsr when the
    // side pair (0x600) is there too, as in 0x63F, where the sides take Ls and Rs; sides without a
    // rear pair are Lss and Rss. The centre surround (0x100) is S in 0x107 but Cs beside a pair,
    // and in 0x70F it comes before the sides since its bit is lower.
    const struct Case {
        const char* what;
        QString file;
        WaveInfo facts;
        ConventionChoice conventions;
        int convention;
        QStringList names;
    } cases[] = {
        {"stereo, dot form first",
         QStringLiteral("Mix.wav"),
         Facts(2, 0),
         all,
         kDotPair,
         {QStringLiteral("Mix.L.wav"), QStringLiteral("Mix.R.wav")}},
        {"stereo, blank form alone",
         QStringLiteral("Mix.wav"),
         Facts(2, 3),
         Only({kBlankPair}),
         kBlankPair,
         {QStringLiteral("Mix L.wav"), QStringLiteral("Mix R.wav")}},
        {"stereo without pair forms: tracks",
         QStringLiteral("Mix.WAV"),
         Facts(2, 3),
         Only({kSurround, kNumberedTracks}),
         kNumberedTracks,
         {QStringLiteral("Mix_1.WAV"), QStringLiteral("Mix_2.WAV")}},
        {"stereo, _Tr form alone",
         QStringLiteral("Mix.wav"),
         Facts(2, 0),
         Only({kTrTracks}),
         kTrTracks,
         {QStringLiteral("Mix_Tr1.wav"), QStringLiteral("Mix_Tr2.wav")}},
        {"stereo, stems alone: a set needs three", QStringLiteral("Mix.wav"), Facts(2, 3), Only({kSurround}), -1, {}},
        {"5.1",
         QStringLiteral("Film.wav"),
         Facts(6, 0x3F),
         all,
         kSurround,
         {QStringLiteral("Film.L.wav"), QStringLiteral("Film.R.wav"), QStringLiteral("Film.C.wav"),
          QStringLiteral("Film.LFE.wav"), QStringLiteral("Film.Ls.wav"), QStringLiteral("Film.Rs.wav")}},
        {"5.1 of side surrounds",
         QStringLiteral("Film.wav"),
         Facts(6, 0x60F),
         all,
         kSurround,
         {QStringLiteral("Film.L.wav"), QStringLiteral("Film.R.wav"), QStringLiteral("Film.C.wav"),
          QStringLiteral("Film.LFE.wav"), QStringLiteral("Film.Lss.wav"), QStringLiteral("Film.Rss.wav")}},
        {"7.1: rear and side",
         QStringLiteral("Film.wav"),
         Facts(8, 0x63F),
         all,
         kSurround,
         {QStringLiteral("Film.L.wav"), QStringLiteral("Film.R.wav"), QStringLiteral("Film.C.wav"),
          QStringLiteral("Film.LFE.wav"), QStringLiteral("Film.Lsr.wav"), QStringLiteral("Film.Rsr.wav"),
          QStringLiteral("Film.Ls.wav"), QStringLiteral("Film.Rs.wav")}},
        {"LCR",
         QStringLiteral("M.wav"),
         Facts(3, 0x7),
         all,
         kSurround,
         {QStringLiteral("M.L.wav"), QStringLiteral("M.R.wav"), QStringLiteral("M.C.wav")}},
        {"quad",
         QStringLiteral("M.wav"),
         Facts(4, 0x33),
         all,
         kSurround,
         {QStringLiteral("M.L.wav"), QStringLiteral("M.R.wav"), QStringLiteral("M.Ls.wav"),
          QStringLiteral("M.Rs.wav")}},
        {"LCRS",
         QStringLiteral("M.wav"),
         Facts(4, 0x107),
         all,
         kSurround,
         {QStringLiteral("M.L.wav"), QStringLiteral("M.R.wav"), QStringLiteral("M.C.wav"), QStringLiteral("M.S.wav")}},
        {"6.1: the centre surround behind",
         QStringLiteral("Mix.wav"),
         Facts(7, 0x13F),
         all,
         kSurround,
         {QStringLiteral("Mix.L.wav"), QStringLiteral("Mix.R.wav"), QStringLiteral("Mix.C.wav"),
          QStringLiteral("Mix.LFE.wav"), QStringLiteral("Mix.Ls.wav"), QStringLiteral("Mix.Rs.wav"),
          QStringLiteral("Mix.Cs.wav")}},
        {"6.1 of side surrounds",
         QStringLiteral("Mix.wav"),
         Facts(7, 0x70F),
         all,
         kSurround,
         {QStringLiteral("Mix.L.wav"), QStringLiteral("Mix.R.wav"), QStringLiteral("Mix.C.wav"),
          QStringLiteral("Mix.LFE.wav"), QStringLiteral("Mix.Cs.wav"), QStringLiteral("Mix.Lss.wav"),
          QStringLiteral("Mix.Rss.wav")}},
        {"SDDS 7.1",
         QStringLiteral("Mix.WAV"),
         Facts(8, 0xFF),
         all,
         kSurround,
         {QStringLiteral("Mix.L.WAV"), QStringLiteral("Mix.R.WAV"), QStringLiteral("Mix.C.WAV"),
          QStringLiteral("Mix.LFE.WAV"), QStringLiteral("Mix.Ls.WAV"), QStringLiteral("Mix.Rs.WAV"),
          QStringLiteral("Mix.Lc.WAV"), QStringLiteral("Mix.Rc.WAV")}},
        {"no speaker positions: tracks",
         QStringLiteral("T01.WAV"),
         Facts(3, 0),
         all,
         kNumberedTracks,
         {QStringLiteral("T01_1.WAV"), QStringLiteral("T01_2.WAV"), QStringLiteral("T01_3.WAV")}},
        {"a mask of fewer positions than channels",
         QStringLiteral("T01.WAV"),
         Facts(4, 0x7),
         all,
         kNumberedTracks,
         {QStringLiteral("T01_1.WAV"), QStringLiteral("T01_2.WAV"), QStringLiteral("T01_3.WAV"),
          QStringLiteral("T01_4.WAV")}},
        {"a position no stem is named for (top)",
         QStringLiteral("T.wav"),
         Facts(3, 0x803),
         all,
         kNumberedTracks,
         {QStringLiteral("T_1.wav"), QStringLiteral("T_2.wav"), QStringLiteral("T_3.wav")}},
        {"a layout without its front pair",
         QStringLiteral("T.wav"),
         Facts(3, 0x10C),
         all,
         kNumberedTracks,
         {QStringLiteral("T_1.wav"), QStringLiteral("T_2.wav"), QStringLiteral("T_3.wav")}},
        {"5.1 with stems off",
         QStringLiteral("F.wav"),
         Facts(6, 0x3F),
         Only({kDotPair, kTrTracks}),
         kTrTracks,
         {QStringLiteral("F_Tr1.wav"), QStringLiteral("F_Tr2.wav"), QStringLiteral("F_Tr3.wav"),
          QStringLiteral("F_Tr4.wav"), QStringLiteral("F_Tr5.wav"), QStringLiteral("F_Tr6.wav")}},
        {"tracks numbered by the recorder",
         QStringLiteral("T01.WAV"),
         Facts(4, 0, TrackList({1, 2, 4, 5})),
         all,
         kNumberedTracks,
         {QStringLiteral("T01_1.WAV"), QStringLiteral("T01_2.WAV"), QStringLiteral("T01_4.WAV"),
          QStringLiteral("T01_5.WAV")}},
        {"numbers out of order would join in another order: places",
         QStringLiteral("T01.WAV"),
         Facts(3, 0, TrackList({3, 1, 2})),
         all,
         kNumberedTracks,
         {QStringLiteral("T01_1.WAV"), QStringLiteral("T01_2.WAV"), QStringLiteral("T01_3.WAV")}},
        {"numbers repeated: places",
         QStringLiteral("T01.WAV"),
         Facts(2, 0, TrackList({1, 1})),
         Only({kTrTracks}),
         kTrTracks,
         {QStringLiteral("T01_Tr1.WAV"), QStringLiteral("T01_Tr2.WAV")}},
        {"no convention in force names tracks",
         QStringLiteral("T.wav"),
         Facts(3, 0),
         Only({kDotPair, kSurround}),
         -1,
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Recorder numbers are used only if they rise: {1, 2, 4, 5} is kept with its gap, while
        // {3, 1, 2} would be sorted into another channel order on joining and {1, 1} would give
        // two files one name, so both fall back to the places counted from 1.
        const MonoNaming naming = NameMonos(test.file, test.facts, test.conventions);
        // A convention of -1 goes with an empty list of names: nothing in force could name the
        // files so that they join again.
        EXPECT_EQ(naming.convention, test.convention);
        QStringList names;
        for (const MonoFile& mono : naming.monos)
            names << mono.name;
        EXPECT_EQ(names, test.names);
    }
}

TEST(MonoNames, TracksCarryTheirNumbersAndStemsTheirLetters)
{
    // Numbers 2, 4, 7 differ from the places 1, 2, 3, so the second file's 4 can only come from
    // the track list.
    const MonoNaming tracks = NameMonos(QStringLiteral("T01.WAV"), Facts(3, 0, TrackList({2, 4, 7})), AllConventions());
    // Stops here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(tracks.monos.size(), 3u);
    EXPECT_EQ(tracks.monos[1].track, 4);
    EXPECT_EQ(tracks.monos[1].role, QStringLiteral("4"));
    const MonoNaming stems = NameMonos(QStringLiteral("F.wav"), Facts(6, 0x3F), AllConventions());
    ASSERT_EQ(stems.monos.size(), 6u);
    // The fourth bit of 0x3F is the LFE, hence index 3. A stem has no track number, which 0 marks:
    // track numbers start at 1.
    EXPECT_EQ(stems.monos[3].role, QStringLiteral("LFE"));
    EXPECT_EQ(stems.monos[3].track, 0);
}

}  // namespace
