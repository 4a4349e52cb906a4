#pragma once

#include "pairs/PairEntry.h"

// Why a row cannot be processed, in words; empty for a valid row.
QString DescribeInvalidRow(const PairEntry& row);

// What the reader made good in a valid row's halves ("left half: data size missing in its
// header, 10,002 bytes recovered"); empty when nothing.
QStringList DescribeRowNotes(const PairEntry& row);
