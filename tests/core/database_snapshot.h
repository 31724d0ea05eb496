// A copy of everything a database read may change, to compare memory before
// and after a read (the reader tests and the fuzz target share it).
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"

struct DatabaseSnapshot {
  std::vector<std::string> cells;
  std::vector<int> order;
  std::vector<std::string> formulas;
  int records = 0;
  int fields = 0;
  bool operator==(const DatabaseSnapshot&) const = default;
};

inline DatabaseSnapshot TakeSnapshot() {
  DatabaseSnapshot s;
  for (auto& row : recordData) s.cells.insert(s.cells.end(), std::begin(row), std::end(row));
  s.order.assign(std::begin(recordOrder), std::end(recordOrder));
  s.formulas.assign(std::begin(fieldFormula), std::end(fieldFormula));
  s.records = recordCount;
  s.fields = fieldCount;
  return s;
}
