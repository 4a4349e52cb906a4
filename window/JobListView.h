#pragma once

#include "pairs/JobList.h"

class CCellListCtrl;

// The job list's rows as the window shows them, in the job list's display order: the output
// name, the channels and the status, with invalid rows in white on mauve.
class JobListView {
public:
    static constexpr int kFileColumn = 0;
    static constexpr int kChannelsColumn = 1;
    static constexpr int kStatusColumn = 2;

    explicit JobListView(CCellListCtrl& list) : m_list(list) {}

    void Fill(const JobList& jobs);
    // Shows what the last run did with the row at item.
    void ShowResult(int item, const JobList& jobs);
    // The job list's index of the row at item.
    int RowAt(int item) const;

private:
    CCellListCtrl& m_list;
};
