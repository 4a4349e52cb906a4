#pragma once

#include "pairs/DropIntake.h"
#include "pairs/PairEntry.h"
#include "pairs/RowResult.h"
#include "pairs/SourceCache.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

// An added path that made no row: its output name is already that of another take's row.
struct LeftOutPath {
    QString path;
    QString outputName;
    QString keptPath;  // the added path of the row that has the name
};

// "<path>: left out, its output <name> is already the output of <kept path>"
QString DescribeLeftOut(const LeftOutPath& leftOut);

// The rows of the job list, in the order they were added.
class JobList {
    Q_DECLARE_TR_FUNCTIONS(JobList)

public:
    // Paths waiting to be added: filled by the callers, emptied by AddNewPaths.
    QStringList m_arrNewPaths;

    // Adds an intake's paths to the new ones; a file a folder gave is a member of a take, never
    // a file to split, even when it has several channels.
    void QueueIntake(const DropIntake& intake);
    // Drops every new path that repeats an earlier one, ignoring case, but for one that its folder
    // lists as spelled and that is another file than the earlier: where the file system tells
    // case apart, "Take L.wav" and "take L.wav" are two takes.
    bool RemoveDuplicatePaths();
    // Turns the new paths into rows: a file of several channels named by itself a split row, any
    // other a pair or set. A row whose output name (any of a split's, ignoring case) is already
    // taken by an earlier row is dropped, and said in LeftOut when it is another take than that
    // row's: one whose name differs only in letter case too.
    bool AddNewPaths();
    // The paths of the last AddNewPaths that were left out.
    const std::vector<LeftOutPath>& LeftOut() const { return m_leftOut; }
    // Removes the rows with these indexes.
    void RemoveRows(const std::vector<int>& rows);
    void Clear();

    // The naming conventions in force: all unless the user turned some off. A change makes
    // every row again from its path, so that a pair becomes a set or a set a pair; the
    // results go. Whether anything changed.
    bool SetConventions(const ConventionChoice& conventions);
    const ConventionChoice& Conventions() const { return m_conventions; }

    const std::vector<PairEntry>& Rows() const { return m_rows; }

    // What the last run did with each row. They stay while rows come and go, and are
    // cleared when the destination changes or a new run starts.
    const RowResult& ResultOf(int row) const { return m_results.at(size_t(row)); }
    void SetResult(int row, const RowResult& result) { m_results.at(size_t(row)) = result; }
    void ClearResults();

    // Row indexes in the order the list shows them: by output name, ignoring case.
    std::vector<int> DisplayOrder() const;
    int InvalidCount() const;
    // Whether a valid row's sources hold IEEE float samples, which may be written as PCM.
    bool HasValidFloatRow() const;
    SourceCache& Cache() { return m_cache; }

private:
    // Whether path, alike to earlier but for letter case, is a file of its own.
    bool IsOtherFile(const QString& path, const QString& earlier);

    std::vector<PairEntry> m_rows;
    std::vector<RowResult> m_results;  // one per row
    std::vector<LeftOutPath> m_leftOut;
    ConventionChoice m_conventions = AllConventions();
    // The paths that folders gave, for as long as the program runs: kept through a change of
    // conventions, which makes the rows again.
    QSet<QString> m_folderPaths;
    SourceCache m_cache;
};

// The text of a row's first column.
QString DisplayText(const PairEntry& row);
