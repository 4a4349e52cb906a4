#pragma once

#include "pairs/PairEntry.h"
#include "pairs/RowResult.h"

#include <QString>

// The cards of the job list's tooltip, in its small mark-up.

// Over the list but over no row.
QString HintCard();

// Over a row: its two sources with rate, resolution and sample format, or why it cannot
// be joined. A row that cannot be processed ends with the reason, one the last run reached
// with what became of it.
QString FileDetailCard(const PairEntry& row, const RowResult& result = {});
