/*
 * Joins left and right WAV halves through a real ProcessingRun in a temporary folder, then checks
 * the report, the rows, the view's record and the files left on disk. A test writes its sources,
 * queues the left paths in the job list and starts a run, with a ScriptedView standing in for the
 * user. The view gives the prepared answers and records each question, message and row result. Its
 * onPump and onDone hooks let a test change files, cancel or start a second run at a chosen point
 * of the work. Order matters throughout: what happens before AddNewPaths is listed, and what
 * happens after it counts as a change since the listing.
 */
#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "run/ProcessingRun.h"
#include "run/Sizes.h"
#include "tests/common/FullDisk.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/ScriptedView.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <map>

namespace {

// Not a WAV file at all, so finding these exact bytes under an output name proves that the file
// was left alone, and IsJoined cannot mistake them for a written take.
const QByteArray kEarlier = "an earlier file the user agreed to keep";

// Gives each test its own source and destination folders, one job list, one run and the view that
// answers for the user. The two folders are kept apart so that a pair's output does not land
// beside its halves unless a test asks for that.
class ProcessingRunTest : public ::testing::Test {
protected:
    // Each half holds two full blocks and a tail, so a write pumps three times.
    static constexpr qsizetype kHalfBytes = 2 * 614400 + 1000;

    void SetUp() override
    {
        // An empty name yields the folder's own path with a slash at its end. QTemporaryDir makes
        // the outer folder only, so both subfolders have to exist before any test writes a file.
        ASSERT_TRUE(QDir().mkdir(In(QString())));
        ASSERT_TRUE(QDir().mkdir(Out(QString())));
    }

    // The name is simply appended, so it may hold a subfolder, as in "other/A L.wav". The
    // subfolder itself has to be made first.
    QString In(const QString& name) const { return m_folder.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_folder.filePath(QStringLiteral("out/") + name); }

    // Queues the left half alone; the listing has to find the right one by its name. The right
    // half's seed is 100 higher, so that the two channels differ and a swapped or doubled channel
    // can be told from a correct one. Nothing is a row yet: that takes AddNewPaths.
    void PutPair(const QString& stem, std::uint32_t seed)
    {
        WriteBytes(In(stem + QStringLiteral(" L.wav")), MonoWav(16, SampleBytes(kHalfBytes, seed)));
        WriteBytes(In(stem + QStringLiteral(" R.wav")), MonoWav(16, SampleBytes(kHalfBytes, seed + 100)));
        m_jobs.m_arrNewPaths << In(stem + QStringLiteral(" L.wav"));
    }

    // Rows are shown by output name, so A, B and C become the items 0, 1 and 2 that the tests
    // index by.
    void PutThreePairs()
    {
        PutPair(QStringLiteral("A"), 1);
        PutPair(QStringLiteral("B"), 2);
        PutPair(QStringLiteral("C"), 3);
    }

    void PutEarlierOutputs(const QStringList& names)
    {
        for (const QString& name : names)
            WriteBytes(Out(name), kEarlier);
    }

    // Takes the list and the view as they stand. Tests call it directly when the listing must come
    // earlier than the run, or when a second run has to reuse the same view and what it recorded.
    RunReport Run(ScriptedView& view) { return m_run.Run(m_jobs, Out(QString()), view); }

    // Lists the pairs, then runs with a front end that the script prepares.
    RunReport Run(const std::function<void(ScriptedView&)>& script = {})
    {
        // The listing comes before the script on purpose: a script that rewrites or deletes a half
        // thereby changes it after it was listed. Calling this again in a loop must leave the
        // known rows as they are, for the looping tests expect the same three outcomes each time.
        m_jobs.AddNewPaths();
        // A new view for each run drops the answers, questions and results of the one before, so
        // what a test reads afterwards belongs to its latest run.
        m_view.emplace(m_run);
        if (script)
            script(*m_view);
        return Run(*m_view);
    }

    // Every message of a run reaches the user through its view, whatever thread it runs on.
    void TearDown() override
    {
        EXPECT_TRUE(m_messages.messages.isEmpty()) << m_messages.messages.join(u'\n').toStdString();
    }

    // Judges by shape, not by samples: two channels and the bytes of both halves, 2 * 1229800 =
    // 2459600. That is enough to tell a finished output from kEarlier, from a file cut short and
    // from the small takes that some tests write under the same name.
    bool IsJoined(const QString& name)
    {
        const SndfileView view = ReadWithSndfile(Out(name));
        return view.opened && view.channels == 2 && view.data.size() == 2 * kHalfBytes;
    }

    // Hidden files are included so that an unfinished output left under a dot name would show up
    // in the comparison. Folders are left out, and subfolders are not searched.
    QStringList OutputFolder() const { return QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden); }

    // Declared first and so destroyed last: the folder and its files outlive the list, the run and
    // the view that work on them.
    QTemporaryDir m_folder;
    JobList m_jobs;
    ProcessingRun m_run;
    // Built on m_run and declared after it, so that it is destroyed first. It stays alive when a
    // run has ended, which is how the tests can still read what was asked and shown.
    std::optional<ScriptedView> m_view;
    MessageRecorder m_messages;
};

// The plain case, which the other tests vary. The maps are compared whole, so an entry for a row
// that does not exist would fail as well. The busy flag has to be up while the run pumps and down
// again once it returns.
TEST_F(ProcessingRunTest, WritesEveryPairAndMarksItProcessed)
{
    PutThreePairs();
    const RunReport report = Run();
    EXPECT_TRUE(report.AllWritten());
    for (const QString& name : {QStringLiteral("A.wav"), QStringLiteral("B.wav"), QStringLiteral("C.wav")})
        EXPECT_TRUE(IsJoined(name)) << name.toStdString();
    EXPECT_EQ(m_view->status, (std::map<int, QString>{{0, QStringLiteral("Processed")},
                                                      {1, QStringLiteral("Processed")},
                                                      {2, QStringLiteral("Processed")}}));
    EXPECT_EQ(m_view->visited, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_view->bold, (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));
    EXPECT_EQ(m_view->lastPercent, 100);
    EXPECT_TRUE(m_view->questions.isEmpty());
    EXPECT_TRUE(m_view->busyWhilePumping);
    EXPECT_FALSE(m_run.IsBusy());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

TEST_F(ProcessingRunTest, YesToAllAsksOnce)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("A.wav"), QStringLiteral("B.wav"), QStringLiteral("C.wav")});
    // One answer is scripted for three existing files. It has to cover B and C as well, which is
    // why A.wav is the sole question recorded.
    const RunReport report = Run([](ScriptedView& view) { view.overwriteAnswers = {OverwriteChoice::YesToAll}; });
    EXPECT_TRUE(report.AllWritten());
    EXPECT_EQ(m_view->questions, QStringList{Out(QStringLiteral("A.wav"))});
    EXPECT_TRUE(IsJoined(QStringLiteral("C.wav")));
}

// Each case starts with earlier files for A and B and none for C. With No then Yes, A is kept, B
// is replaced and C is written unasked: two questions. With No To All the single answer covers A
// and B, and C is still written because nothing stands in its way. Cancel at A's question leaves A
// itself not reached, since nothing of it was begun.
TEST_F(ProcessingRunTest, NoKeepsOneFileNoToAllEveryOneAndCancelStops)
{
    using O = ItemOutcome;
    const RowResult kept = RowResult::Kept();
    const RowResult notReached = RowResult::NotReached();
    struct Case {
        const char* name;
        std::deque<OverwriteChoice> answers;
        std::vector<ItemOutcome> outcomes;
        std::vector<RowResult> results;
        int questions;
    } cases[] = {
        {"No keeps A and goes on",
         {OverwriteChoice::No, OverwriteChoice::Yes},
         {O::Kept, O::Written, O::Written},
         {kept, RowResult::Processed({}), RowResult::Processed({})},
         2},
        {"No To All keeps A and B, asked once",
         {OverwriteChoice::NoToAll},
         {O::Kept, O::Kept, O::Written},
         {kept, kept, RowResult::Processed({})},
         1},
        {"Cancel stops the run at A",
         {OverwriteChoice::Cancel},
         {O::NotReached, O::NotReached, O::NotReached},
         {notReached, notReached, notReached},
         1},
    };
    PutThreePairs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh folder, the C.wav written by one case would be an existing file in the
        // next and raise a question the case does not count.
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(Out(QString())));
        PutEarlierOutputs({QStringLiteral("A.wav"), QStringLiteral("B.wav")});
        const RunReport report = Run([&](ScriptedView& view) { view.overwriteAnswers = c.answers; });
        EXPECT_EQ(report.outcomes, c.outcomes);
        EXPECT_EQ(m_view->questions.size(), c.questions);
        for (int item = 0; item < 3; ++item)
            EXPECT_EQ(m_view->results[item], c.results[size_t(item)]) << item;
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
        // The comparison runs both ways: B's earlier bytes must be gone if B was written and must
        // be there if it was not.
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))) == kEarlier, c.outcomes[1] != O::Written);
        EXPECT_EQ(QFile::exists(Out(QStringLiteral("C.wav"))), c.outcomes[2] == O::Written);
        EXPECT_FALSE(report.AllWritten());
        // A kept file satisfies AllWrittenOrKept but not AllWritten. In the cancelled case the
        // rows were not reached, so neither holds; the first outcome is enough to tell the cases
        // apart.
        EXPECT_EQ(report.AllWrittenOrKept(), c.outcomes[0] == O::Kept);
        EXPECT_EQ(m_view->bold, (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));
    }
}

TEST_F(ProcessingRunTest, KeepingEveryExistingFileAsksNothingAndWritesTheRest)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("B.wav")});
    // Set on the run rather than answered in the view: the choice is made beforehand, so B is kept
    // without a question and the report still counts as complete under AllWrittenOrKept.
    m_run.SetExistingOutputs(ExistingOutputs::Keep);
    const RunReport report = Run();
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Written, ItemOutcome::Kept, ItemOutcome::Written}));
    EXPECT_TRUE(report.AllWrittenOrKept());
    EXPECT_TRUE(m_view->questions.isEmpty());
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))), kEarlier);
    EXPECT_EQ(m_view->results[1], RowResult::Kept());
    EXPECT_TRUE(IsJoined(QStringLiteral("C.wav")));
}

TEST_F(ProcessingRunTest, ARunNeverReplacesAFileItWroteItself)
{
    // Renamed to the name the next row writes, then Yes To All: that row is refused.
    PutThreePairs();
    // A.wav exists, so row A raises a question and is renamed to B.wav, which is free at that
    // moment. When row B comes, its output is there, but this run made it; replacing it would lose
    // A's take, so the row fails whatever was answered.
    PutEarlierOutputs({QStringLiteral("A.wav")});
    const RunReport renamed = Run([this](ScriptedView& view) {
        view.overwriteAnswers = {OverwriteChoice::Rename, OverwriteChoice::YesToAll};
        view.newName = Out(QStringLiteral("B.wav"));
    });
    EXPECT_EQ(renamed.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Written, ItemOutcome::Failed, ItemOutcome::Written}));
    EXPECT_EQ(m_view->goOnAsked, QStringList{QStringLiteral("%1 was not written: an earlier row of this run writes it.")
                                                 .arg(Out(QStringLiteral("B.wav")))});
    // Shows that B.wav holds A's sound. The samples start after a 44-byte header, and the first
    // stereo frame is four bytes: the first two-byte sample of the left half, then that of the
    // right.
    const SndfileView fromA = ReadWithSndfile(Out(QStringLiteral("B.wav")));
    EXPECT_EQ(fromA.data.left(4), ReadBytes(In(QStringLiteral("A L.wav"))).mid(44, 2)
                                      + ReadBytes(In(QStringLiteral("A R.wav"))).mid(44, 2));
}

// A shorter half is padded with silence and the row says so, with the summary's count; a
// header that claims more than its file holds is said as a damaged file.
TEST_F(ProcessingRunTest, APaddedHalfIsSaidOnItsRow)
{
    // At 48000 samples of two bytes a second, 96000 bytes last 1.00 s and the right half's 48000
    // last 0.50 s, so 0.50 s of silence is added. Its header claims 3 * 96000 bytes, that is 3.00
    // s. The padding must follow from the bytes present, not from the claim.
    WriteBytes(In(QStringLiteral("P L.wav")), MonoWav(16, SampleBytes(96000, 1)));
    WriteBytes(In(QStringLiteral("P R.wav")),
               WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField(SampleBytes(48000, 2), 3 * 96000).Build());
    m_jobs.m_arrNewPaths << In(QStringLiteral("P L.wav"));
    const RunReport report = Run();
    EXPECT_TRUE(report.AllWritten());
    EXPECT_EQ(report.padded, 1);
    // The padding is known from the run and stands in the row's result; the false size is a
    // property of the listed file and is read from the job list's row instead.
    EXPECT_EQ(m_view->results[0].notes, QStringList{QStringLiteral("right half padded with 0.50 s of silence")});
    EXPECT_EQ(DescribeRowNotes(m_jobs.Rows().front()),
              QStringList{QStringLiteral("right half: data chunk claims 3.00 s, the file holds 0.50 s")});
}

// A half changed between the listing and the run is read as it is now, and the row says so.
TEST_F(ProcessingRunTest, AHalfChangedSinceItWasListedIsSaid)
{
    // The script cuts the right half to 1000 bytes after it was listed at 1229800. The missing
    // 1228800 bytes at 96000 a second make 12.80 s of silence. The note on the change comes before
    // the one on the padding.
    PutPair(QStringLiteral("A"), 1);
    const QByteArray cut = SampleBytes(1000, 9);
    const RunReport report = Run([&](ScriptedView&) { WriteBytes(In(QStringLiteral("A R.wav")), MonoWav(16, cut)); });
    EXPECT_TRUE(report.AllWritten());
    EXPECT_EQ(m_view->results[0].notes, (QStringList{QStringLiteral("right half changed since it was listed"),
                                                     QStringLiteral("right half padded with %1 s of silence")
                                                         .arg(double(kHalfBytes - 1000) / 2 / 48000, 0, 'f', 2)}));
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("A.wav"))).data,
              InterleavedFrames(SampleBytes(kHalfBytes, 1), cut, 2, 0));
}

// A rename settles one row only: B's existing file raises its own question, answered with Yes. The
// result of row A carries the new path, while B's path is empty because it was written under its
// expected name.
TEST_F(ProcessingRunTest, RenameWritesUnderTheNewNameAndAsksAgainLater)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("A.wav"), QStringLiteral("B.wav")});
    const RunReport report = Run([this](ScriptedView& view) {
        view.overwriteAnswers = {OverwriteChoice::Rename, OverwriteChoice::Yes};
        view.newName = Out(QStringLiteral("A renamed.wav"));
    });
    EXPECT_TRUE(report.AllWritten());
    EXPECT_EQ(m_view->questions.size(), 2);
    EXPECT_EQ(m_view->renameAskedFor, QStringList{Out(QStringLiteral("A.wav"))});
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
    EXPECT_TRUE(IsJoined(QStringLiteral("A renamed.wav")));
    EXPECT_TRUE(IsJoined(QStringLiteral("B.wav")));
    EXPECT_EQ(m_view->results[0], RowResult::Processed(Out(QStringLiteral("A renamed.wav"))));
    EXPECT_EQ(m_view->results[1], RowResult::Processed(QString()));
}

TEST_F(ProcessingRunTest, RenameOntoASourceOrGivenUpAsksAgain)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("A.wav")});
    const QByteArray source = ReadBytes(In(QStringLiteral("A R.wav")));
    // The first choice names A's own right half, which must be refused with a message; the second
    // has no value, as when the user gives up choosing a name, and needs no message. Both lead
    // back to the question about A.wav, hence two questions each time.
    for (const std::optional<QString>& chosen :
         {std::optional<QString>(In(QStringLiteral("A R.wav"))), std::optional<QString>()}) {
        // B and C were written in the previous round. Left in place they would raise questions of
        // their own and spoil the count.
        QFile::remove(Out(QStringLiteral("B.wav")));
        QFile::remove(Out(QStringLiteral("C.wav")));
        // The script's second answer is No.
        const RunReport report = Run([&](ScriptedView& view) {
            view.overwriteAnswers = {OverwriteChoice::Rename};
            view.newName = chosen;
        });
        EXPECT_EQ(report.outcomes,
                  (std::vector<ItemOutcome>{ItemOutcome::Kept, ItemOutcome::Written, ItemOutcome::Written}));
        EXPECT_EQ(m_view->questions.size(), 2);
        EXPECT_EQ(ReadBytes(In(QStringLiteral("A R.wav"))), source);
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
        EXPECT_EQ(m_view->said.size(), chosen ? 1 : 0);
        EXPECT_TRUE(m_view->goOnAsked.isEmpty());
    }
}

// The cancel falls on the second of B's three pumps, in the middle of its write and after the user
// agreed to replace the file. The earlier B.wav must survive even so, which means that the
// unfinished output may not touch it until it is complete.
TEST_F(ProcessingRunTest, CancelDuringTheSecondPairKeepsItsEarlierFileAndSkipsTheRest)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("B.wav")});
    const RunReport report = Run([](ScriptedView& view) {
        view.overwriteAnswers = {OverwriteChoice::Yes};
        view.onPump = [](ScriptedView& v) {
            if (v.barItem == 1 && v.pumpsInItem == 2)
                v.CancelRun();
        };
    });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Written, ItemOutcome::Discarded, ItemOutcome::NotReached}));
    EXPECT_EQ(report.discardedOutput, Out(QStringLiteral("B.wav")));
    // Only row C counts as skipped. B was begun and then thrown away, so it is reported as
    // discarded and named in discardedOutput.
    EXPECT_EQ(report.SkippedCount(), 1);
    EXPECT_EQ(m_view->status, (std::map<int, QString>{{0, QStringLiteral("Processed")},
                                                      {1, QStringLiteral("Cancelled")},
                                                      {2, QStringLiteral("Not written: the run was stopped")}}));
    EXPECT_TRUE(IsJoined(QStringLiteral("A.wav")));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))), kEarlier);
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("B.wav")}));
    EXPECT_EQ(m_view->visited, (std::vector<int>{0, 1, 2}));

    // The next run starts afresh.
    m_view->onPump = nullptr;
    // A.wav and B.wav exist by now, so the second run needs an answer for them. It passes only if
    // the cancel of the first run does not linger in the run or the view.
    m_view->overwriteAnswers = {OverwriteChoice::YesToAll};
    EXPECT_TRUE(Run(*m_view).AllWritten());
}

TEST_F(ProcessingRunTest, AnOutputThatIsASourceIsNeverWritten)
{
    // A: its output is a link to its own right half. X L.L.wav + X L.R.wav give X L.wav, the
    // left half of X, listed after it; both outputs are refused, the rest is written.
    PutPair(QStringLiteral("A"), 1);
    PutPair(QStringLiteral("B"), 2);
    ASSERT_TRUE(QFile::link(In(QStringLiteral("A R.wav")), Out(QStringLiteral("A.wav"))));
    WriteBytes(In(QStringLiteral("X L.L.wav")), MonoWav(16, SampleBytes(kHalfBytes, 5)));
    WriteBytes(In(QStringLiteral("X L.R.wav")), MonoWav(16, SampleBytes(kHalfBytes, 6)));
    WriteBytes(In(QStringLiteral("X L.wav")), MonoWav(16, SampleBytes(kHalfBytes, 7)));
    WriteBytes(In(QStringLiteral("X R.wav")), MonoWav(16, SampleBytes(kHalfBytes, 8)));
    m_jobs.m_arrNewPaths << In(QStringLiteral("X L.L.wav")) << In(QStringLiteral("X L.wav"));
    const QByteArray sourceA = ReadBytes(In(QStringLiteral("A R.wav")));
    const QByteArray sourceX = ReadBytes(In(QStringLiteral("X L.wav")));

    m_jobs.AddNewPaths();
    m_view.emplace(m_run);
    // Yes To All is ready, yet no question may be asked: a source is refused before the user could
    // agree to replace it. The output of A differs from the source in its path and is the same
    // file only through the link, so comparing paths would not be enough.
    m_view->overwriteAnswers = {OverwriteChoice::YesToAll};
    const RunReport first = Run(*m_view);
    EXPECT_EQ(first.outcomes[0], ItemOutcome::Failed);
    EXPECT_EQ(first.outcomes[1], ItemOutcome::Written);
    EXPECT_EQ(ReadBytes(In(QStringLiteral("A R.wav"))), sourceA);
    // Replacing the link with a new file would spare the source too, but the row is refused, so
    // the link itself has to be there still.
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("A.wav"))).isSymLink());
    EXPECT_EQ(m_view->goOnAsked, QStringList{QStringLiteral("%1 was not written: it is the source file %2.")
                                                 .arg(Out(QStringLiteral("A.wav")), In(QStringLiteral("A R.wav")))});
    EXPECT_TRUE(m_view->questions.isEmpty());

    // Into the sources' own folder, where "X L.wav" is the left half of X.
    m_view->said.clear();
    // With the sources' folder as destination, A.wav is an ordinary new name there and row A no
    // longer fails. The one failure left is X L.wav, where output and source are the same path.
    const RunReport second = m_run.Run(m_jobs, In(QString()), *m_view);
    EXPECT_EQ(ReadBytes(In(QStringLiteral("X L.wav"))), sourceX);
    EXPECT_EQ(m_view->said.filter(QStringLiteral("X L.wav was not written: it is the source file")).size(), 1);
    EXPECT_EQ(std::count(second.outcomes.begin(), second.outcomes.end(), ItemOutcome::Failed), 1);
}

// A.wav is free when the run begins and taken at the second of three pumps, so the check before
// the write cannot see it. The question has to come when the finished file is to be put in place,
// and the joined take must still be available for each answer, including a rename into another
// folder.
TEST_F(ProcessingRunTest, AFileThatTakesTheOutputNameDuringTheWriteIsAskedAbout)
{
    const QByteArray theirs = "another program's file, made while A was joined";
    struct Case {
        const char* name;
        OverwriteChoice answer;
        ItemOutcome outcome;
        bool theirsKept;
        const char* renamedTo;  // under out/
    } cases[] = {
        {"No keeps it", OverwriteChoice::No, ItemOutcome::Kept, true, nullptr},
        {"Yes replaces it", OverwriteChoice::Yes, ItemOutcome::Written, false, nullptr},
        {"Rename writes beside it", OverwriteChoice::Rename, ItemOutcome::Written, true, "A again.wav"},
        {"Rename into another folder writes there", OverwriteChoice::Rename, ItemOutcome::Written, true, "other/A.wav"},
    };
    PutThreePairs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Out(QString())).removeRecursively();
        // Makes the destination again together with its subfolder, as the line above has removed
        // both.
        ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("other"))));
        const QString renamed = c.renamedTo ? Out(QString::fromUtf8(c.renamedTo)) : QString();
        const RunReport report = Run([&](ScriptedView& view) {
            view.overwriteAnswers = {c.answer};
            view.newName = renamed;
            view.onPump = [&](ScriptedView& v) {
                if (v.barItem == 0 && v.pumpsInItem == 2) {
                    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("A.wav")), theirs));
                }
            };
        });
        EXPECT_EQ(report.outcomes[0], c.outcome);
        EXPECT_EQ(m_view->questions, QStringList{Out(QStringLiteral("A.wav"))});
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))) == theirs, c.theirsKept);
        EXPECT_EQ(IsJoined(QStringLiteral("A.wav")), !c.theirsKept);
        if (c.renamedTo) {
            EXPECT_TRUE(IsJoined(QString::fromUtf8(c.renamedTo)));
            EXPECT_EQ(m_view->results[0], RowResult::Processed(renamed));
        }
        // Nothing of the unfinished file is left, whatever the answer.
        EXPECT_TRUE(OutputFolder().filter(QStringLiteral("braidwell")).isEmpty())
            << OutputFolder().join(u' ').toStdString();
        EXPECT_TRUE(m_view->said.isEmpty());
    }
}

// The two runs share nothing but the folder. The second one runs from start to end inside a pump
// of the first, when the first has not yet put its A.wav in place; it therefore finds the name
// free and asks nothing, and the question falls to the first run.
TEST_F(ProcessingRunTest, TwoRunsIntoOneFolderLeaveBothOutputsOrAQuestion)
{
    // A second list, from another folder, whose take has the same output name.
    ASSERT_TRUE(QDir().mkdir(In(QStringLiteral("other"))));
    WriteBytes(In(QStringLiteral("other/A L.wav")), MonoWav(16, SampleBytes(1000, 41)));
    WriteBytes(In(QStringLiteral("other/A R.wav")), MonoWav(16, SampleBytes(1000, 42)));
    for (const OverwriteChoice answer : {OverwriteChoice::No, OverwriteChoice::Yes}) {
        SCOPED_TRACE(int(answer));
        QFile::remove(Out(QStringLiteral("A.wav")));
        JobList otherJobs;
        otherJobs.m_arrNewPaths << In(QStringLiteral("other/A L.wav"));
        otherJobs.AddNewPaths();
        ProcessingRun otherRun;
        ScriptedView otherView(otherRun);
        QByteArray otherOutput;
        // Later rounds write the same halves again and queue the same path; the tests look at row
        // 0 and at the one question about A.wav.
        PutPair(QStringLiteral("A"), 1);
        const RunReport report = Run([&](ScriptedView& view) {
            view.overwriteAnswers = {answer};
            // The other run starts and ends while this one writes A.wav.
            view.onPump = [&](ScriptedView& v) {
                if (v.barItem == 0 && v.pumpsInItem == 2) {
                    EXPECT_TRUE(otherRun.Run(otherJobs, Out(QString()), otherView).AllWritten());
                    otherOutput = ReadBytes(Out(QStringLiteral("A.wav")));
                }
            };
        });
        ASSERT_EQ(ReadWithSndfile(Out(QStringLiteral("A.wav"))).channels, 2);
        EXPECT_TRUE(otherView.questions.isEmpty());
        EXPECT_EQ(m_view->questions, QStringList{Out(QStringLiteral("A.wav"))});
        if (answer == OverwriteChoice::No) {
            EXPECT_EQ(report.outcomes[0], ItemOutcome::Kept);
            EXPECT_TRUE(ReadBytes(Out(QStringLiteral("A.wav"))) == otherOutput);
        } else {
            EXPECT_EQ(report.outcomes[0], ItemOutcome::Written);
            // The other run's output holds 2 * 1000 bytes and this one's 2 * 1229800, so the size
            // alone shows that this run's take replaced it.
            EXPECT_TRUE(IsJoined(QStringLiteral("A.wav")));
        }
    }
}

// Two runs at once: the other one replaces this run's first output, and the system gives the
// number of this run's file to the other run's next one. That file is not this run's own.
TEST_F(ProcessingRunTest, AFileAnotherProgramWroteUnderAReusedNumberIsNotTakenForThisRunsOwn)
{
    PutPair(QStringLiteral("A"), 1);
    PutPair(QStringLiteral("B"), 2);
    m_run.SetExistingOutputs(ExistingOutputs::Replace);
    bool reused = false;
    const RunReport report = Run([&](ScriptedView& view) {
        // Called when a pair is done and before the next one starts: A.wav is finished and B.wav
        // not yet looked at, the moment at which another program's file can slip in.
        view.onDone = [&](int item) {
            if (item != 0)
                return;
            // The number is read before the file is removed, since removal is what frees it for
            // another file. The made files are not deleted while the loop runs, so each new one
            // has to take a different number until the freed one comes up.
            struct stat ours {};
            ASSERT_EQ(::stat(QFile::encodeName(Out(QStringLiteral("A.wav"))).constData(), &ours), 0);
            ASSERT_TRUE(QFile::remove(Out(QStringLiteral("A.wav"))));
            // The other program writes its files under hidden names and renames them.
            for (int attempt = 0; attempt < 50 && !reused; ++attempt) {
                const QString made = Out(QStringLiteral(".other%1").arg(attempt));
                WriteBytes(made, kEarlier);
                struct stat theirs {};
                ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &theirs), 0);
                reused = theirs.st_ino == ours.st_ino;
                if (reused) {
                    ASSERT_TRUE(QFile::rename(made, Out(QStringLiteral("B.wav"))));
                }
            }
            for (const QString& name :
                 QDir(Out(QString())).entryList({QStringLiteral(".other*")}, QDir::Files | QDir::Hidden))
                QFile::remove(Out(name));
        };
    });
    // Whether a freed number is given out again is up to the file system. Without that the
    // situation under test never arose, and the checks below would prove nothing.
    if (!reused) {
        GTEST_SKIP() << "this file system gave the removed file's number to none of 50 new files";
    }
    // Going by the number alone, the run would take B.wav for its own output and refuse the row,
    // as it does for a name an earlier row wrote. It has to see that the file is another one,
    // replace it and say so in the row's notes.
    EXPECT_TRUE(m_view->goOnAsked.isEmpty()) << m_view->goOnAsked.join(u'\n').toStdString();
    EXPECT_EQ(report.outcomes[1], ItemOutcome::Written);
    EXPECT_TRUE(IsJoined(QStringLiteral("B.wav")));
    EXPECT_TRUE(
        m_view->results[1].notes.contains(QStringLiteral("another program wrote B.wav meanwhile; it was replaced")))
        << m_view->results[1].notes.join(u'\n').toStdString();
}

TEST_F(ProcessingRunTest, AnOutputThatIsAnotherTakesHalfIsNeverWritten)
{
    // Mix L L.wav + Mix L R.wav make Mix L.wav, the left half of the take Mix beside it;
    // Song.L L.wav makes Song.L.wav of the take Song. Solo L.wav has no partner: no take.
    PutPair(QStringLiteral("Mix L"), 1);
    PutPair(QStringLiteral("Song.L"), 2);
    PutPair(QStringLiteral("Solo L"), 3);
    const QByteArray mix = MonoWav(16, SampleBytes(100, 9));
    for (const char* name : {"Mix L.wav", "Mix R.wav", "Song.L.wav", "Song.R.wav", "Solo L.wav"})
        ASSERT_TRUE(WriteBytes(Out(QString::fromUtf8(name)), mix));
    // The answer would replace everything, but the two halves of other takes are refused before a
    // question is asked. Solo L.wav looks like a half by its name alone; with no Solo R.wav beside
    // it, it is an ordinary existing file, so it is asked about and replaced.
    const RunReport report = Run([](ScriptedView& view) { view.overwriteAnswers = {OverwriteChoice::YesToAll}; });
    // Shown by output name: Mix L.wav, Solo L.wav, Song.L.wav.
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Failed, ItemOutcome::Written, ItemOutcome::Failed}));
    EXPECT_EQ(
        m_view->goOnAsked,
        (QStringList{
            QStringLiteral("%1 was not written: it is the left half of Mix.").arg(Out(QStringLiteral("Mix L.wav"))),
            QStringLiteral("%1 was not written: it is the left half of Song.")
                .arg(Out(QStringLiteral("Song.L.wav")))}));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix L.wav"))), mix);
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Song.L.wav"))), mix);
    EXPECT_TRUE(IsJoined(QStringLiteral("Solo L.wav")));
    EXPECT_EQ(m_view->questions, QStringList{Out(QStringLiteral("Solo L.wav"))});
}

// The chosen name is a link in the output folder that leads to the left half of C. The check must
// therefore follow links and look at the sources of all rows, not just those of the row being
// renamed. A refused name is not a failed row: the question returns, and the script's next answer
// keeps A.wav.
TEST_F(ProcessingRunTest, RenameOntoASourceOfAnotherPairIsRefusedAndAskedAgain)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("A.wav")});
    const QByteArray source = ReadBytes(In(QStringLiteral("C L.wav")));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("C L.wav")), Out(QStringLiteral("link to C.wav"))));
    const RunReport report = Run([this](ScriptedView& view) {
        view.overwriteAnswers = {OverwriteChoice::Rename};
        view.newName = Out(QStringLiteral("link to C.wav"));
    });
    EXPECT_EQ(report.outcomes[0], ItemOutcome::Kept);
    EXPECT_EQ(m_view->questions.size(), 2);
    EXPECT_EQ(ReadBytes(In(QStringLiteral("C L.wav"))), source);
    EXPECT_TRUE(m_view->goOnAsked.isEmpty());
    EXPECT_EQ(m_view->said, QStringList{QStringLiteral("%1 was not written: it is the source file %2.")
                                            .arg(Out(QStringLiteral("link to C.wav")), In(QStringLiteral("C L.wav")))});
}

TEST_F(ProcessingRunTest, RefusesToStartWithoutRoom)
{
    PutPair(QStringLiteral("A"), 1);
    // A sparse half whose data, doubled, is more than the disk has free, by more than other
    // tests running beside this one free meanwhile.
    std::uint64_t freeBytes = 0;
    // The halves are sized by what is free now. With 100 GiB free, each gets 50 + 8 = 58 GiB, and
    // the joined file would need 116, which is 16 GiB too many on any disk.
    ASSERT_TRUE(GetFreeSpace(Out(QString()), freeBytes));
    // Both halves made sparse: a copy would read through every hole.
    for (const char* name : {"Big L.wav", "Big R.wav"}) {
        const QString half = In(QLatin1String(name));
        ASSERT_TRUE(WriteBytes(half, WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField({}, 0xFFFFFFFF).Build()));
        if (!QFile(half).resize(qint64(44 + freeBytes / 2 + (std::uint64_t(8) << 30)))) {
            GTEST_SKIP() << "this file system takes no sparse file of " << freeBytes / 2 << " bytes";
        }
    }
    m_jobs.m_arrNewPaths << In(QStringLiteral("Big L.wav"));
    const RunReport report = Run();
    EXPECT_TRUE(report.refusedToStart);
    ASSERT_EQ(m_view->said.size(), 1);
    // The free bytes can change between the two queries; only the wording is fixed.
    EXPECT_TRUE(m_view->said[0].startsWith(
        QStringLiteral("There's not enough disk space on the destination drive\n\r - it only has ")));
    EXPECT_TRUE(m_view->said[0].endsWith(QStringLiteral(" bytes available.")));
    // Room is checked for the whole list before the first row. Pair A would fit by itself, yet it
    // is neither visited nor written.
    EXPECT_TRUE(m_view->results.empty());
    EXPECT_TRUE(m_view->visited.empty());
    EXPECT_TRUE(OutputFolder().isEmpty());
    EXPECT_FALSE(m_run.IsBusy());
}

// Calls the run directly because the helpers use the existing output folder. The missing folder
// must be reported, not created.
TEST_F(ProcessingRunTest, AMissingDestinationIsSaidAndNothingIsMade)
{
    PutPair(QStringLiteral("A"), 1);
    m_jobs.AddNewPaths();
    ScriptedView view(m_run);
    const QString missing = m_folder.filePath(QStringLiteral("not there"));
    const RunReport report = m_run.Run(m_jobs, missing, view);
    EXPECT_TRUE(report.refusedToStart);
    EXPECT_EQ(view.said, QStringList{QStringLiteral("The destination folder does not exist:\n%1").arg(missing)});
    EXPECT_TRUE(view.visited.empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(m_run.IsBusy());
}

TEST_F(ProcessingRunTest, AWriteErrorEndsTheRunWithOneMessageAndKeepsTheOlderFile)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("A.wav")});
    m_jobs.AddNewPaths();
    m_view.emplace(m_run);
    m_view->overwriteAnswers = {OverwriteChoice::YesToAll};
    // A disk that fills up during the first file.
    const RunReport report = [&] {
        // The limit of 1048576 bytes lies inside the first joined block of 2 * 614400 = 1228800,
        // so that block is taken in part before the error. The guard lives in this lambda so that
        // the limit is lifted before the checks below read and list files.
        const FullDiskAfter fullDisk(1 << 20);
        EXPECT_TRUE(fullDisk.IsActive());
        return Run(*m_view);
    }();

    EXPECT_TRUE(report.outputFailed);
    // A full disk would fail the other rows as well, so the run ends here with one message instead
    // of asking after each pair whether to go on.
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Failed, ItemOutcome::NotReached, ItemOutcome::NotReached}));
    ASSERT_EQ(m_view->said.size(), 1) << m_view->said.join(u'\n').toStdString();
    EXPECT_TRUE(m_view->goOnAsked.isEmpty());
    // The system's reason, though the disk first took part of the block without an error.
    EXPECT_EQ(m_view->said[0], QStringLiteral("Couldn't write %1 - %2")
                                   .arg(Out(QStringLiteral("A.wav")), QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
    EXPECT_EQ(OutputFolder(), QStringList{QStringLiteral("A.wav")});
    // Row 0 alone is visited, unlike in a cancelled run, where the view passes over the remaining
    // rows too.
    EXPECT_EQ(m_view->visited, std::vector<int>{0});
    EXPECT_EQ(m_view->bold, (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));
    EXPECT_EQ(m_view->status, (std::map<int, QString>{{0, QStringLiteral("Failed")},
                                                      {1, QStringLiteral("Not written: the run was stopped")},
                                                      {2, QStringLiteral("Not written: the run was stopped")}}));
    EXPECT_FALSE(m_run.IsBusy());
}

TEST_F(ProcessingRunTest, SkipsInvalidRowsWithoutAsking)
{
    PutPair(QStringLiteral("A"), 1);
    // A left half without a partner makes an invalid row. It keeps its place between A and C, so
    // the item numbers do not shift, but the run sets no status on it.
    WriteBytes(In(QStringLiteral("B L.wav")), MonoWav(16, SampleBytes(100, 5)));
    m_jobs.m_arrNewPaths << In(QStringLiteral("B L.wav"));
    PutPair(QStringLiteral("C"), 3);
    const RunReport report = Run();
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Written, ItemOutcome::Invalid, ItemOutcome::Written}));
    EXPECT_FALSE(report.AllWritten());
    EXPECT_EQ(m_view->status.count(1), 0u);
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("C.wav")}));
}

// Two failures of different kinds, neither of which says anything about the next pair: a folder
// stands where A.wav should go, and B's right half becomes stereo after the listing. Each is
// followed by the question whether to go on, and C is still written.
TEST_F(ProcessingRunTest, AFailedPairLeavesTheRunGoing)
{
    PutThreePairs();
    // A folder in the way of A's output, and B's right half no longer mono.
    ASSERT_TRUE(QDir().mkdir(Out(QStringLiteral("A.wav"))));
    const RunReport report = Run([this](ScriptedView& view) {
        view.overwriteAnswers = {OverwriteChoice::Yes};
        WriteBytes(In(QStringLiteral("B R.wav")), WavBuilder().Fmt(1, 2, 48000, 16).Data(SampleBytes(400, 9)).Build());
    });
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Failed, ItemOutcome::Failed, ItemOutcome::Written}));
    EXPECT_EQ(m_view->goOnAsked.size(), 2);
    EXPECT_TRUE(IsJoined(QStringLiteral("C.wav")));
    EXPECT_EQ(OutputFolder(), QStringList{QStringLiteral("C.wav")});
}

TEST_F(ProcessingRunTest, AHalfRemovedSinceListingIsSaidAndTheRunGoesOn)
{
    PutThreePairs();
    const RunReport report = Run([this](ScriptedView&) { ASSERT_TRUE(QFile::remove(In(QStringLiteral("A R.wav")))); });
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Failed, ItemOutcome::Written, ItemOutcome::Written}));
    const QString message = QStringLiteral("Couldn't join %1 - its right half %2 no longer exists")
                                .arg(Out(QStringLiteral("A.wav")), In(QStringLiteral("A R.wav")));
    EXPECT_EQ(m_view->goOnAsked, QStringList{message});
    // The same sentence goes to the user and into the row's result, so the reason can still be
    // read from the row later.
    EXPECT_EQ(m_view->results[0], RowResult::Failed(message));
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("B.wav"), QStringLiteral("C.wav")}));
}

TEST_F(ProcessingRunTest, StopAfterAFailedPairLeavesTheRestNotWritten)
{
    PutPair(QStringLiteral("A"), 1);
    PutPair(QStringLiteral("B"), 2);
    // An invalid row after the stop is still counted as invalid.
    WriteBytes(In(QStringLiteral("C L.wav")), MonoWav(16, SampleBytes(100, 5)));
    m_jobs.m_arrNewPaths << In(QStringLiteral("C L.wav"));
    const RunReport report = Run([this](ScriptedView& view) {
        // The user declines to go on after A fails. B is valid and therefore counts as not
        // reached, while C gets no status, since the stop is not what kept it from being written.
        view.goOn = false;
        ASSERT_TRUE(QFile::remove(In(QStringLiteral("A R.wav"))));
    });
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Failed, ItemOutcome::NotReached, ItemOutcome::Invalid}));
    EXPECT_EQ(m_view->goOnAsked.size(), 1);
    EXPECT_EQ(m_view->status, (std::map<int, QString>{{0, QStringLiteral("Failed")},
                                                      {1, QStringLiteral("Not written: the run was stopped")}}));
    EXPECT_EQ(m_view->bold, (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));
    EXPECT_TRUE(OutputFolder().isEmpty());
}

// The destination works for A and refuses B. The cause lies in the folder, not in the pair, so the
// run ends as with a full disk: C is not tried and the user sees a single short message, while the
// row's reason names the file.
TEST_F(ProcessingRunTest, ADestinationThatRefusesAFileEndsTheRunWithOneMessage)
{
    struct Case {
        const char* name;
        bool needsOrdinaryUser;  // permissions bind no root
        std::function<void(const QString& folder)> refuse;
    } cases[] = {
        {"the folder is gone", false,
         [](const QString& folder) { ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" moved"))); }},
        {"the folder is read-only", true,
         [](const QString& folder) { ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)); }},
    };
    PutThreePairs();
    m_jobs.AddNewPaths();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsOrdinaryUser && ::geteuid() == 0)
            continue;
        QDir(Out(QString())).removeRecursively();
        QDir(Out(QString()) + QStringLiteral(" moved")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        m_view.emplace(m_run);
        // After the first pair is written.
        m_view->onDone = [&](int item) {
            // The slash at the end is cut off because the first case appends to the name; with the
            // slash, the new name would lie inside the folder being renamed.
            if (item == 0)
                c.refuse(Out(QString()).chopped(1));
        };
        const RunReport report = Run(*m_view);
        // Gives back the write permission taken by the second case, without which the files in the
        // folder could not be removed afterwards.
        QFile::setPermissions(Out(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(report.outputFailed);
        EXPECT_EQ(report.outcomes,
                  (std::vector<ItemOutcome>{ItemOutcome::Written, ItemOutcome::Failed, ItemOutcome::NotReached}));
        EXPECT_EQ(m_view->said, QStringList{QStringLiteral("Problem creating the New File")});
        EXPECT_TRUE(m_view->goOnAsked.isEmpty());
        EXPECT_EQ(m_view->status[2], QStringLiteral("Not written: the run was stopped"));
        // The row says which file and why.
        EXPECT_TRUE(m_view->results[1].reason.startsWith(
            QStringLiteral("Problem creating the New File: %1 - ").arg(Out(QStringLiteral("B.wav")))))
            << m_view->results[1].reason.toStdString();
    }
}

TEST_F(ProcessingRunTest, ANameTheFolderCantTakeFailsThatPairOnly)
{
    PutThreePairs();
    PutEarlierOutputs({QStringLiteral("A.wav")});
    // 304 characters, more than the 255 bytes that common Linux file systems allow for a name.
    const QString tooLong = Out(QString(300, u'x') + QStringLiteral(".wav"));
    const RunReport report = Run([&](ScriptedView& view) {
        view.overwriteAnswers = {OverwriteChoice::Rename};
        view.newName = tooLong;
    });
    EXPECT_EQ(report.outcomes,
              (std::vector<ItemOutcome>{ItemOutcome::Failed, ItemOutcome::Written, ItemOutcome::Written}));
    // The folder itself is fine, so this must not be treated as a destination that fails: the
    // other rows have names it can take, and they are written.
    EXPECT_FALSE(report.outputFailed);
    ASSERT_EQ(m_view->goOnAsked.size(), 1);
    EXPECT_TRUE(m_view->results[0].reason.contains(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))))
        << m_view->results[0].reason.toStdString();
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("B.wav"), QStringLiteral("C.wav")}));
}

TEST_F(ProcessingRunTest, AnEmptyListWritesNothing)
{
    const RunReport report = Run();
    EXPECT_TRUE(report.outcomes.empty());
    // True because no row is left unwritten, so callers cannot take it to mean that a file was
    // made.
    EXPECT_TRUE(report.AllWritten());
    EXPECT_TRUE(m_view->visited.empty());
    EXPECT_TRUE(m_view->said.isEmpty());
}

}  // namespace
