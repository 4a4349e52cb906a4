#include "pairs/JobList.h"

#include "pairs/PathText.h"
#include "platform/NameOrder.h"
#include "platform/SourceFile.h"
#include "wave/OutputOptions.h"

#include <QHash>
#include <QSet>

#include <algorithm>

QString DisplayText(const PairEntry& row)
{
    return u' ' + row.m_strOutputName;
}

void JobList::QueueIntake(const DropIntake& intake)
{
    for (const QString& path : intake.paths) {
        if (intake.fromFolders.contains(path))
            m_folderPaths.insert(path);
        else
            m_folderPaths.remove(path);
        m_arrNewPaths << path;
    }
}

bool JobList::RemoveDuplicatePaths()
{
    // Paths alike but for letter case are mostly one file named twice; where the file system
    // tells case apart, each may be a file of its own.
    QHash<QString, QStringList> keptOfKey;
    QStringList kept;
    bool looked = false;
    for (const QString& path : std::as_const(m_arrNewPaths)) {
        QStringList& alike = keptOfKey[path.toCaseFolded()];
        if (alike.contains(path))
            continue;
        if (!alike.isEmpty()) {
            // Listed afresh: a file made since the last look must not pass for the earlier one.
            if (!looked)
                m_cache.StartLook();
            looked = true;
            if (!std::all_of(alike.begin(), alike.end(),
                             [&](const QString& earlier) { return IsOtherFile(path, earlier); }))
                continue;
        }
        alike << path;
        kept << path;
    }
    m_arrNewPaths = kept;
    return true;
}

bool JobList::IsOtherFile(const QString& path, const QString& earlier)
{
    // A name its folder does not list as spelled is another spelling of a file listed (or none).
    return m_cache.FindIgnoringCase(path) == QStringList{path}
           && platform::IdentityOf(path) != platform::IdentityOf(earlier);
}

QString DescribeLeftOut(const LeftOutPath& leftOut)
{
    return JobList::tr("%1: left out, its output %2 is already the output of %3")
        .arg(leftOut.path, leftOut.outputName, leftOut.keptPath);
}

namespace {

// Whether row, whose output name kept has already, is of kept's take: another of its files, or
// one file named twice. A file whose name differs from those of kept only in letter case, there
// as a file of its own, is another take, whose output would be kept's where case is ignored.
bool IsSameTake(const PairEntry& row, const PairEntry& kept, SourceCache& cache)
{
    const bool alike = row.m_bMatchesConvention && kept.m_bMatchesConvention
                           ? row.TakeKey() == kept.TakeKey()
                           : NameKey(row.m_strSourcePath) == NameKey(kept.m_strSourcePath);
    if (!alike)
        return false;
    const QStringList onDisk = cache.FindIgnoringCase(row.m_strSourcePath);
    const QStringList keptFiles = kept.NamedFiles();
    return onDisk.isEmpty()
           || std::any_of(onDisk.begin(), onDisk.end(), [&](const QString& path) { return keptFiles.contains(path); });
}

}  // namespace

bool JobList::AddNewPaths()
{
    QHash<QString, size_t> rowOfOutput;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        for (const QString& name : m_rows[i].OutputNames())
            rowOfOutput.insert(NameKey(name), i);
    }

    m_leftOut.clear();
    m_cache.StartLook();
    // Room made once: a file's facts for each path, and a row for every two, since most paths
    // are halves of pairs or members of sets (lone files grow the list past that).
    m_rows.reserve(m_rows.size() + size_t(m_arrNewPaths.size() + 1) / 2);
    m_cache.Reserve(m_arrNewPaths.size());
    for (const QString& path : std::as_const(m_arrNewPaths)) {
        PairEntry row;
        // The cache reads a file once, however often its facts are asked for.
        if (!m_folderPaths.contains(path) && IsSplitSource(m_cache.Facts(path)))
            row.InitSplit(path, m_cache.Facts(path), m_conventions);
        else
            row.InitFromPath(path, m_conventions);
        // An earlier row with the same output name wins; the later one is never read.
        const QStringList names = row.OutputNames();
        const auto taken = std::find_if(names.begin(), names.end(),
                                        [&](const QString& name) { return rowOfOutput.contains(NameKey(name)); });
        if (taken != names.end()) {
            PairEntry& keptRow = m_rows[rowOfOutput.value(NameKey(*taken))];
            if (!IsSameTake(row, keptRow, m_cache))
                m_leftOut.push_back({path, *taken, keptRow.m_strSourcePath});
            else if (NameKey(path) != NameKey(keptRow.m_strSourcePath) && !keptRow.m_arrMergedPaths.contains(path))
                keptRow.m_arrMergedPaths << path;
            continue;
        }
        for (const QString& name : names)
            rowOfOutput.insert(NameKey(name), m_rows.size());
        if (row.m_bMatchesConvention)
            row.FindPartners(m_cache);
        m_rows.push_back(std::move(row));
        m_results.emplace_back();
    }
    m_arrNewPaths.clear();
    return true;
}

void JobList::RemoveRows(const std::vector<int>& rows)
{
    for (int index : rows) {
        if (index >= 0 && index < int(m_rows.size()))
            m_rows[size_t(index)].m_bRemove = true;
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].m_bRemove)
            m_results[kept++] = std::move(m_results[i]);
    }
    m_results.resize(kept);
    std::erase_if(m_rows, [](const PairEntry& row) { return row.m_bRemove; });
}

bool JobList::SetConventions(const ConventionChoice& conventions)
{
    if (conventions == m_conventions)
        return false;
    m_conventions = conventions;
    QStringList paths;
    for (const PairEntry& row : m_rows)
        paths << row.m_strSourcePath << row.m_arrMergedPaths;
    const QStringList waiting = m_arrNewPaths;
    Clear();
    m_arrNewPaths = paths;
    AddNewPaths();
    m_arrNewPaths = waiting;
    return true;
}

void JobList::Clear()
{
    m_rows.clear();
    m_results.clear();
}

void JobList::ClearResults()
{
    std::fill(m_results.begin(), m_results.end(), RowResult{});
}

std::vector<int> JobList::DisplayOrder() const
{
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // One row has no order to find: the collation tables stay unread.
    if (order.size() < 2)
        return order;
    const QCollator collator = FileNameCollator();
    // Each text made into its key once, not at each of a sort's n log n comparisons.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_rows.size());
    for (const PairEntry& row : m_rows)
        keys.push_back(collator.sortKey(DisplayText(row)));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    return order;
}

int JobList::InvalidCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const PairEntry& row) { return !row.m_bValid; }));
}

bool JobList::HasValidFloatRow() const
{
    // Every source of a valid row has the first one's format.
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const PairEntry& row) { return row.m_bValid && HasFloatSamples(row.FirstSourceFacts()); });
}
