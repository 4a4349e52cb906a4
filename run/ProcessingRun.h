#pragma once

#include "pairs/JobList.h"
#include "pairs/RowResult.h"
#include "platform/MessageBox.h"
#include "run/OverwriteChoice.h"
#include "run/RunPlan.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// What a front end supplies to a processing run: the questions it asks and the display
// of progress. Items are the list's rows in the order the job list shows them. A run may
// call these from a thread of its own.
class RunView {
public:
    virtual ~RunView() = default;

    virtual void SetItemBold(int item, bool bold) = 0;
    virtual void EnsureItemVisible(int item) = 0;
    // What the run did with a valid item, once that is known; an item whose existing file was
    // kept is Not written at once, and after a stop every item the run did not reach.
    virtual void ItemDone(int item, const RowResult& result) = 0;

    virtual void ShowItemBar(int item) = 0;
    virtual void SetItemBarPercent(int item, int percent) = 0;
    virtual void HideItemBar(int item) = 0;

    // outputPath exists: replace it? (OverwriteMessage says it in the window's words.)
    virtual OverwriteChoice AskOverwrite(const QString& outputPath) = 0;
    // Another name for the output; nothing when the user gives up.
    virtual std::optional<QString> AskNewName(const QString& outputPath) = 0;

    // A failure that ends the run, or keeps it from starting: the destination refused a
    // file or has no room, or a name the user gave was refused.
    virtual void ShowProblem(const platform::Message& problem) = 0;
    // One item failed (a half gone or changed since it was listed): go on with the next?
    virtual bool AskGoOn(const platform::Message& problem) = 0;

    // Between blocks: a front end on the run's own thread handles what is waiting there.
    virtual void Pump() = 0;
};

// What became of one item of the list in a run.
enum class ItemOutcome {
    NotReached,  // the run ended before this item, or skipped it after Cancel
    Invalid,     // "Source invalid": never processed
    Written,
    Failed,     // a message said why
    Kept,       // a file had the output's name and was kept; the run went on
    Discarded,  // cancelled while it was written: nothing of it is left
};

struct RunReport {
    bool refusedToStart = false;  // the destination or its room: a message said why
    bool cancelled = false;
    bool outputFailed = false;          // an output broke mid-way (disk full): the run ended there
    QString discardedOutput;            // the file being written when Cancel came; a split's first mono
    QString discardedSplit;             // the source of a split whose monos were being written then
    int padded = 0;                     // rows written with a shorter half padded with silence
    int clipped = 0;                    // rows written with samples clipped in their conversion to PCM
    qsizetype removedLeftovers = 0;     // unfinished files of killed runs removed from the destination
    qsizetype removedSplitMonos = 0;    // monos a killed split had named, removed from the destination
    std::vector<ItemOutcome> outcomes;  // one per item

    bool AllWritten() const;
    // Every valid item written, or its existing file kept.
    bool AllWrittenOrKept() const;
    // Valid items that the run did not write because it ended or was cancelled first.
    int SkippedCount() const;

private:
    // The run went to its end and every item's outcome is one of accepted.
    bool RanThroughWith(std::initializer_list<ItemOutcome> accepted) const;
};

// The processing run: the destination and free-space check, then every valid pair written
// into the destination folder, asking before an existing file is replaced. The run reads
// the rows and the cache of jobs; nothing else may change them while it runs.
class ProcessingRun {
    Q_DECLARE_TR_FUNCTIONS(ProcessingRun)

public:
    RunReport Run(JobList& jobs, const QString& destination, RunView& view);

    // Cancel, from any thread: the file being written is discarded and the remaining items
    // are skipped.
    void CancelRun();
    bool IsBusy() const { return m_bBusy; }

    // What becomes of files that have outputs' names before anything is asked; set between runs.
    void SetExistingOutputs(ExistingOutputs existing) { m_existing = existing; }

    // What the outputs' headers hold and how their samples are written; set between runs.
    void SetOutputOptions(const OutputOptions& options) { m_writer.m_options = options; }
    const OutputOptions& GetOutputOptions() const { return m_writer.m_options; }

private:
    // Where one output goes, and whether the user agreed to replace a file there.
    struct Target {
        QString path;
        Replace replace = Replace::No;
    };
    struct RowWalk;

    void WalkRows(const JobList& jobs, const RunPlan& plan, const OutputGuard& guard, platform::MessageCapture& said,
                  RunView& view, RunReport& report);
    ItemOutcome ProcessRow(const JobList& jobs, const RowPlan& planned, int item, RowWalk& walk);
    // Says why the item failed; the run goes on only when the failure is the item's own
    // and the user agrees.
    ItemOutcome Fail(int item, const platform::Message& problem, bool endsRun, RowWalk& walk);
    // Whether path leads to a file this walk wrote.
    static bool WroteAt(const QString& path, const RowWalk& walk);
    // Why nothing may be written at path in this walk: the guard's reasons, and a file the
    // walk wrote itself. Empty when it may.
    static QString RefusalAt(const QString& path, const RowWalk& walk);
    // Where the output goes when a file has its name: asked, unless the user answered for
    // every file. Nothing when the file is kept or the run stops (walk.stopRun) there.
    std::optional<Target> AskAbout(const QString& outputPath, RowWalk& walk);
    // The existing file at the output's name stays; the run goes on, or has stopped.
    static ItemOutcome KeepOrStop(int item, RowWalk& walk);
    // What the row's result says of the file written.
    struct WrittenNotes {
        QStringList notes;  // padding, a source that changed since it was listed
        bool padded = false;
    };
    WriteResult WritePair(const PairEntry& pair, const Target& target, int item, RunView& view, WrittenNotes& notes);
    // A split row: asked about each mono whose name is taken, then written whole or not at all;
    // where every existing file is kept, its monos that are missing are written, together.
    ItemOutcome ProcessSplit(const PairEntry& row, const RowPlan& now, int item, RowWalk& walk);
    // What the write of the files at paths came to, said in the item; renamedPath when the
    // user named the output.
    ItemOutcome Conclude(WriteResult result, const QStringList& paths, const QString& renamedPath,
                         const WrittenNotes& notes, int item, RowWalk& walk);
    // From the sources as the write read them, against the facts of the listing.
    static WrittenNotes NotesOf(const PairEntry& pair, const std::vector<CWaveFile*>& sources);

    CWaveFile m_leftSource;
    CInterleaveWriter m_writer;
    ExistingOutputs m_existing = ExistingOutputs::Ask;
    std::atomic<bool> m_bBusy = false;
    std::atomic<bool> m_bRunCancelled = false;
};

// text, or its first and last (maximum - 3) / 2 characters around "..." when longer than maximum.
QString ShortenPath(const QString& text, qsizetype maximum);

// The window's overwrite question: the path, its control characters made visible, shortened
// to 50 characters, then " already exists!".
QString OverwriteMessage(const QString& outputPath);
