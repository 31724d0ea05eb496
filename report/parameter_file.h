// The Print menu's settings: the eighteen print parameters, the report column
// order, the four titles, the column templates derived from the data and the
// line length, and the parameter file NAME.PRN that keeps them from one run to
// the next. The tables live for the whole run; the Print menu fills them each
// time it is entered.
#pragma once

#include <cstdint>
#include <string>

#include "core/state.h"

constexpr int kPrintParamCount = 18;
constexpr int kTitleCount = 4;
constexpr int kTitleLength = 60;

// The parameters by number (the rows of the print screen).
namespace param {
constexpr int kLineLength = 1, kFieldSpacing = 2, kLineSpacing = 3, kTotals = 4;
constexpr int kPageBreak = 5, kBreakField = 6, kCopies = 7, kFirstRecord = 8;
constexpr int kLastRecord = 9, kMargin = 10, kStoreSubtotals = 11, kFirstTitle = 12;
constexpr int kLastTitle = 15, kPitch = 16, kWhere = 17, kForm = 18;
}  // namespace param

// printParams[k], k = 1..18: the parameters by their number on the print screen.
extern int16_t printParams[kPrintParamCount + 1];
// printColumns[k]: the field printed in report column k (1-based); 0 ends the columns.
extern int16_t printColumns[kMaxFields + 1];
extern std::string reportTitles[kTitleCount + 1];  // titles 1..4, empty: no text
// Per field f, the text and number templates of the column width; entry 0 is the
// record-number column. The width of a column is the length of its templates.
extern std::string columnTextFormat[kMaxFields + 1];
extern std::string columnNumberFormat[kMaxFields + 1];
extern int printParamsChanged;  // 1: ask to save the parameters at the end

// Parameter k as a number (k: a name of namespace param).
inline int PrintParameter(int k) { return printParams[k]; }

// The range of values the parameter editor takes for parameter k (2..11,
// 16..18). Stored values are held to the same.
struct ParameterBounds {
  int lowest, highest;
};
ParameterBounds BoundsOf(int k);
// A value parameter k may have: within BoundsOf(k), and for the pitch only
// 0, 10, 12 or 16 of its range.
bool IsParameterValue(int k, int value);
// The value of parameter k at every entry to the Print menu, before the file is read.
int16_t DefaultParameter(int k);

// The width of field f's column (0: the record-number column).
int ColumnWidth(int field);
// The templates of every field from its name and cells, then ComputeLineLength.
void BuildColumnFormats();
// printParams(1): 5, plus each column's width and the field spacing.
void ComputeLineLength();

// The parameter file of a database file: its name up to and including the first
// ".", then "PRN" (STOCK.DAR: STOCK.PRN).
std::string ParameterFileName(const std::string& databaseName);
// Reads the parameter file of the database file when there is one; a missing
// file leaves the defaults. A short file, a count above the tables, or stored
// values outside what the open file allows are told as a format error; what was
// read sound stays in effect and the rest keeps its defaults.
void LoadPrintParameters(const std::string& databaseName);
// Writes the parameter file of the open file safely (the old one stays when the
// write fails, and the error line says so). True when it was written.
bool SavePrintParameters();
// Puts back the defaults the stored parameters are checked against.
void SetDefaultPrintParameters();

// The state of this module as start-up leaves it (called by ResetProgramState).
void ResetPrintParameterState();
