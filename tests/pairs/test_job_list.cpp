/*
 * Runs the job list against real files in a temporary folder, from a batch of added paths to the
 * rows made of it. Paths wait in a public list, lose their repeats and then become rows, at most
 * one per output name; a path whose output another take already holds is reported apart. Rows keep
 * the order of adding, and display goes through a separate list of row indexes. Each test has a
 * folder and a job list of its own.
 */
#include "pairs/JobList.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class JobListTest : public ::testing::Test {
protected:
    QString Put(const QString& relative, qsizetype dataBytes = 200)
    {
        const QString path = m_folder.filePath(relative);
        EXPECT_TRUE(WriteBytes(path, MonoWav(16, SampleBytes(dataBytes, std::uint32_t(relative.size())))));
        return path;
    }

    void Add(const QStringList& paths)
    {
        // The assignment replaces the waiting paths, so each call is one intake; repeats must go
        // before rows are made of them.
        m_jobs.m_arrNewPaths = paths;
        m_jobs.RemoveDuplicatePaths();
        m_jobs.AddNewPaths();
    }

    QStringList OutputNamesShown() const
    {
        QStringList names;
        for (int row : m_jobs.DisplayOrder())
            names << m_jobs.Rows().at(size_t(row)).m_strOutputName;
        return names;
    }

    QTemporaryDir m_folder;
    JobList m_jobs;
};

TEST_F(JobListTest, RepeatedPathsAreDroppedIgnoringCase)
{
    // Entries 2, 4 and 6 repeat an earlier one once case is folded, Ä with ä included; the same
    // name under /b is another path and stays, and the first spelling survives.
    m_jobs.m_arrNewPaths = {QStringLiteral("/a/Take L.wav"),  QStringLiteral("/a/take l.WAV"),
                            QStringLiteral("/a/Ärger L.wav"), QStringLiteral("/a/ärger l.wav"),
                            QStringLiteral("/b/Take L.wav"),  QStringLiteral("/a/Take L.wav")};
    EXPECT_TRUE(m_jobs.RemoveDuplicatePaths());
    EXPECT_EQ(m_jobs.m_arrNewPaths, (QStringList{QStringLiteral("/a/Take L.wav"), QStringLiteral("/a/Ärger L.wav"),
                                                 QStringLiteral("/b/Take L.wav")}));
}

TEST_F(JobListTest, OneRowPerOutputNameTheFirstWinning)
{
    ASSERT_TRUE(m_folder.path().size() > 0);
    QDir(m_folder.path()).mkdir(QStringLiteral("second"));
    const QString left = Put(QStringLiteral("Take L.wav"));
    const QString right = Put(QStringLiteral("Take R.wav"));
    Add({right, left});
    ASSERT_EQ(m_jobs.Rows().size(), 1u);
    EXPECT_EQ(m_jobs.Rows()[0].m_strSourcePath, right);
    EXPECT_TRUE(m_jobs.Rows()[0].m_bValid);
    // Both halves of one take make one row: nothing is left out.
    EXPECT_TRUE(m_jobs.LeftOut().empty());

    const QString elsewhere = Put(QStringLiteral("second/Take L.wav"));
    Put(QStringLiteral("second/Take R.wav"));
    // The second folder's take would also give Take.wav, so it makes no row. The two notes names
    // fit no convention, keep their own names as output and differ only in case, so they share one
    // invalid row.
    Add({elsewhere, m_folder.filePath(QStringLiteral("notes.wav")), m_folder.filePath(QStringLiteral("NOTES.wav"))});
    ASSERT_EQ(m_jobs.Rows().size(), 2u);
    EXPECT_EQ(m_jobs.Rows()[0].m_strSourcePath, right);
    EXPECT_EQ(m_jobs.Rows()[1].m_strOutputName, QStringLiteral("notes.wav"));
    EXPECT_FALSE(m_jobs.Rows()[1].m_bValid);
    EXPECT_EQ(m_jobs.InvalidCount(), 1);
    EXPECT_TRUE(m_jobs.m_arrNewPaths.isEmpty());
}

TEST_F(JobListTest, AnotherTakeWithATakenOutputNameIsSaidLeftOut)
{
    QDir(m_folder.path()).mkdir(QStringLiteral("second"));
    const QString blank = Put(QStringLiteral("X L.wav"));
    Put(QStringLiteral("X R.wav"));
    const QString dotted = Put(QStringLiteral("X.L.wav"));
    Put(QStringLiteral("X.R.wav"));
    const QString elsewhere = Put(QStringLiteral("second/x L.wav"));
    Put(QStringLiteral("second/x R.wav"));
    Add({blank, dotted, elsewhere});
    ASSERT_EQ(m_jobs.Rows().size(), 1u);
    const QStringList expected{
        QStringLiteral("%1: left out, its output X.wav is already the output of %2").arg(dotted, blank),
        QStringLiteral("%1: left out, its output x.wav is already the output of %2").arg(elsewhere, blank)};
    QStringList said;
    for (const LeftOutPath& leftOut : m_jobs.LeftOut())
        said << DescribeLeftOut(leftOut);
    EXPECT_EQ(said, expected);

    // A later intake says its own; the take already listed, named again, is no news.
    Add({m_folder.filePath(QStringLiteral("X R.wav")), dotted});
    // Only the latest intake is reported: one path now, after two before.
    ASSERT_EQ(m_jobs.LeftOut().size(), 1u);
    EXPECT_EQ(m_jobs.LeftOut()[0].path, dotted);
    EXPECT_EQ(m_jobs.Rows().size(), 1u);
}

TEST_F(JobListTest, ShowsRowsByOutputNameWhileKeepingTheirOrder)
{
    // Case is ignored and digits count as numbers: plain text order would put B2 before a, and
    // Take 10 before Take 2.
    Add({Put(QStringLiteral("b L.wav")), Put(QStringLiteral("Take 10 L.wav")), Put(QStringLiteral("a L.wav")),
         Put(QStringLiteral("Take 2 L.wav")), Put(QStringLiteral("B2 L.wav"))});
    EXPECT_EQ(m_jobs.Rows()[0].m_strOutputName, QStringLiteral("b.wav"));
    EXPECT_EQ(OutputNamesShown(),
              (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("B2.wav"),
                           QStringLiteral("Take 2.wav"), QStringLiteral("Take 10.wav")}));
}

TEST_F(JobListTest, RemovesChosenRowsAndClears)
{
    Add({Put(QStringLiteral("a L.wav")), Put(QStringLiteral("b L.wav")), Put(QStringLiteral("c L.wav"))});
    // Indexes refer to the list before the call, in no set order, and 7, past the end, is ignored.
    m_jobs.RemoveRows({2, 0, 7});
    ASSERT_EQ(m_jobs.Rows().size(), 1u);
    EXPECT_EQ(m_jobs.Rows()[0].m_strOutputName, QStringLiteral("b.wav"));
    m_jobs.Clear();
    EXPECT_TRUE(m_jobs.Rows().empty());
    EXPECT_EQ(m_jobs.InvalidCount(), 0);
}

}  // namespace
