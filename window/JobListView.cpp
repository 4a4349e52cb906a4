#include "window/JobListView.h"

#include "components/CellListCtrl.h"
#include "platform/PathBytes.h"
#include "window/RunResults.h"

#include <QColor>

namespace {

// "Source invalid" rows: white on mauve in every column, dark enough to read (4.7:1).
const QColor kInvalidText(255, 255, 255);
const QColor kInvalidBack(144, 106, 116);

// A row's status cell: control characters in a reason show as marks, never as line breaks.
QString StatusCell(const JobList& jobs, int row)
{
    return platform::VisibleText(StatusText(jobs.Rows().at(size_t(row)), jobs.ResultOf(row)));
}

}  // namespace

void JobListView::Fill(const JobList& jobs)
{
    // Rebuilt in display order, so each row lands at the end of the sorted list.
    m_list.setUpdatesEnabled(false);
    m_list.DeleteAllRows();
    const std::vector<PairEntry>& rows = jobs.Rows();
    for (const int index : jobs.DisplayOrder()) {
        const PairEntry& row = rows[size_t(index)];
        // Control characters in a name are shown as marks, never as line breaks.
        const QString text = platform::VisibleText(DisplayText(row));
        const QString status = StatusCell(jobs, index);
        const int end = m_list.GetItemCount();
        int at;
        if (row.m_bValid) {
            at = m_list.InsertRow(end, text);
            m_list.SetCellText(at, kChannelsColumn, QString::number(row.m_nChannels));
            m_list.SetCellText(at, kStatusColumn, status);
        } else {
            at = m_list.InsertRow(end, text, kInvalidText, kInvalidBack);
            m_list.SetCellText(at, kChannelsColumn, QStringLiteral("-"), kInvalidText, kInvalidBack);
            m_list.SetCellText(at, kStatusColumn, status, kInvalidText, kInvalidBack);
        }
        m_list.SetRowData(at, quint32(index));
    }
    m_list.setUpdatesEnabled(true);
}

void JobListView::ShowResult(int item, const JobList& jobs)
{
    m_list.SetCellText(item, kStatusColumn, StatusCell(jobs, RowAt(item)));
    // A row's new state (Processed, Failed...) is said, not only shown: the list's own word of a
    // changed cell does not always reach a screen reader.
    m_list.AnnounceCell(item, kStatusColumn);
}

int JobListView::RowAt(int item) const
{
    return int(m_list.GetRowData(item));
}
