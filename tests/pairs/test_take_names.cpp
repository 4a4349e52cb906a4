// What the files of one name in a folder make: takes whose names differ only in letter case,
// files beside a take that no convention joins, and the spelling of a joined file's extension.

#include "pairs/DropIntake.h"
#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TakeNamesTest : public ::testing::Test {
protected:
    // A 16-bit file of 100 frames, each of a take alike in length and format.
    void Put(const QString& name, std::uint16_t channels = 1)
    {
        ASSERT_TRUE(WriteBytes(Path(name), WavBuilder()
                                               .Fmt(1, channels, 48000, 16)
                                               .Data(SampleBytes(200 * channels, std::uint32_t(qHash(name))))
                                               .Build()));
    }
    void PutAll(const QStringList& names)
    {
        for (const QString& name : names)
            Put(name);
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // A new list of the paths, as the window and the command line make it.
    void Add(const QStringList& paths)
    {
        m_jobs = std::make_unique<JobList>();
        m_jobs->QueueIntake(CollectDroppedPaths(paths));
        m_jobs->RemoveDuplicatePaths();
        m_jobs->AddNewPaths();
    }

    QStringList LeftOutSaid() const
    {
        QStringList said;
        for (const LeftOutPath& leftOut : m_jobs->LeftOut())
            said << DescribeLeftOut(leftOut);
        return said;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<JobList> m_jobs;
};

// Where the file system tells case apart, "Take L.wav" and "take L.wav" are two takes, whose
// outputs would be one file on exFAT, NTFS or a Windows share: the second is said left out.
TEST_F(TakeNamesTest, TakesWhoseNamesDifferOnlyInLetterCaseAreEachSaid)
{
    const struct Case {
        const char* what;
        QStringList first;  // the take that keeps its row, in the order the folder gives them
        QStringList other;
        const char* output;
        const char* otherOutput;
        int channels;
    } cases[] = {
        {"blank pairs", {"Take L.wav", "Take R.wav"}, {"take L.wav", "take R.wav"}, "Take.wav", "take.wav", 2},
        {"dot pairs", {"Take.L.wav", "Take.R.wav"}, {"take.L.wav", "take.R.wav"}, "Take.wav", "take.wav", 2},
        {"stems",
         {"Mix.C.wav", "Mix.L.wav", "Mix.R.wav"},
         {"mix.C.wav", "mix.L.wav", "mix.R.wav"},
         "Mix.wav",
         "mix.wav",
         3},
        {"tracks", {"T01_1.wav", "T01_2.wav"}, {"t01_1.wav", "t01_2.wav"}, "T01.wav", "t01.wav", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QString::fromUtf8(c.what);
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(folder));
        for (const QString& name : c.first + c.other)
            Put(folder + u'/' + name);
        Add({Path(folder)});
        ASSERT_EQ(m_jobs->Rows().size(), 1u);
        const PairEntry& row = m_jobs->Rows().front();
        EXPECT_TRUE(row.m_bValid) << DescribeInvalidRow(row).toStdString();
        EXPECT_EQ(row.m_strOutputName, QString::fromUtf8(c.output));
        EXPECT_EQ(row.m_nChannels, c.channels);
        QStringList sources;
        for (const QString& name : c.first)
            sources << Path(folder + u'/' + name);
        QStringList found = row.SourcePaths();
        found.sort();
        EXPECT_EQ(found, sources) << "each take is found by its own spelling";
        QStringList expected;
        for (const QString& name : c.other)
            expected << QStringLiteral("%1: left out, its output %2 is already the output of %3")
                            .arg(Path(folder + u'/' + name), QString::fromUtf8(c.otherOutput), sources.front());
        EXPECT_EQ(LeftOutSaid(), expected);
    }

    // One file named in another letter case where none is spelled so is still one take.
    PutAll({QStringLiteral("Solo L.wav"), QStringLiteral("Solo R.wav")});
    Add({Path(QStringLiteral("Solo L.wav")), Path(QStringLiteral("SOLO L.wav")), Path(QStringLiteral("solo r.wav"))});
    EXPECT_EQ(m_jobs->Rows().size(), 1u);
    EXPECT_TRUE(m_jobs->LeftOut().empty());
}

// A mono file of the take's name, a separator and a word that no convention joins would make no
// channel of the output: the take's notes name it, and the row is still written.
TEST_F(TakeNamesTest, AFileBesideATakeThatNoConventionJoinsIsNamed)
{
    PutAll({QStringLiteral("Mix.L.wav"), QStringLiteral("Mix.R.wav"), QStringLiteral("Mix.C.wav"),
            QStringLiteral("Mix.LFE.wav")});
    // Strangers, each a mono file that could have been a stem.
    PutAll({QStringLiteral("Mix.Lt.wav"), QStringLiteral("mix Rt.WAV"), QStringLiteral("Mix_Dialog.wav")});
    // Files that are not: the take's output name, a number, a file of several channels, the
    // members of other takes by any convention, a recorder's extra file, a longer name.
    PutAll({QStringLiteral("Mix.wav"), QStringLiteral("Mix 2.wav"), QStringLiteral("Mix.Alt L.wav"),
            QStringLiteral("Mix.Alt R.wav"), QStringLiteral("Mix_T3_1.wav"), QStringLiteral("Mix_T3_2.wav"),
            QStringLiteral("Mix_Tr1.wav"), QStringLiteral("Mix_Tr1_D.wav"), QStringLiteral("Mixdown.wav")});
    Put(QStringLiteral("Mix.Alt.wav"), 2);
    Add({Path(QStringLiteral("Mix.C.wav"))});
    ASSERT_EQ(m_jobs->Rows().size(), 1u);
    const PairEntry& row = m_jobs->Rows().front();
    ASSERT_TRUE(row.m_bValid) << DescribeInvalidRow(row).toStdString();
    EXPECT_EQ(row.m_nChannels, 4);
    EXPECT_EQ(DescribeRowNotes(row), (QStringList{QStringLiteral("left out: mix Rt.WAV: no stem of that name"),
                                                  QStringLiteral("left out: Mix.Lt.wav: no stem of that name"),
                                                  QStringLiteral("left out: Mix_Dialog.wav: no stem of that name")}));

    // A pair and a recorder's tracks say theirs alike.
    PutAll({QStringLiteral("Take L.wav"), QStringLiteral("Take R.wav"), QStringLiteral("Take.Lt.wav"),
            QStringLiteral("T02_1.wav"), QStringLiteral("T02_2.wav"), QStringLiteral("T02_Boom.wav")});
    Add({Path(QStringLiteral("Take L.wav")), Path(QStringLiteral("T02_2.wav"))});
    ASSERT_EQ(m_jobs->Rows().size(), 2u);
    EXPECT_EQ(DescribeRowNotes(m_jobs->Rows()[0]),
              QStringList{QStringLiteral("left out: Take.Lt.wav: no stem of that name")});
    EXPECT_EQ(DescribeRowNotes(m_jobs->Rows()[1]),
              QStringList{QStringLiteral("left out: T02_Boom.wav: no stem of that name")});
}

// A split keeps its source's ".WAV"; a join gives it back: "Scene12A_T3_1.WAV" and the rest
// join as "Scene12A_T3.WAV". Where the members spell it differently, the first one's counts.
TEST_F(TakeNamesTest, AJoinedFileSpellsItsExtensionAsItsFirstMember)
{
    const struct Case {
        QStringList files;
        const char* added;
        const char* output;
    } cases[] = {
        {{"Scene12A_T3_1.WAV", "Scene12A_T3_2.WAV", "Scene12A_T3_3.WAV"}, "Scene12A_T3_2.WAV", "Scene12A_T3.WAV"},
        {{"Take L.WAV", "Take R.WAV"}, "Take R.WAV", "Take.WAV"},
        {{"Mixed L.Wav", "Mixed R.wav"}, "Mixed R.wav", "Mixed.Wav"},
        {{"F.L.wav", "F.R.WAV", "F.C.WAV"}, "F.C.WAV", "F.wav"},
        {{"Lone R.WAV"}, "Lone R.WAV", "Lone.WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        for (const QString& name : c.files)
            Put(name);
        Add({Path(QString::fromUtf8(c.added))});
        ASSERT_EQ(m_jobs->Rows().size(), 1u);
        EXPECT_EQ(m_jobs->Rows().front().m_strOutputName, QString::fromUtf8(c.output));
    }
}

}  // namespace
