// Re-Sort: the records in a new order by one or more key fields. Only
// recordOrder is permuted; the cells never move.
#pragma once

#include "core/state.h"

// sortKeys[0]: the number of key fields n; sortKeys[1..n]: the fields in the order entered.
// Printed in the heading of column reports.
extern int sortKeys[kMaxFields + 1];

// Forgets the key list: the record order was reset or the fields renumbered.
void ClearSortKeys();

void ResetSortState();
