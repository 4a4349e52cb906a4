#pragma once

#include "run/OverwriteChoice.h"
#include "pairs/PairEntry.h"
#include "platform/SourceFile.h"
#include "wave/WaveFile.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a front end supplies to a processing run: the list it shows, the questions it
// asks and the display of progress. Items are the list's rows in the order shown.
class RunView {
public:
    virtual ~RunView() = default;

    virtual int ItemCount() = 0;
    // The index into the job list rows of the item's pair.
    virtual int GetRowData(int item) = 0;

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
    bool destinationMissing = false;
    bool notEnoughSpace = false;
    bool cancelled = false;
    bool outputFailed = false;          // an output broke mid-way (disk full): the run ended there
    QString discardedOutput;            // the file being written when Cancel came
    std::vector<ItemOutcome> outcomes;  // one per item

    bool AllWritten() const;
    // Valid items that the run did not write because it ended or was cancelled first.
    int SkippedCount() const;
};

// Every source file of a list, known by what it is on disk, so that no output replaces
// one, whatever link or second name leads to it.
class SourceFiles {
public:
    explicit SourceFiles(const std::vector<PairEntry>& rows);
    // The source that path is or leads to; empty when it is none.
    QString SourceAt(const QString& path) const;

private:
    QHash<platform::FileIdentity, QString> m_sources;
};

// The processing run: the free-space check, then every valid pair written into the
// destination folder, asking before an existing file is replaced.
class ProcessingRun {
public:
    RunReport Run(const std::vector<PairEntry>& rows, const QString& destination, std::uint64_t requiredSize,
                  RunView& view);

    // Cancel: the file being written is discarded and the remaining items are skipped.
    void CancelRun();
    bool IsBusy() const { return m_bBusy; }

private:
    WriteResult WritePair(const PairEntry& pair, const QString& outputPath, int item, RunView& view);

    CWaveFile m_leftSource;
    bool m_bBusy = false;
    bool m_bRunCancelled = false;
};

// destination + the pair's output file name.
QString MakeOutputPath(const PairEntry& pair, const QString& destination);

// text, or its first and last (maximum - 3) / 2 characters around "..." when longer than maximum.
QString ShortenPath(const QString& text, qsizetype maximum);

// The window's overwrite question: the path shortened to 50 characters, then " already exists!".
QString OverwriteMessage(const QString& outputPath);
