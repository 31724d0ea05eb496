// A copy of everything a database read may change, to compare memory before
// and after a read (the reader tests and the fuzz target share it).
#pragma once

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"

struct DatabaseSnapshot {
  std::vector<std::pair<int, std::string>> cells;  // the cells that are not empty, by position
  std::vector<int> order;
  std::vector<std::string> formulas;
  int records = 0;
  int fields = 0;
  bool operator==(const DatabaseSnapshot&) const = default;
};

inline DatabaseSnapshot TakeSnapshot() {
  DatabaseSnapshot s;
  const std::string* cell = &recordData[0][0];
  for (int i = 0; i < (kMaxRecords + 1) * (kMaxFields + 1); ++i)
    if (!cell[i].empty()) s.cells.emplace_back(i, cell[i]);
  s.order.assign(std::begin(recordOrder), std::end(recordOrder));
  s.formulas.assign(std::begin(fieldFormula), std::end(fieldFormula));
  s.records = recordCount;
  s.fields = fieldCount;
  return s;
}
