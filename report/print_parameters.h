// The Print menu's settings: the eighteen print parameters, the report column
// order, the four titles, the column templates derived from the data, and the
// two settings of the label and page length. The tables live for the whole run;
// the Print menu fills them each time it is entered.
#pragma once

#include <cstdint>
#include <string>

#include "core/state.h"

constexpr int kPrintParamCount = 18;
constexpr int kTitleCount = 4;

// printParams[k], k = 1..18: the parameters by their number on the print screen.
extern int16_t printParams[kPrintParamCount + 1];
// printColumns[k]: the field printed in report column k (1-based); 0 ends the columns.
extern int16_t printColumns[kMaxFields + 1];
extern std::string reportTitles[kTitleCount + 1];  // titles 1..4, empty: no text
// Per field f, the text and number templates of the column width; entry 0 is the
// record-number column.
extern std::string columnTextFormat[kMaxFields + 1];
extern std::string columnNumberFormat[kMaxFields + 1];
extern int printParamsChanged;  // 1: ask to save the parameters at the end
extern int labelMargin;         // starts at 10
extern int pageLength;          // starts at 50

// The state of this module as start-up leaves it (called by ResetProgramState).
void ResetPrintParameterState();
