// A small open file for the record command and view tests: fields with their
// formulas and records in stored order (record i in row i).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "formula/formula.h"

struct FieldSpec {
  std::string name;
  std::string formula;  // empty: a plain field
};

inline void MakeFile(const std::vector<FieldSpec>& fields,
                     const std::vector<std::vector<std::string>>& records) {
  currentFileName = "TEST.DAR";
  fieldCount = static_cast<int>(fields.size());
  for (int f = 1; f <= fieldCount; ++f) {
    recordData[0][f] = fields[f - 1].name;
    fieldFormula[f] = fields[f - 1].formula;
    if (!fieldFormula[f].empty()) CompileFormula(fieldFormula[f], f);
  }
  recordCount = static_cast<int>(records.size());
  for (int r = 1; r <= recordCount; ++r) {
    recordOrder[r] = r;
    for (int f = 1; f <= fieldCount; ++f) recordData[r][f] = records[r - 1][f - 1];
  }
  dataChanged = 0;
}

// `count` one-field records "1", "2", ...
inline void MakeNumberedFile(int count) {
  std::vector<std::vector<std::string>> records;
  for (int r = 1; r <= count; ++r) records.push_back({std::to_string(r)});
  MakeFile({{"ITEM", ""}}, records);
}

// The cells of field f of every record, in the order the user sees them.
inline std::vector<std::string> FieldInOrder(int f) {
  std::vector<std::string> cells;
  for (int i = 1; i <= recordCount; ++i) cells.push_back(RecordCell(i, f));
  return cells;
}
