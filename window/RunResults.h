#pragma once

#include "pairs/PairEntry.h"
#include "pairs/RowResult.h"
#include "run/ProcessingRun.h"

#include <QString>

// What the window says of a run: each row's status, and one line for the whole run.

// The status column: "Pending", "Source invalid", or what the last run did with the row.
QString StatusText(const PairEntry& row, const RowResult& result);

// The file card's line for a row's result: the full path of a file written under another
// name, and the whole reason of a failure. Empty when the row has no result.
QString ResultLine(const RowResult& result);

// "12 written, 1 failed, 2 invalid": what was written, then each other kind there was.
// Empty when the run never started.
QString RunSummary(const RunReport& report);
