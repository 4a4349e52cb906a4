#pragma once

#include "pairs/PairEntry.h"

// Why a row cannot be processed, in words; empty for a valid row.
QString DescribeInvalidRow(const PairEntry& row);
