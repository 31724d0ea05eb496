// The field-per-row layout the record, field and title screens share: field n
// stands on row n + 5 (rows 6 to 23), its label from column 1, its value from
// column kValueColumn. The field list of the File menu shows the name from
// kFieldNameColumn and the formula behind the bar from kFormulaColumn.
#pragma once

constexpr int kFieldRowOffset = 5;
constexpr int kValueColumn = 20;
constexpr int kFieldNameColumn = 14;
constexpr int kFormulaColumn = 47;

inline int FieldRow(int field) { return field + kFieldRowOffset; }
