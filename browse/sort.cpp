#include "browse/sort.h"

int sortKeys[kMaxFields + 1];

void ClearSortKeys() {
  for (int& key : sortKeys) key = 0;
}

void ResetSortState() { ClearSortKeys(); }
