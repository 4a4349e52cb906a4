#include "run/ProcessingRun.h"

#include "pairs/PathText.h"
#include "platform/PathBytes.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

constexpr qsizetype kShortPathLength = 50;

// The pair's progress shown in its item.
class ItemProgress : public WriteObserver {
public:
    ItemProgress(RunView& view, int item) : m_view(view), m_item(item) {}
    void ShowBar() override { m_view.ShowItemBar(m_item); }
    void SetBarPercent(int percent) override { m_view.SetItemBarPercent(m_item, percent); }
    void HideBar() override { m_view.HideItemBar(m_item); }
    void Pump() override { m_view.Pump(); }

private:
    RunView& m_view;
    int m_item;
};

}  // namespace

// The state of one walk over the rows.
struct ProcessingRun::RowWalk {
    RunView& view;
    RunReport& report;
    const OutputGuard& guard;
    const QString& destination;
    // What the reader and the writer say reaches the user through the view.
    platform::MessageCapture& said;
    ExistingOutputs existing;  // Yes To All and No To All answer for every later file
    // The files this walk wrote, by what they are on disk: a later row never replaces one. The
    // stamp tells one from a file another program made since under a number the system reused.
    QHash<platform::FileIdentity, platform::FileStamp> written;
    bool stopRun = false;
};

namespace {

// What was said about one failure, as one message: the first one, with the others after its detail.
platform::Message OneMessage(const std::vector<platform::Message>& said, const QString& outputPath)
{
    if (said.empty())
        return {ProcessingRun::tr("Couldn't write %1").arg(platform::VisibleText(outputPath)), {}};
    platform::Message message = said.front();
    for (size_t i = 1; i < said.size(); ++i)
        message.detail +=
            (message.detail.isEmpty() ? QString() : QStringLiteral("\n")) + platform::MessageLine(said[i]);
    return message;
}

}  // namespace

bool RunReport::RanThroughWith(std::initializer_list<ItemOutcome> accepted) const
{
    return !refusedToStart && !cancelled && !outputFailed
           && std::all_of(outcomes.begin(), outcomes.end(), [&](ItemOutcome o) {
                  return std::find(accepted.begin(), accepted.end(), o) != accepted.end();
              });
}

bool RunReport::AllWritten() const
{
    return RanThroughWith({ItemOutcome::Written});
}

bool RunReport::AllWrittenOrKept() const
{
    return RanThroughWith({ItemOutcome::Written, ItemOutcome::Kept});
}

int RunReport::SkippedCount() const
{
    return int(std::count(outcomes.begin(), outcomes.end(), ItemOutcome::NotReached));
}

QString ShortenPath(const QString& text, qsizetype maximum)
{
    if (text.size() <= maximum)
        return text;
    const qsizetype keep = (maximum - 3) / 2;
    return text.left(keep) + QStringLiteral("...") + text.right(keep);
}

QString OverwriteMessage(const QString& outputPath)
{
    // A line break in a name would break the question's line.
    return ProcessingRun::tr("%1 already exists!")
        .arg(ShortenPath(platform::VisibleText(outputPath), kShortPathLength));
}

void ProcessingRun::CancelRun()
{
    m_bRunCancelled = true;
    m_writer.m_bCancelRequested = true;
}

RunReport ProcessingRun::Run(JobList& jobs, const QString& destination, RunView& view)
{
    m_bBusy = true;
    platform::MessageCapture said;
    // The sums are made again from the files as they are now, with the destination's blocks.
    jobs.Cache().StartLook();
    const OutputGuard guard(jobs);
    const RunPlan plan = PlanRun(jobs, destination, guard, m_existing, GetOutputOptions());
    // What the reading said of a half is in its row's reason.
    said.Take();
    RunReport report;
    // Invalid rows are never processed, whether the run reaches them or not.
    for (const RowPlan& row : plan.rows)
        report.outcomes.push_back(row.action == RowAction::Invalid ? ItemOutcome::Invalid : ItemOutcome::NotReached);
    if (const platform::Message problem = plan.StartProblem(); !problem.text.isEmpty()) {
        view.ShowProblem(problem);
        report.refusedToStart = true;
    } else {
        const platform::LeftoverCount removed = platform::RemoveLeftovers(plan.leftovers);
        report.removedLeftovers = removed.files;
        report.removedSplitMonos = removed.monos;
        WalkRows(jobs, plan, guard, said, view, report);
    }

    m_leftSource.CloseSource();
    m_writer.m_bCancelRequested = false;
    report.cancelled = m_bRunCancelled;
    m_bRunCancelled = false;
    m_bBusy = false;
    return report;
}

void ProcessingRun::WalkRows(const JobList& jobs, const RunPlan& plan, const OutputGuard& guard,
                             platform::MessageCapture& said, RunView& view, RunReport& report)
{
    RowWalk walk{view, report, guard, plan.destination, said, m_existing, {}};
    const int count = int(plan.rows.size());
    for (int item = 0; item < count && !walk.stopRun; ++item) {
        view.SetItemBold(item, true);
        if (item > 0)
            view.SetItemBold(item - 1, false);
        view.EnsureItemVisible(item);
        report.outcomes[size_t(item)] = ProcessRow(jobs, plan.rows[size_t(item)], item, walk);
    }
    if (walk.stopRun) {
        for (int item = 0; item < count; ++item)
            view.SetItemBold(item, false);
    } else if (count > 0) {
        view.SetItemBold(count - 1, false);
    }
    for (int item = 0; item < count; ++item) {
        if (report.outcomes[size_t(item)] == ItemOutcome::NotReached)
            view.ItemDone(item, RowResult::NotReached());
    }
}

ItemOutcome ProcessingRun::Fail(int item, const platform::Message& problem, bool endsRun, RowWalk& walk)
{
    walk.view.ItemDone(item, RowResult::Failed(platform::MessageLine(problem)));
    if (endsRun)
        walk.view.ShowProblem(problem);
    walk.stopRun = endsRun || !walk.view.AskGoOn(problem);
    return ItemOutcome::Failed;
}

ItemOutcome ProcessingRun::ProcessRow(const JobList& jobs, const RowPlan& planned, int item, RowWalk& walk)
{
    if (planned.action == RowAction::Invalid)
        return ItemOutcome::Invalid;
    if (m_bRunCancelled)
        return ItemOutcome::NotReached;
    // What the plan refused, the dry run said: the run refuses it alike.
    if (planned.action == RowAction::Refused)
        return Fail(item, {RefusalMessage(planned.outputPath, planned.reason), {}}, false, walk);

    // Planned again: earlier rows and other programs may have changed the destination meanwhile.
    const RowPlan now = PlanRow(jobs, planned.row, walk.destination, walk.guard, walk.existing);
    walk.said.Take();
    if (now.action == RowAction::Invalid || now.action == RowAction::Refused)
        return Fail(item, {RefusalMessage(now.outputPath, now.reason), {}}, false, walk);
    const PairEntry& pair = jobs.Rows().at(size_t(planned.row));
    if (pair.m_bSplit)
        return ProcessSplit(pair, now, item, walk);
    // Whatever the answers, and even where two spellings name one file.
    if (now.action != RowAction::Write && WroteAt(now.outputPath, walk))
        return Fail(item, {RefusalMessage(now.outputPath, WrittenEarlierReason()), {}}, false, walk);
    std::optional<Target> target;
    switch (now.action) {
    case RowAction::Ask:
    case RowAction::Keep: target = AskAbout(now.outputPath, walk); break;
    case RowAction::Replace: target = Target{now.outputPath, Replace::Yes}; break;
    // Yes To All covers a file that takes the name while this one is written.
    case RowAction::Write:
        target = Target{now.outputPath, walk.existing == ExistingOutputs::Replace ? Replace::Yes : Replace::No};
        break;
    case RowAction::Invalid:
    case RowAction::Refused: break;
    }
    if (!target)
        return KeepOrStop(item, walk);

    WrittenNotes notes;
    WriteResult result = WritePair(pair, *target, item, walk.view, notes);
    // Free when the run began, the name was taken since by a file this run did not write.
    if (planned.action == RowAction::Write && now.action == RowAction::Replace)
        notes.notes.prepend(tr("another program wrote %1 meanwhile; it was replaced").arg(FileNameOf(now.outputPath)));
    // The name was free when asked, but another file has taken it since: asked as any existing file.
    while (result == WriteResult::NameTaken) {
        if (const QString refusal = RefusalAt(target->path, walk); !refusal.isEmpty()) {
            m_writer.Discard();
            return Fail(item, {RefusalMessage(target->path, refusal), {}}, false, walk);
        }
        const QString folder = QFileInfo(target->path).path();
        target = AskAbout(target->path, walk);
        if (!target) {
            m_writer.Discard();
            return KeepOrStop(item, walk);
        }
        // The finished file can take a name only in its own folder (a link can't cross devices).
        if (QFileInfo(target->path).path() == folder) {
            result = m_writer.Commit(target->path, target->replace);
        } else {
            m_writer.Discard();
            result = WritePair(pair, *target, item, walk.view, notes);
        }
    }

    return Conclude(result, {target->path}, target->path != now.outputPath ? target->path : QString(), notes, item,
                    walk);
}

ItemOutcome ProcessingRun::ProcessSplit(const PairEntry& row, const RowPlan& now, int item, RowWalk& walk)
{
    std::vector<CInterleaveWriter::MonoTarget> monos;
    QStringList kept;
    WrittenNotes notes;
    for (qsizetype i = 0; i < now.outputPaths.size(); ++i) {
        const QString& path = now.outputPaths.at(i);
        std::optional<Target> target =
            Target{path, walk.existing == ExistingOutputs::Replace ? Replace::Yes : Replace::No};
        if (NameIsTaken(path)) {
            if (WroteAt(path, walk))
                return Fail(item, {RefusalMessage(path, WrittenEarlierReason()), {}}, false, walk);
            target = AskAbout(path, walk);
            // A split is written whole or not at all: one mono's file kept keeps every mono
            // unwritten. Where every existing file is kept, the monos missing are written beside
            // those there, which completes the set.
            if (!target && !walk.stopRun && walk.existing == ExistingOutputs::Keep) {
                kept << path;
                continue;
            }
            if (!target)
                return KeepOrStop(item, walk);
        }
        // Two monos renamed alike would be one file.
        const bool twice = std::any_of(monos.begin(), monos.end(), [&](const CInterleaveWriter::MonoTarget& earlier) {
            return NameKey(earlier.path) == NameKey(target->path);
        });
        if (twice)
            return Fail(item, {RefusalMessage(target->path, tr("another mono of this file is written there")), {}},
                        false, walk);
        if (target->path != path)
            notes.notes << tr("%1 written as %2").arg(FileNameOf(path), target->path);
        monos.push_back({target->path, target->replace, row.MonoPlace(size_t(i))});
    }
    for (const QString& path : std::as_const(kept)) {
        if (const QString problem = KeptMonoProblem(row, path); !problem.isEmpty())
            return Fail(item, {RefusalMessage(path, problem), {}}, false, walk);
    }
    if (monos.empty())
        return KeepOrStop(item, walk);
    // Named only: the writer reads it on the descriptor it then reads the samples from.
    m_leftSource.CSoundFile::SetFileName(row.m_strSourcePath);
    ItemProgress progress(walk.view, item);
    const WriteResult result = m_writer.Split(m_leftSource, monos, progress);
    if (m_leftSource.Info().stamp != row.m_splitInfo.stamp)
        notes.notes << tr("%1 changed since it was listed").arg(FileNameOf(row.m_strSourcePath));
    QStringList paths;
    for (const CInterleaveWriter::MonoTarget& mono : monos)
        paths << mono.path;
    if (!kept.isEmpty())
        notes.notes << tr("kept the existing %1").arg(FileNamesText(kept)) << tr("wrote %1").arg(FileNamesText(paths));
    const ItemOutcome outcome = Conclude(result, paths, {}, notes, item, walk);
    if (outcome == ItemOutcome::Discarded)
        walk.report.discardedSplit = row.m_strSourcePath;
    return outcome;
}

ItemOutcome ProcessingRun::Conclude(WriteResult result, const QStringList& paths, const QString& renamedPath,
                                    const WrittenNotes& notes, int item, RowWalk& walk)
{
    // A row written or cancelled says only what the run could not remove of its hidden files,
    // which the next run removes.
    if (result == WriteResult::Written || result == WriteResult::Cancelled) {
        for (const platform::Message& said : walk.said.Take())
            walk.view.ShowProblem(said);
    }
    switch (result) {
    case WriteResult::Written:
        for (const QString& path : paths) {
            if (const platform::FileStamp stamp = platform::StampOf(path); stamp.exists)
                walk.written.insert({stamp.device, stamp.inode}, stamp);
        }
        if (notes.padded)
            ++walk.report.padded;
        if (m_writer.ClippedSamples() > 0)
            ++walk.report.clipped;
        walk.view.ItemDone(item, RowResult::Processed(renamedPath, m_writer.ClippedSamples(), notes.notes));
        return ItemOutcome::Written;
    case WriteResult::Cancelled:
        walk.report.discardedOutput = paths.front();
        walk.view.ItemDone(item, RowResult::Of(RowResult::Kind::Cancelled));
        return ItemOutcome::Discarded;
    case WriteResult::OutputFailed:
        // A read-only, full or failing destination would fail every later file too: one message is enough.
        walk.report.outputFailed = true;
        return Fail(item, OneMessage(walk.said.Take(), paths.front()), true, walk);
    case WriteResult::NotWritten:
    case WriteResult::NameTaken: break;
    }
    return Fail(item, OneMessage(walk.said.Take(), paths.front()), false, walk);
}

bool ProcessingRun::WroteAt(const QString& path, const RowWalk& walk)
{
    // A path that leads to no file is no file the walk wrote.
    const platform::FileStamp stamp = platform::StampOf(path);
    return stamp.exists && walk.written.value({stamp.device, stamp.inode}) == stamp;
}

QString ProcessingRun::RefusalAt(const QString& path, const RowWalk& walk)
{
    if (QString refusal = walk.guard.RefusalAt(path); !refusal.isEmpty())
        return refusal;
    return WroteAt(path, walk) ? WrittenEarlierReason() : QString();
}

std::optional<ProcessingRun::Target> ProcessingRun::AskAbout(const QString& outputPath, RowWalk& walk)
{
    if (walk.existing == ExistingOutputs::Replace)
        return Target{outputPath, Replace::Yes};
    if (walk.existing == ExistingOutputs::Keep)
        return std::nullopt;
    // A rename given up, or refused, comes back to the question.
    for (;;) {
        switch (walk.view.AskOverwrite(outputPath)) {
        case OverwriteChoice::YesToAll:
            walk.existing = ExistingOutputs::Replace;
            return Target{outputPath, Replace::Yes};
        case OverwriteChoice::Yes: return Target{outputPath, Replace::Yes};
        case OverwriteChoice::NoToAll: walk.existing = ExistingOutputs::Keep; return std::nullopt;
        case OverwriteChoice::No: return std::nullopt;
        case OverwriteChoice::Rename: {
            const std::optional<QString> chosen = walk.view.AskNewName(outputPath);
            if (!chosen)
                continue;
            if (const QString refusal = RefusalAt(*chosen, walk); !refusal.isEmpty()) {
                walk.view.ShowProblem({RefusalMessage(*chosen, refusal), {}});
                continue;
            }
            // The name dialog asked before a chosen name replaces a file; one that comes later is asked about.
            return Target{*chosen, NameIsTaken(*chosen) ? Replace::Yes : Replace::No};
        }
        case OverwriteChoice::Open:
        case OverwriteChoice::Cancel: walk.stopRun = true; return std::nullopt;
        }
    }
}

ItemOutcome ProcessingRun::KeepOrStop(int item, RowWalk& walk)
{
    if (walk.stopRun)
        return ItemOutcome::NotReached;
    walk.view.ItemDone(item, RowResult::Kept());
    return ItemOutcome::Kept;
}

WriteResult ProcessingRun::WritePair(const PairEntry& pair, const Target& target, int item, RunView& view,
                                     WrittenNotes& notes)
{
    // The left half, or a set's first member, through the run's own reader; the others through readers of this file.
    const QStringList paths = pair.SourcePaths();
    std::vector<std::unique_ptr<CWaveFile>> others;
    std::vector<CWaveFile*> sources{&m_leftSource};
    // Named only: the writer reads each on the descriptor it then reads the samples from.
    m_leftSource.CSoundFile::SetFileName(paths.front());
    for (qsizetype i = 1; i < paths.size(); ++i) {
        others.push_back(std::make_unique<CWaveFile>());
        others.back()->CSoundFile::SetFileName(paths.at(i));
        sources.push_back(others.back().get());
    }
    ItemProgress progress(view, item);
    const WriteResult result = m_writer.Write(sources, pair.Layout(), target.path, target.replace, progress);
    notes = NotesOf(pair, sources);
    return result;
}

ProcessingRun::WrittenNotes ProcessingRun::NotesOf(const PairEntry& pair, const std::vector<CWaveFile*>& sources)
{
    WrittenNotes written;
    const bool isPair = pair.Layout().padShorter;
    const std::vector<WaveInfo> listed = pair.SourceFacts();
    for (size_t i = 0; i < sources.size() && i < listed.size(); ++i) {
        if (sources[i]->Info().stamp == listed[i].stamp)
            continue;
        written.notes << (!isPair ? tr("%1 changed since it was listed")
                                        .arg(platform::VisibleText(FileNameOf(sources[i]->FileName())))
                          : i == 0 ? tr("left half changed since it was listed")
                                   : tr("right half changed since it was listed"));
    }
    // A pair's shorter half is padded to the longer's length.
    if (isPair && sources.size() == 2) {
        const WaveInfo& left = sources[0]->Info();
        const WaveInfo& right = sources[1]->Info();
        if (left.dataSize != right.dataSize) {
            const bool leftShorter = left.dataSize < right.dataSize;
            const QString silence =
                DurationText(leftShorter ? right.dataSize - left.dataSize : left.dataSize - right.dataSize, left);
            written.notes << (leftShorter ? tr("left half padded with %1 of silence")
                                          : tr("right half padded with %1 of silence"))
                                 .arg(silence);
            written.padded = true;
        }
    }
    return written;
}
