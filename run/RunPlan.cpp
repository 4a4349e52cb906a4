/*
 * Decides what a run would do with each row of the job list and whether the destination can take
 * the result. PlanRun probes the folder, then takes the rows in display order through PlanRow,
 * which combines the guard's refusals, the names already taken and the policy for existing files
 * into one action. Rows that would write are then held against name length, file size and open
 * file limits, and those that pass add to the totals that StartProblem compares with the free
 * room. Reasons are passed as text throughout, and an empty string means there is no objection.
 */
#include "run/RunPlan.h"

#include "pairs/InvalidReason.h"
#include "pairs/PathText.h"
#include "platform/HiddenName.h"
#include "platform/OutputFile.h"
#include "platform/PathBytes.h"
#include "run/Sizes.h"
#include "wave/OutputHeader.h"
#include "wave/WaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>

// Indexes the listed sources by device and inode instead of by path, so that an output path that
// reaches a source under another name, such as a hard link, is still recognised. Each entry holds
// the row and the position in that row's SourcePaths.
SourceFiles::SourceFiles(const std::vector<PairEntry>& rows, SourceCache& cache) : m_rows(rows)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        const QStringList paths = rows[row].SourcePaths();
        for (qsizetype source = 0; source < paths.size(); ++source) {
            // The look that read the file gave what it is on disk.
            const platform::FileStamp& stamp = cache.Facts(paths[source]).stamp;
            // A stamp of a file that was missing when the cache looked has no usable identity, so
            // the disk is asked again in case the file has appeared since.
            if (stamp.exists)
                m_sources.insert({stamp.device, stamp.inode}, {row, source});
            else if (const std::optional<platform::FileIdentity> identity = platform::IdentityOf(paths[source]))
                m_sources.insert(*identity, {row, source});
        }
    }
}

QString SourceFiles::SourceAt(const QString& path) const
{
    const std::optional<platform::FileIdentity> identity = platform::IdentityOf(path);
    const auto found = identity ? m_sources.constFind(*identity) : m_sources.cend();
    if (found == m_sources.cend())
        return {};
    // The answer is the source's path as its row lists it, which may differ from the path asked
    // about.
    return m_rows[found->row].SourcePaths().value(found->source);
}

// The index of sources is built once, here. It holds row positions, so rows added or reordered
// afterwards would not match it; a changed list needs a new guard.
OutputGuard::OutputGuard(JobList& jobs) : m_sources(jobs.Rows(), jobs.Cache()), m_cache(jobs.Cache()) {}

bool OutputGuard::MayBeTaken(const QString& path) const
{
    return m_cache.MayBeTaken(path);
}

namespace {

// Whether the take that path is a member of has no member on disk but files of rowOutputs.
bool IsTakeOf(const QString& path, const QStringList& rowOutputs, SourceCache& cache)
{
    PairEntry take;
    take.InitFromPath(path);
    take.FindPartners(cache);
    // An empty list of members has to give false: all_of is true for an empty range and would lift
    // the refusal without any evidence. With members A and B on disk and outputs A, B and C the
    // answer is true; a further member D that the row does not write makes it false.
    const QStringList members = take.SourcePaths();
    return !members.isEmpty() && std::all_of(members.begin(), members.end(), [&](const QString& member) {
        return std::any_of(rowOutputs.begin(), rowOutputs.end(),
                           [&](const QString& output) { return NameKey(output) == NameKey(member); });
    });
}

// A row whose existing files are kept: kept whole, or a split that writes its monos that are missing.
RowAction KeptOrWritten(const RowPlan& plan)
{
    // Only some outputs kept, say one of two, means the others must be written. An empty keptPaths
    // counts as Keep because PlanRow fills the list for splits only, so a row with a single output
    // arrives here with none.
    return plan.keptPaths.isEmpty() || plan.keptPaths.size() == plan.outputPaths.size() ? RowAction::Keep
                                                                                        : RowAction::Write;
}

}  // namespace

// The source check comes first and has no exception. The take check has one: a split passes its
// own outputs as rowOutputs, so monos from an earlier split of the same row do not block it and
// can be asked about or replaced. With rowOutputs empty, a member of any take is refused.
QString OutputGuard::RefusalAt(const QString& path, const QStringList& rowOutputs) const
{
    // Replacing it would destroy a file the list reads, maybe before its own pair is written.
    if (const QString source = m_sources.SourceAt(path); !source.isEmpty())
        return RunPlan::tr("it is the source file %1").arg(platform::VisibleText(source));
    // A take that is not in the list is still someone's recording.
    if (const std::optional<TakeHalf> half = TakeHalfAt(path, m_cache);
        half && (rowOutputs.isEmpty() || !IsTakeOf(path, rowOutputs, m_cache))) {
        const QString take = platform::VisibleText(half->take);
        if (half->track)
            return RunPlan::tr("it is track %1 of %2").arg(half->role, take);
        if (!half->role.isEmpty())
            return RunPlan::tr("it is the %1 stem of %2").arg(half->role, take);
        return (half->left ? RunPlan::tr("it is the left half of %1") : RunPlan::tr("it is the right half of %1"))
            .arg(take);
    }
    // NameIsTaken counts a folder as taken too, so without this refusal PlanRow would offer to
    // replace or keep it like a file.
    if (QFileInfo(path).isDir())
        return RunPlan::tr("it is a folder");
    return {};
}

QString WrittenEarlierReason()
{
    return RunPlan::tr("an earlier row of this run writes it");
}

QString RefusalMessage(const QString& outputPath, const QString& reason)
{
    // Both texts go in through one arg call. With chained calls, a "%2" inside the path would be
    // taken for the next placeholder.
    return RunPlan::tr("%1 was not written: %2.").arg(platform::VisibleText(outputPath), reason);
}

QString MakeOutputPath(const PairEntry& pair, const QString& destination)
{
    return JoinPath(destination, FileNameOf(pair.m_strOutputName));
}

// The paths keep the order of OutputNames. PlanRun pairs them by index with the sizes from
// OutputSizesOf, so that order must not change here alone.
QStringList MakeOutputPaths(const PairEntry& row, const QString& destination)
{
    QStringList paths;
    for (const QString& name : row.OutputNames())
        paths << JoinPath(destination, FileNameOf(name));
    return paths;
}

QString KeptMonoProblem(const PairEntry& row, const QString& path)
{
    CWaveFile kept;
    kept.SetFileName(path);
    const WaveInfo& info = kept.Info();
    const WaveInfo mono = MonoOf(row.m_splitInfo);
    // Lengths are compared in frames, not bytes, so the sample size does not matter: 96,000 bytes
    // at 2 per frame and 144,000 at 3 are both 48,000 frames. The minimum of 1 avoids a division
    // by zero when the header gave no block size.
    const auto frames = [](const WaveInfo& wave) {
        return wave.dataSize / std::max<std::uint64_t>(wave.blockAlign, 1);
    };
    if (CheckSource(info) == SourceFault::None && info.sampleRate == mono.sampleRate && frames(info) == frames(mono))
        return {};
    return RunPlan::tr(
               "the file there is no mono of %1 at its rate and length; kept, it would leave the set incomplete")
        .arg(platform::VisibleText(FileNameOf(row.m_strSourcePath)));
}

QString FileNamesText(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << FileNameOf(path);
    // No paths give an empty string and one path gives its bare name; three give "a, b and c".
    if (names.size() < 2)
        return names.value(0);
    const QString last = names.takeLast();
    return RunPlan::tr("%1 and %2").arg(names.join(RunPlan::tr(", ")), last);
}

bool NameIsTaken(const QString& path)
{
    // A dangling link has a name too: it counts as a file there.
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone, hence the second test.
    return info.exists() || info.isSymLink();
}

// The returned outputPath is the one the action is about: the refused path, else the first taken
// one, else the row's first output. With NameCheck::Listing, rows whose names are all free by the
// cache are settled without the guard's other checks.
RowPlan PlanRow(const JobList& jobs, int row, const QString& destination, const OutputGuard& guard,
                ExistingOutputs existing, NameCheck check)
{
    const PairEntry& pair = jobs.Rows().at(size_t(row));
    RowPlan plan{row, RowAction::Invalid, MakeOutputPath(pair, destination), {}, MakeOutputPaths(pair, destination),
                 {}};
    if (pair.m_bSplit)
        plan.outputPath = plan.outputPaths.value(0, plan.outputPath);
    if (!pair.m_bValid) {
        plan.reason = DescribeInvalidRow(pair);
        return plan;
    }
    // Names that the destination's listing does not hold are free: nothing there to refuse or ask about.
    if (check == NameCheck::Listing
        && std::none_of(plan.outputPaths.begin(), plan.outputPaths.end(),
                        [&](const QString& path) { return guard.MayBeTaken(path); })) {
        plan.action = RowAction::Write;
        return plan;
    }
    // A split asks about its first mono whose name is taken: it writes all of them or none. Where
    // every existing file is kept, it keeps each mono there and writes the others, completing its set.
    const bool keepsEach = pair.m_bSplit && existing == ExistingOutputs::Keep;
    bool taken = false;
    for (const QString& path : std::as_const(plan.outputPaths)) {
        plan.reason = guard.RefusalAt(path, pair.m_bSplit ? plan.outputPaths : QStringList());
        if (!plan.reason.isEmpty()) {
            plan.outputPath = path;
            plan.action = RowAction::Refused;
            return plan;
        }
        // Unless each existing mono is kept, the first taken name settles the question and later
        // ones are not looked up. The loop still goes on, because the guard has to see the
        // remaining paths.
        if ((!taken || keepsEach) && NameIsTaken(path)) {
            if (!taken)
                plan.outputPath = path;
            taken = true;
            if (keepsEach)
                plan.keptPaths << path;
        }
    }
    // Take a split into A, B and C where B and C exist. Ask and Replace give that action with
    // outputPath B. Keep puts B and C in keptPaths and gives Write, for A alone; had A existed
    // too, it would give Keep.
    plan.action = !taken                                 ? RowAction::Write
                  : existing == ExistingOutputs::Replace ? RowAction::Replace
                  : existing == ExistingOutputs::Keep    ? KeptOrWritten(plan)
                                                         : RowAction::Ask;
    return plan;
}

namespace {

// The longest name the run gives a hidden file: a claim's note.
std::uint64_t LongestHiddenName()
{
    // The stem in the folder "" begins with the "/" that no name holds.
    return std::uint64_t(platform::hidden::NewStem({}).size() - 1) + (sizeof platform::hidden::kNoteSuffix - 1);
}

}  // namespace

// The probes run only in a folder reported as writable; otherwise just the access is filled in and
// the other fields keep their defaults.
DestinationState CheckDestination(const QString& folder)
{
    DestinationState state;
    state.access = platform::CheckFolderAccess(folder);
    if (state.access == platform::FolderAccess::Writable) {
        if (const std::optional<platform::FreeSpace> space = platform::FreeSpaceOf(folder)) {
            state.freeBytes = space->bytesAvailable;
            state.blockSize = space->blockSize;
            state.roomCounted = space->roomCounted;
            state.freeFiles = space->filesAvailable;
            // A length of 0 is treated as unknown, here and in NameLengthRefusal. A known limit
            // too short for the run's hidden names is reported as ENAMETOOLONG without trying to
            // make a file.
            state.longestName = space->longestName;
        }
        // A folder that says it is writable may still refuse files (FUSE, shares): the run's own means tell.
        state.createError = state.longestName != 0 && state.longestName < LongestHiddenName()
                                ? ENAMETOOLONG
                                : platform::TryMakingFileIn(folder);
        state.mayClaimNames = platform::OutputFile::MayClaimNames(folder);
        state.sizeLimit = platform::FileSizeLimitOf(folder);
    }
    return state;
}

namespace {

// "5.2 GB (5,583,457,484 bytes)": in GB of 2^30 bytes, as FAT's limit is known.
QString SizeText(std::uint64_t bytes)
{
    // The rounded figure can hide the difference that matters: 4,294,967,295 bytes show as "4 GB",
    // which is why the exact count follows. QString::number writes a point in every locale, so the
    // test for ".0" holds.
    QString gigabytes = QString::number(double(bytes) / double(1ULL << 30), 'f', 1);
    if (gigabytes.endsWith(QStringLiteral(".0")))
        gigabytes.chop(2);
    return RunPlan::tr("%1 GB (%2 bytes)").arg(gigabytes, FormatNumber(std::int64_t(bytes)));
}

}  // namespace

QString FileSizeRefusal(std::uint64_t bytes, const DestinationState& state)
{
    // A file of exactly the largest size still fits, and an unknown limit refuses nothing.
    if (!state.sizeLimit || bytes <= state.sizeLimit->largestFile)
        return {};
    return RunPlan::tr("it would hold %1; the destination's file system (%2) holds files up to %3")
        .arg(SizeText(bytes), state.sizeLimit->fileSystem, SizeText(state.sizeLimit->largestFile));
}

QString NameLengthRefusal(const QString& path, const DestinationState& state)
{
    // The limit counts bytes, so the name is measured as encoded for the disk: in UTF-8, 200
    // letters "é" take 400 bytes.
    const auto bytes = std::uint64_t(QFile::encodeName(FileNameOf(path)).size());
    if (state.longestName == 0 || bytes <= state.longestName)
        return {};
    return RunPlan::tr("its name is %1 bytes long; the destination's file system takes names of up to %2 bytes")
        .arg(FormatNumber(std::int64_t(bytes)), FormatNumber(std::int64_t(state.longestName)));
}

std::uint64_t FilesOpenToWrite(const PairEntry& row, const DestinationState& state)
{
    // An output file is written with its folder open, to put its name on the device (OutputFile).
    const auto outputs = std::uint64_t(row.OutputNames().size());
    // Two sources and one output need 2 + 2 = 4 files, or 6 where names are claimed; one source
    // and six outputs need 13, or 15.
    const std::uint64_t written = std::uint64_t(row.SourcePaths().size()) + 2 * outputs;
    // A claimed name takes its note and the claim besides, for a moment.
    return written + (state.mayClaimNames ? 2 : 0);
}

QString OpenFilesRefusal(std::uint64_t rowFiles, const std::optional<platform::OpenFiles>& files)
{
    // Files the program already has open count against the same limit: with 250 open and a limit
    // of 256, a row needing 6 passes and one needing 7 is refused. The message gives this total,
    // not the row's share.
    if (!files || files->open + rowFiles <= files->limit)
        return {};
    return RunPlan::tr("it needs %1 files open at once; the system lets this program open %2 (ulimit -n)")
        .arg(FormatNumber(std::int64_t(files->open + rowFiles)), FormatNumber(std::int64_t(files->limit)));
}

QString DestinationProblem(const DestinationState& state, const QString& folder)
{
    const QString shown = platform::VisibleText(folder);
    switch (state.access) {
    case platform::FolderAccess::Missing: return RunPlan::tr("The destination folder does not exist:\n%1").arg(shown);
    case platform::FolderAccess::NotAFolder: return RunPlan::tr("The destination %1 is not a folder.").arg(shown);
    case platform::FolderAccess::ReadOnly:
        return RunPlan::tr("The destination folder is on a read-only file system:\n%1").arg(shown);
    case platform::FolderAccess::Denied:
        return RunPlan::tr("You may not create files in the destination folder:\n%1").arg(shown);
    case platform::FolderAccess::Writable: break;
    }
    // createError is filled in only for a writable folder, so it is read after the other access
    // values have returned.
    if (state.createError != 0)
        return RunPlan::tr("No file can be created in the destination folder (%1):\n%2")
            .arg(QString::fromLocal8Bit(std::strerror(state.createError)), shown);
    return {};
}

// An empty text means that the run may start. The folder's own problem comes first, since the room
// figures are gathered only for a writable folder.
platform::Message RunPlan::StartProblem() const
{
    if (const QString problem = DestinationProblem(state, destination); !problem.isEmpty())
        return {problem, {}};
    // Files take whole blocks: counted in bytes, a thousand small files overfill a disk.
    // Where the file system does not tell, a full disk is met by the writer, which leaves nothing behind.
    if (state.roomCounted && requiredOnDisk > state.freeBytes)
        return {tr("There's not enough disk space on the destination drive\n\r"
                   " - it only has %1 bytes available.")
                    .arg(FormatNumber(std::int64_t(state.freeBytes))),
                tr("The files take %1 bytes there, in blocks of %2 bytes.")
                    .arg(FormatNumber(std::int64_t(requiredOnDisk)), FormatNumber(std::int64_t(state.blockSize)))};
    // Each file takes an entry of the file system's table too, which runs out on its own.
    if (state.freeFiles && requiredFiles > *state.freeFiles) {
        const auto freeFiles = std::int64_t(*state.freeFiles);
        return {freeFiles == 1 ? tr("The destination drive can take only 1 more file.")
                               : tr("The destination drive can take only %1 more files.").arg(FormatNumber(freeFiles)),
                requiredFiles == 1
                    ? tr("The run makes 1 file there.")
                    : tr("The run makes %1 files there.").arg(FormatNumber(std::int64_t(requiredFiles)))};
    }
    return {};
}

// True when the run can start and no row is invalid, refused or waiting for an answer; a kept file
// does not count against it. An empty list passes the row test.
bool RunPlan::RunsThrough() const
{
    return StartProblem().text.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const RowPlan& row) {
               return row.action == RowAction::Write || row.action == RowAction::Replace
                      || row.action == RowAction::Keep;
           });
}

RunPlan PlanRun(JobList& jobs, const QString& destination, const OutputGuard& guard, ExistingOutputs existing,
                const OutputOptions& options)
{
    RunPlan plan;
    plan.destination = destination;
    plan.state = CheckDestination(destination);
    plan.openFiles = platform::CountOpenFiles();
    if (plan.state.access == platform::FolderAccess::Writable)
        plan.leftovers = platform::FindLeftovers(destination);
    // The plan's rows follow the display order, so a position in plan.rows is an item of the shown
    // list, while each RowPlan carries its index into jobs.Rows().
    for (const int row : jobs.DisplayOrder()) {
        const PairEntry& pair = jobs.Rows().at(size_t(row));
        RowPlan planned = PlanRow(jobs, row, destination, guard, existing, NameCheck::Listing);
        // The run removes such a claim before it writes.
        const auto freeOrClaimed = [&](const QString& path) {
            return !NameIsTaken(path) || plan.leftovers.Frees(FileNameOf(path));
        };
        if (!planned.keptPaths.isEmpty()) {
            // A name held only by a leftover claim is no mono to keep. It leaves the list, so it
            // is written with the missing ones and not examined below.
            planned.keptPaths.removeIf(freeOrClaimed);
            planned.action = KeptOrWritten(planned);
            for (const QString& path : std::as_const(planned.keptPaths)) {
                planned.reason = KeptMonoProblem(pair, path);
                if (!planned.reason.isEmpty()) {
                    planned.outputPath = path;
                    planned.action = RowAction::Refused;
                    // Stopping here preserves the reason and the path; the next acceptable mono
                    // would clear the reason again.
                    break;
                }
            }
        }
        // Claims alone are nothing to ask about, replace or keep. One real file among a split's
        // outputs is enough to leave the action as it was.
        if ((planned.action == RowAction::Ask || planned.action == RowAction::Replace
             || planned.action == RowAction::Keep)
            && std::all_of(planned.outputPaths.begin(), planned.outputPaths.end(), freeOrClaimed))
            planned.action = RowAction::Write;
        // Ask counts as writing, since the answer is not known yet and the room must suffice if it
        // is yes.
        if (planned.action == RowAction::Write || planned.action == RowAction::Ask
            || planned.action == RowAction::Replace) {
            const std::vector<std::uint64_t> sizes = OutputSizesOf(pair, jobs.Cache(), options);
            // Only the files written take room.
            const QSet<QString> kept(planned.keptPaths.begin(), planned.keptPaths.end());
            const auto written = [&](size_t i) { return !kept.contains(planned.outputPaths.value(qsizetype(i))); };
            for (size_t i = 0; i < sizes.size() && planned.reason.isEmpty(); ++i) {
                const QString path = planned.outputPaths.value(qsizetype(i), planned.outputPath);
                if (!written(i))
                    continue;
                planned.reason = NameLengthRefusal(path, plan.state);
                if (planned.reason.isEmpty())
                    planned.reason = FileSizeRefusal(sizes[i], plan.state);
                if (!planned.reason.isEmpty())
                    planned.outputPath = path;
            }
            if (planned.reason.isEmpty())
                planned.reason = OpenFilesRefusal(FilesOpenToWrite(pair, plan.state), plan.openFiles);
            // Totals grow only after all of the row's outputs have passed, so a refused row
            // reserves no room.
            if (planned.reason.isEmpty()) {
                for (size_t i = 0; i < sizes.size(); ++i) {
                    if (!written(i))
                        continue;
                    const std::uint64_t size = sizes[i];
                    // A replaced file counts at its full new size, with nothing taken off for the
                    // old one.
                    plan.requiredBytes += size;
                    // A thousand files of 100 bytes in blocks of 4,096 need 4,096,000 bytes on
                    // disk, not 100,000.
                    plan.requiredOnDisk += SpaceOnDisk(size, plan.state.blockSize);
                    // The entries for a claim and its note are added once, after the loop, not per
                    // file: three outputs come to 5.
                    ++plan.requiredFiles;
                }
            } else {
                planned.action = RowAction::Refused;
            }
        }
        plan.rows.push_back(planned);
    }
    // A claim and its note stand beside the file being written.
    if (plan.requiredFiles > 0 && plan.state.mayClaimNames)
        plan.requiredFiles += 2;
    return plan;
}
