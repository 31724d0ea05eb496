// The open file the Print menu tests work on: three fields (one with a name too
// long for the print screen) and three records, the default print parameters,
// in a fresh directory of its own.
#pragma once

#include "record_fixture.h"
#include "report/parameter_file.h"
#include "screen_test_support.h"

inline pc::HeadlessMachine& StartWithStock() {
  pc::HeadlessMachine& machine = StartScreenTest();
  EnterScratchDirectory();
  MakeFile({{"ITEM", ""}, {"A_VERY_LONG_FIELD_NAME", ""}, {"QTY#", ""}},
           {{"bolt", "A", "10"}, {"nut", "B", "5"}, {"screw", "A", "7"}});
  currentFileName = "STOCK.DAR";
  SetDefaultPrintParameters();
  printParams[param::kFirstRecord] = 1;
  printParams[param::kLastRecord] = 3;
  BuildColumnFormats();
  return machine;
}

// The error line's text (it starts at column 10, behind "... ").
inline std::string ErrorLine() { return Trimmed(pc::TextAt(2, 10, 70)); }
