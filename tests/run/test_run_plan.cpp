// The plan of a run at the limits the run meets: the names the destination's file system
// takes, a folder that says it takes files and refuses them, and the files the process may
// hold open at once. What the plan refuses, the dry run says and the run never writes.

#include "pairs/DropIntake.h"
#include "pairs/JobList.h"
#include "run/RunPlan.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

class RunPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkdir(In(QString())));
        ASSERT_TRUE(QDir().mkdir(Out(QString())));
    }

    QString In(const QString& name) const { return m_folder.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_folder.filePath(QStringLiteral("out/") + name); }

    // A file of channels channels named by itself, to be split.
    QString PutMultichannel(const QString& name, std::uint16_t channels) const
    {
        const QString path = In(name);
        EXPECT_TRUE(
            WriteBytes(path, WavBuilder().Fmt(1, channels, 48000, 16).Data(SampleBytes(channels * 200, 1)).Build()));
        return path;
    }

    // The plan of a run of paths, each named by itself, into destination.
    RunPlan Plan(const QStringList& paths, const QString& destination)
    {
        m_jobs = std::make_unique<JobList>();
        m_jobs->QueueIntake(DropIntake{paths, {}, {}, {}});
        m_jobs->AddNewPaths();
        return PlanRun(*m_jobs, destination, OutputGuard(*m_jobs), ExistingOutputs::Ask, {});
    }

    // The plan of the row whose source is path.
    const RowPlan& RowOf(const RunPlan& plan, const QString& path) const
    {
        for (const RowPlan& row : plan.rows) {
            if (m_jobs->Rows().at(size_t(row.row)).m_strSourcePath == path)
                return row;
        }
        ADD_FAILURE() << "no row of " << path.toStdString();
        return plan.rows.front();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<JobList> m_jobs;
};

// A mono's name is its source's with ".L" or "_1" added: a source whose name is near the
// longest its file system takes gives monos too long for it. Their names are measured in the
// bytes of the name as the system spells it, not in characters.
TEST_F(RunPlanTest, AMonoWhoseNameIsLongerThanTheFileSystemTakesIsRefused)
{
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(QFile::encodeName(Out(QString())).constData(), &volume), 0);
    const auto longest = qsizetype(volume.f_namemax);
    ASSERT_GE(longest, 12);
    // Stems whose monos ("STEM.L.wav") take the longest name, and one byte more. "é" is two
    // bytes: such a name is far fewer characters long.
    const qsizetype fits = longest - 6;
    const QString ascii(fits, u'x');
    const QString accented = QString(fits / 2, QChar(0xE9)) + QString(fits % 2, u'x');
    const struct Case {
        QString stem;
        bool refused;
    } cases[] = {
        {ascii, false},
        {ascii + u'x', true},
        {accented, false},
        {accented + u'x', true},
    };
    QStringList sources;
    for (const Case& c : cases)
        sources << PutMultichannel(c.stem + QStringLiteral(".wav"), 2);
    const RunPlan plan = Plan(sources, Out(QString()));
    ASSERT_EQ(plan.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const qsizetype monoBytes = QFile::encodeName(c.stem + QStringLiteral(".L.wav")).size();
        SCOPED_TRACE(monoBytes);
        ASSERT_EQ(monoBytes, c.refused ? longest + 1 : longest);
        const RowPlan& row = RowOf(plan, sources.at(qsizetype(i)));
        if (!c.refused) {
            EXPECT_EQ(row.action, RowAction::Write) << row.reason.toStdString();
            continue;
        }
        EXPECT_EQ(row.action, RowAction::Refused);
        EXPECT_EQ(row.reason, QStringLiteral("its name is %1 bytes long; the destination's file system takes names "
                                             "of up to %2 bytes")
                                  .arg(monoBytes)
                                  .arg(longest));
        EXPECT_EQ(row.outputPath, Out(c.stem + QStringLiteral(".L.wav")));
    }
}

// Root may write in any folder by its mode, and the system says so of /sys; yet no file can
// be made there. The plan tries, as the run would, and refuses with the system's reason.
TEST_F(RunPlanTest, AFolderThatSaysItTakesFilesAndRefusesThemIsRefused)
{
    const QString folder = QStringLiteral("/sys");
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        GTEST_SKIP() << "the system does not call /sys writable for this user";
    const QString take = PutMultichannel(QStringLiteral("Take.wav"), 2);
    const RunPlan plan = Plan({take}, folder);
    EXPECT_EQ(plan.StartProblem().text,
              QStringLiteral("No file can be created in the destination folder (Permission denied):\n/sys"));
    EXPECT_FALSE(plan.RunsThrough());

    // A folder that takes files: the try leaves nothing behind, hidden or not.
    const RunPlan writable = Plan({take}, Out(QString()));
    EXPECT_TRUE(writable.StartProblem().text.isEmpty()) << writable.StartProblem().text.toStdString();
    EXPECT_TRUE(QDir(Out(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A split holds each mono open until all take their names together: a row that needs more
// files open than the process may hold is refused, with both numbers; a smaller one is not.
TEST_F(RunPlanTest, ARowThatNeedsMoreOpenFilesThanTheProcessMayHoldIsRefused)
{
    const QString wide = PutMultichannel(QStringLiteral("Wide.wav"), 16);
    const QString stereo = PutMultichannel(QStringLiteral("Stereo.wav"), 2);
    // The files this process holds, but the one the listing takes.
    const qsizetype open =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()
        - 1;
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Room for the stereo split's three files and its two monos' folders, not for sixteen monos.
    const rlim_t limit = rlim_t(open) + 24;
    ASSERT_LE(limit, saved.rlim_max);
    struct rlimit lowered = saved;
    lowered.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const RunPlan plan = Plan({wide, stereo}, Out(QString()));
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_EQ(plan.rows.size(), 2u);

    const RowPlan& refused = RowOf(plan, wide);
    EXPECT_EQ(refused.action, RowAction::Refused);
    static const QRegularExpression said(QStringLiteral(
        "^it needs (\\d+) files open at once; the system lets this program open (\\d+) \\(ulimit -n\\)$"));
    const QRegularExpressionMatch match = said.match(refused.reason);
    ASSERT_TRUE(match.hasMatch()) << refused.reason.toStdString();
    // More than the limit: the source, and each mono with its folder, besides what the process holds.
    EXPECT_GT(match.captured(1).toULongLong(), std::uint64_t(limit));
    EXPECT_GE(match.captured(1).toULongLong(), 1u + 2u * 16u);
    EXPECT_EQ(match.captured(2).toULongLong(), std::uint64_t(limit));
    EXPECT_EQ(RowOf(plan, stereo).action, RowAction::Write) << RowOf(plan, stereo).reason.toStdString();
}

}  // namespace
