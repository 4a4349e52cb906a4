#pragma once

#include "pairs/JobList.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/OpenFiles.h"
#include "platform/SourceFile.h"
#include "platform/Volume.h"
#include "wave/OutputOptions.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Every source file of a list, known by what it is on disk, so that no output replaces
// one, whatever link or second name leads to it.
class SourceFiles {
public:
    SourceFiles(const std::vector<PairEntry>& rows, SourceCache& cache);
    // The source that path is or leads to; empty when it is none.
    QString SourceAt(const QString& path) const;

private:
    // Where a source is in the list: its path is made again only when it is asked for.
    struct Place {
        size_t row;
        qsizetype source;
    };
    const std::vector<PairEntry>& m_rows;
    QHash<platform::FileIdentity, Place> m_sources;
};

// What may never be at an output path, whatever the user answers: a source of the list,
// a half of another take, a folder.
class OutputGuard {
public:
    explicit OutputGuard(JobList& jobs);
    // Why nothing may be written at path ("it is the left half of Mix"); empty when it may.
    // A take whose every member on disk is one of rowOutputs, the files a split row writes,
    // is that row's own earlier output: replaced at the user's word like any file.
    QString RefusalAt(const QString& path, const QStringList& rowOutputs = {}) const;
    // Whether anything may have path's name, as the destination's listing of this look holds it.
    bool MayBeTaken(const QString& path) const;

private:
    SourceFiles m_sources;
    SourceCache& m_cache;
};

// Why a row may not write where an earlier row of the same run writes: a run never replaces
// a file it wrote itself.
QString WrittenEarlierReason();

// "<path> was not written: <reason>."
QString RefusalMessage(const QString& outputPath, const QString& reason);

// What a run will do with one row of the list.
enum class RowAction {
    Write,    // the output name is free
    Ask,      // a file has the output's name: the user is asked
    Replace,  // a file has the output's name and the user agreed to replace it
    Keep,     // a file has the output's name and the user asked to keep every such file
    Invalid,  // "Source invalid": never processed
    Refused,  // the output may not be written where it would go
};

struct RowPlan {
    int row = -1;  // the index of the row's pair in the job list
    RowAction action = RowAction::Invalid;
    // The output; of a split, the first mono whose name is taken or refused, else its first.
    QString outputPath;
    QString reason;           // why, for Invalid and Refused
    QStringList outputPaths;  // every file the row writes: its output, or a split's monos
    // Of a split when every existing file is kept: its monos that exist, kept; it writes the others.
    QStringList keptPaths;
};

// Why the file at path, kept for a mono of the split row, would leave the row's set incomplete:
// it is no mono of the source's rate and length. Empty when it may stand for that mono.
QString KeptMonoProblem(const PairEntry& row, const QString& path);

// "A.wav, B.wav and C.wav": the names of the files at paths, as a row says them.
QString FileNamesText(const QStringList& paths);

// destination + the pair's output file name.
QString MakeOutputPath(const PairEntry& pair, const QString& destination);

// destination + the name of each file the row writes.
QStringList MakeOutputPaths(const PairEntry& row, const QString& destination);

// Whether a file, or a link even one that leads nowhere, has the name path.
bool NameIsTaken(const QString& path);

// What becomes of a file that has an output's name, before the user is asked.
enum class ExistingOutputs {
    Ask,
    Replace,  // the user agreed to replace every one
    Keep,     // the user asked to keep every one
};

// How a plan learns whether an output's name is taken.
enum class NameCheck {
    Probe,    // a look at each name: what the destination holds now
    Listing,  // the destination's listing of this look: a look at each name only where it holds one
};

RowPlan PlanRow(const JobList& jobs, int row, const QString& destination, const OutputGuard& guard,
                ExistingOutputs existing, NameCheck check = NameCheck::Probe);

// Whether the run can start in the destination folder.
struct DestinationState {
    platform::FolderAccess access = platform::FolderAccess::Missing;
    // The system's error where a file could not be made there as the run makes one; 0 when it could.
    int createError = 0;
    std::uint64_t freeBytes = 0;  // 0 when it cannot be asked
    std::uint64_t blockSize = 1;
    bool roomCounted = true;                 // false: the file system tells nothing of its size
    std::optional<std::uint64_t> freeFiles;  // the new files it takes, where its file system counts them
    bool mayClaimNames = true;               // a name may take a second file for a moment (OutputFile)
    std::optional<platform::FileSizeLimit> sizeLimit;
    std::uint64_t longestName = 0;  // in bytes of the encoded name; 0 where its file system does not say
};

DestinationState CheckDestination(const QString& folder);

// Why nothing can be written into folder, as the user is told it; empty when it can.
QString DestinationProblem(const DestinationState& state, const QString& folder);

// Why an output of bytes cannot be written into a destination whose file system holds
// files only up to a size; empty when it can.
QString FileSizeRefusal(std::uint64_t bytes, const DestinationState& state);

// Why an output cannot take its name in a destination whose file system takes only shorter
// names; empty when it can.
QString NameLengthRefusal(const QString& path, const DestinationState& state);

// How many files writing a row holds open at once: its sources, and each output with its folder.
std::uint64_t FilesOpenToWrite(const PairEntry& row, const DestinationState& state);

// Why a row cannot be written by a process that holds files and may open files only up to
// a limit; empty when it can.
QString OpenFilesRefusal(std::uint64_t rowFiles, const std::optional<platform::OpenFiles>& files);

// The plan of a whole run: the destination, every row in the order the list shows
// them, and the room the outputs take. A row refused here is never written.
struct RunPlan {
    Q_DECLARE_TR_FUNCTIONS(RunPlan)

public:
    QString destination;
    DestinationState state;
    std::vector<RowPlan> rows;
    std::uint64_t requiredBytes = 0;   // what the files hold, as "Required" shows it
    std::uint64_t requiredOnDisk = 0;  // the same in whole blocks of the destination
    std::uint64_t requiredFiles = 0;   // the new files the run makes there at most
    // The files the process holds and may hold, as the plan is made.
    std::optional<platform::OpenFiles> openFiles;
    // What killed runs left in the destination; the run removes it first, and a name held
    // only by such a claim counts as free.
    platform::Leftovers leftovers;

    // What keeps the run from starting, as the user is told it; an empty text when nothing does.
    platform::Message StartProblem() const;
    // Whether a run that asks nothing would write every row, but those whose files it keeps.
    bool RunsThrough() const;
};

RunPlan PlanRun(JobList& jobs, const QString& destination, const OutputGuard& guard, ExistingOutputs existing,
                const OutputOptions& options);
