#pragma once

#include "run/OverwriteChoice.h"
#include "run/RunPlan.h"
#include "pairs/JobList.h"
#include "wave/InterleaveWriter.h"
#include "wave/WaveFile.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a front end supplies to a processing run: the questions it asks and the display
// of progress. Items are the list's rows in the order the job list shows them.
class RunView {
public:
    virtual ~RunView() = default;

    virtual void SetItemBold(int item, bool bold) = 0;
    virtual void EnsureItemVisible(int item) = 0;
    // The item's pair was written: its status reads "Processed". renamed: outputPath is
    // the name the user gave in place of the existing file.
    virtual void ItemProcessed(int item, const QString& outputPath, bool renamed) = 0;

    virtual void ShowItemBar(int item) = 0;
    virtual void SetItemBarPercent(int item, int percent) = 0;
    virtual void HideItemBar(int item) = 0;

    // outputPath exists: replace it? (OverwriteMessage says it in the window's words.)
    virtual OverwriteChoice AskOverwrite(const QString& outputPath) = 0;
    // Another name for the output; nothing when the user gives up.
    virtual std::optional<QString> AskNewName(const QString& outputPath) = 0;

    // Lets the front end handle what is waiting (window messages, a cancel request).
    virtual void Pump() = 0;
};

// What became of one item of the list in a run.
enum class ItemOutcome {
    NotReached,  // the run ended before this item, or skipped it after Cancel
    Invalid,     // "Source invalid": never processed
    Written,
    Failed,      // a message said why; the item keeps its status
    Declined,    // the existing output was kept, and the run stopped there
    Discarded,   // cancelled while it was written: nothing of it is left
};

struct RunReport {
    bool refusedToStart = false;        // the destination or its room: a message said why
    bool cancelled = false;
    bool outputFailed = false;          // an output broke mid-way (disk full): the run ended there
    QString discardedOutput;            // the file being written when Cancel came
    std::vector<ItemOutcome> outcomes;  // one per item

    bool AllWritten() const;
    // Valid items that the run did not write because it ended or was cancelled first.
    int SkippedCount() const;
};

// The processing run: the destination and free-space check, then every valid pair written
// into the destination folder, asking before an existing file is replaced.
class ProcessingRun {
public:
    RunReport Run(JobList& jobs, const QString& destination, RunView& view);

    // Cancel: the file being written is discarded and the remaining items are skipped.
    void CancelRun();
    bool IsBusy() const { return m_bBusy; }

private:
    // Where one output goes, and whether the user agreed to replace a file there.
    struct Target {
        QString path;
        Replace replace = Replace::No;
    };
    struct RowWalk;

    void WalkRows(const JobList& jobs, const RunPlan& plan, const OutputGuard& guard, RunView& view, RunReport& report);
    ItemOutcome ProcessRow(const JobList& jobs, const RowPlan& planned, int item, RowWalk& walk);
    // The overwrite question and what it leads to; nothing when the run stops there.
    std::optional<Target> AskAbout(const QString& outputPath, RowWalk& walk);
    WriteResult WritePair(const PairEntry& pair, const Target& target, int item, RunView& view);

    CWaveFile m_leftSource;
    CInterleaveWriter m_writer;
    bool m_bBusy = false;
    bool m_bRunCancelled = false;
};

// text, or its first and last (maximum - 3) / 2 characters around "..." when longer than maximum.
QString ShortenPath(const QString& text, qsizetype maximum);

// The window's overwrite question: the path shortened to 50 characters, then " already exists!".
QString OverwriteMessage(const QString& outputPath);
