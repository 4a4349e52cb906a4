#include "pairs/JobList.h"

#include "platform/NameOrder.h"

#include <QSet>

#include <algorithm>

QString DisplayText(const PairEntry& row)
{
    return u' ' + row.m_strOutputName;
}

bool JobList::RemoveDuplicatePaths()
{
    QSet<QString> seen;
    QStringList kept;
    for (const QString& path : std::as_const(m_arrNewPaths)) {
        const QString key = path.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            kept << path;
        }
    }
    m_arrNewPaths = kept;
    return true;
}

bool JobList::AddNewPaths()
{
    QSet<QString> outputNames;
    for (const PairEntry& row : m_rows)
        outputNames.insert(row.m_strOutputName.toCaseFolded());

    m_cache.ForgetFolders();
    for (const QString& path : std::as_const(m_arrNewPaths)) {
        PairEntry row;
        row.InitFromPath(path);
        // An earlier row with the same output name wins; the later one is never read.
        const QString key = row.m_strOutputName.toCaseFolded();
        if (outputNames.contains(key))
            continue;
        outputNames.insert(key);
        if (row.m_bMatchesConvention)
            row.FindPartners(m_cache);
        m_rows.push_back(std::move(row));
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
    std::erase_if(m_rows, [](const PairEntry& row) { return row.m_bRemove; });
}

void JobList::Clear()
{
    m_rows.clear();
}

std::vector<int> JobList::DisplayOrder() const
{
    const QCollator collator = FileNameCollator();
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(DisplayText(m_rows[size_t(a)]), DisplayText(m_rows[size_t(b)])) < 0;
    });
    return order;
}

int JobList::InvalidCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const PairEntry& row) { return !row.m_bValid; }));
}
