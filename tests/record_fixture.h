// A small open file for the record command and view tests (fields with their
// formulas, records in stored order: record i in row i), and readers of the
// screen those commands draw.
#pragma once

#include <string>
#include <vector>

#include "console/pc/headless.h"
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

inline std::string Trimmed(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

inline bool RowHas(int row, const std::string& text) {
  return pc::RowText(row).find(text) != std::string::npos;
}

// The message line from column 4, without the blanks behind it.
inline std::string MessageText() { return Trimmed(pc::TextAt(2, 4, 76)); }

// The value shown for field f (from column 20 to the end of its row).
inline std::string ShownValue(int field) { return Trimmed(pc::TextAt(field + 5, 20, 61)); }

// The rows among first..last whose label (column 1) is not in the normal colours
// of the work area (row 24), i.e. the labels written in reverse colours.
inline std::vector<int> ReversedLabelRows(int first, int last) {
  std::vector<int> rows;
  const uint8_t normal = pc::AttributeAt(24, 1);
  for (int row = first; row <= last; ++row)
    if (pc::AttributeAt(row, 1) != normal) rows.push_back(row);
  return rows;
}

// A plain key of the headless keyboard (what Type sends for a letter).
inline pc::KeyStroke Key(char c) { return pc::KeyStroke{static_cast<uint8_t>(c), 0}; }
