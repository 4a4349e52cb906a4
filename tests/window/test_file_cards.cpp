/*
 * Compares the HTML that HintCard and FileDetailCard return with whole expected strings. Apart
 * from the hint test, the tests write WAV files into a temporary folder, hand one path to a
 * JobList through m_arrNewPaths and AddNewPaths, and render the single row that results. Pairing,
 * header reading and wording are thus tested together. The comparison is exact, so a changed blank
 * or line break in a card fails here.
 */
#include "pairs/JobList.h"
#include "run/Sizes.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"
#include "window/FileCards.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opens a table cell and leaves it open; the tests append the closing tag themselves, after an
// error line where the card has one.
const QString kHead = QStringLiteral("<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n");

// Joins the pieces with plus signs, not arg(), so a %2 inside a file name stays as it is. An empty
// format leaves "24 bit " with its trailing blank, which the extensible case expects.
QString PairText(const QString& left, const QString& right, const QString& rate, const QString& bits,
                 const QString& format)
{
    return kHead + QStringLiteral("  Left: ") + left + QStringLiteral(" \nRight: ") + right
           + QStringLiteral("<br>\nSample Rate: ") + rate + QStringLiteral(" Hz<br>Resolution: ") + bits
           + QStringLiteral(" bit ") + format;
}

TEST(FileCards, TheHintNamesTheList)
{
    EXPECT_EQ(HintCard(), QStringLiteral("<td><center><h3>New file list</h3></center><br><hr color=green><br>Place "
                                         "over a file name for details.</td>"));
}

TEST(FileCards, EachRowGetsTheCardOfTheFirstRuleThatFits)
{
    // 3000 bytes are whole samples at 16, 24 and 32 bits (1500, 1000 and 750), so one block of
    // data serves those resolutions.
    const QByteArray samples = SampleBytes(3000, 1);
    const QString none = QStringLiteral("<i>(none found)</i>");
    const QString noConvention = kHead + QStringLiteral("<b>Invalid convention!</b>\n\nNo matching files found.");
    // With one half missing, rate and resolution come from the half that exists: a lone right half
    // shows its own 22050 Hz and 16 bit. Error texts follow the card's body and stand before the
    // closing tag.
    const struct {
        const char* name;
        QByteArray left;  // empty: no such file
        QByteArray right;
        const char* added;  // the path added: "L", "R" or another name
        QString card;
    } cases[] = {
        {"a 24-bit PCM pair", MonoWav(24, samples, 44100), MonoWav(24, samples, 44100), "L",
         PairText("Ex L.wav", "Ex R.wav", FormatNumber(44100), "24", "PCM") + "</td>"},
        {"a float pair", MonoWav(32, samples, 48000, 3), MonoWav(32, samples, 48000, 3), "L",
         PairText("Ex L.wav", "Ex R.wav", FormatNumber(48000), "32", "IEEE Floating Point") + "</td>"},
        {"an extensible pair names no format", WavBuilder().Fmt(0xFFFE, 1, 48000, 24, 40, 1).Data(samples).Build(),
         MonoWav(24, samples), "L", PairText("Ex L.wav", "Ex R.wav", FormatNumber(48000), "24", "") + "</td>"},
        {"the right half missing",
         MonoWav(16, samples, 44100),
         {},
         "L",
         PairText("Ex L.wav", none, FormatNumber(44100), "16", "PCM")
             + "\nSource invalid: right half Ex R.wav not found</td>"},
        {"the left half missing",
         {},
         MonoWav(16, samples, 22050),
         "R",
         PairText(none, "Ex R.wav", FormatNumber(22050), "16", "PCM")
             + "\nSource invalid: left half Ex L.wav not found</td>"},
        {"a pair that cannot be joined shows each half's rate and resolution", MonoWav(16, samples, 44100),
         MonoWav(24, samples, 48000), "L",
         kHead + "  Left: Ex L.wav \nRight: Ex R.wav<br>\nSample Rate: left " + FormatNumber(44100) + " Hz, right "
             + FormatNumber(48000) + " Hz<br>Resolution: left 16 bit PCM, right 24 bit PCM"
             + "\nSource invalid: sample rates differ (left 44100 Hz, right 48000 Hz)</td>"},
        {"a half that is no WAV file shows no rate or resolution", MonoWav(16, samples, 44100), "not a wave file", "L",
         kHead + "  Left: Ex L.wav \nRight: Ex R.wav<br>\n" + "\nSource invalid: right half is not a WAV file</td>"},
        {"a left half whose recorder never wrote its data size",
         WavBuilder().Fmt(1, 1, 48000, 24).DataWithSizeField(SampleBytes(10002, 2), 0).Build(),
         MonoWav(24, SampleBytes(10002, 3)), "L",
         PairText("Ex L.wav", "Ex R.wav", FormatNumber(48000), "24", "PCM")
             + "\nleft half: data size missing in its header, " + FormatNumber(10002) + " bytes recovered</td>"},
        {"a name without a convention",
         MonoWav(16, samples),
         {},
         "Ex.wav",
         noConvention
             + "\nSource invalid: name fits no naming convention in force (*.L/.R, * L/ R, "
               "*.C/.LFE/.Ls/.Rs, *_1/_2/_3, *_Tr1/_Tr2)</td>"},
    };
    // A new folder per case keeps files of an earlier case from being found as partners.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QDir in(folder.path());
        if (!c.left.isEmpty())
            WriteBytes(in.filePath(QStringLiteral("Ex L.wav")), c.left);
        if (!c.right.isEmpty())
            WriteBytes(in.filePath(QStringLiteral("Ex R.wav")), c.right);
        const QString added = QLatin1String(c.added);
        // A longer name is a whole file name and gets the left bytes. For Ex.wav the step above
        // has written Ex L.wav too, but only Ex.wav is handed to the list.
        if (added.size() > 1)
            WriteBytes(in.filePath(added), c.left);
        JobList jobs;
        // A single letter goes into the pattern, so L becomes Ex L.wav; the other half is left for
        // AddNewPaths to find.
        jobs.m_arrNewPaths << in.filePath(added.size() > 1 ? added : QStringLiteral("Ex %1.wav").arg(added));
        jobs.AddNewPaths();
        ASSERT_EQ(jobs.Rows().size(), 1u);
        EXPECT_EQ(FileDetailCard(jobs.Rows()[0]), c.card);
    }
}

TEST(FileCards, UnequalHalvesShowTheMismatchCardWithBothSizes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir in(folder.path());
    // Both lengths are whole 24-bit samples (411522 and 1000) at the same rate, so the halves
    // differ in size but could otherwise be joined.
    WriteBytes(in.filePath(QStringLiteral("Ex L.wav")), MonoWav(24, SampleBytes(1234566, 1), 96000));
    WriteBytes(in.filePath(QStringLiteral("Ex R.wav")), MonoWav(24, SampleBytes(3000, 2), 96000));
    JobList jobs;
    jobs.m_arrNewPaths << in.filePath(QStringLiteral("Ex L.wav"));
    jobs.AddNewPaths();
    ASSERT_EQ(jobs.Rows().size(), 1u);
    // The format in the words of every other card; a "</center>" that closes nothing, as it always had.
    EXPECT_EQ(FileDetailCard(jobs.Rows()[0]),
              kHead + QStringLiteral("  Left: Ex L.wav \nRight: Ex R.wav<br>\nSample Rate: ") + FormatNumber(96000)
                  + QStringLiteral(" Hz<br>Resolution: 24 bit PCM</center><br><hr color=green><br><b>Data "
                                   "size mismatch!</b>\n\n  Left: ")
                  + FormatNumber(1234566) + QStringLiteral(" bytes\nRight: ") + FormatNumber(3000)
                  + QStringLiteral(" bytes\n\nThe data will be extended to make them equal!</td>"));
}

TEST(FileCards, AFileNameIsNeverTakenForMarkUp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir in(folder.path());
    // The tag and the ampersand must come out escaped. The %2 must survive: chained arg() calls
    // would replace it with a later value.
    WriteBytes(in.filePath(QStringLiteral("<b>%2 & co L.wav")), MonoWav(16, SampleBytes(100, 1)));
    WriteBytes(in.filePath(QStringLiteral("<b>%2 & co R.wav")), MonoWav(16, SampleBytes(100, 1)));
    JobList jobs;
    jobs.m_arrNewPaths << in.filePath(QStringLiteral("<b>%2 & co L.wav"));
    jobs.AddNewPaths();
    ASSERT_EQ(jobs.Rows().size(), 1u);
    EXPECT_EQ(FileDetailCard(jobs.Rows()[0]),
              PairText("&lt;b&gt;%2 &amp; co L.wav", "&lt;b&gt;%2 &amp; co R.wav", FormatNumber(48000), "16", "PCM")
                  + "</td>");
}

}  // namespace
