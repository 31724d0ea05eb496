// Re-Sort: the records in a new order by one or more key fields. Only
// recordOrder is permuted; the cells never move.
#pragma once

#include "core/state.h"

// Comparisons of keys made by the sort passes since it was last set to 0 (benchmarks).
extern long sortComparisons;

// The Re-Sort command: reads the key fields, then sorts by each in the order entered,
// so the key entered last decides the main order.
void SortRecords();

// One stable ascending pass of the whole file on one key field: by the upper-case
// form of the cells (byte by byte, a prefix first), or by their numeric value
// (a cell that is not a number as -31999, an empty one as 0).
void SortByText(int field);
void SortByValue(int field);

void ResetSortState();
