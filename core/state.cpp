/*
 * Holds the record store and the rest of the shared state as globals, with the rules that derive a
 * field's kind from its name and judge whether a name may be used. ResetDatabaseState empties the
 * data, then has FillStartUpTables put the prompt and label texts back.
 */
#include "core/state.h"

std::string recordData[kMaxRecords + 1][kMaxFields + 1];
int recordOrder[kMaxRecords + 1];
std::string fieldFormula[kMaxFields + 1];
int recordCount = 0;
int fieldCount = 0;
std::string currentFileName;
std::string loadFileName;
std::string otherFileName;
int dataChanged = 0;
int mergeBase = 0;
std::string menuChoice;
bool colourScreen = true;

std::string printPrompts[19];
std::string labelFormatName[6];

int sortKeys[kMaxFields + 1];

// Just the last character counts: RATE# is kInteger, #RATE is kText. The empty name returns first
// because back() on an empty string is undefined.
int FieldKind(const std::string& name) {
  if (name.empty()) return kText;
  switch (name.back()) {
    case '#': return kInteger;
    case '$': return kCurrency;
    case '!': return kReal;
    case '@': return kTime;
    default: return kText;
  }
}

std::string FieldNameFault(const std::string& name) {
  if (name.size() > static_cast<size_t>(kFieldNameLength)) return "A FIELD name has at most 30 characters!";
  for (char c : name) {
    // Without the cast, bytes from 128 up would be negative where char is signed and be refused as
    // control codes.
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || c == '"') return "A FIELD name cannot hold a double quote or a control code!";
    if (c >= 'a' && c <= 'z') return "A FIELD name is written in capitals!";
  }
  // A single ! stays allowed, since at the end it marks a Real field: RATE! passes, RATE!! does
  // not.
  if (name.find("!!") != std::string::npos) return "!! cannot be used in a FIELD name!";
  return "";
}

void FillStartUpTables() {
  static const char* const prompts[19] = {
      "",
      "Current line length",
      "Field spacing  1..9",
      "Line  spacing  0..9",
      "Totals  0=NO 1=YES 2=Subtotal",
      "Page breakpoint  0=NO  1=YES",
      "Subtotal/Breakpoint  FIELD #",
      "Copies  1..50",
      "First record   :  You have   ",
      "",
      "Margin setting  0..20",
      "Store subtotals  0=NO  1=YES",
      "TITLE1",
      "TITLE2",
      "TITLE3",
      "TITLE4",
      "LASER Pitch: 0, 10, 12, or 16",
      "Where 0=REPORT, 1=VIEW, 2=PRN",
      "Form: 0=PORTRAIT, 1=LANDSCAPE"};
  for (int i = 0; i < 19; ++i) printPrompts[i] = prompts[i];
  static const char* const labels[6] = {"", "5 line - one up", "5 line - three up",
                                        "8 line - one up", "8 line - three up", "5 line - one up"};
  for (int i = 0; i < 6; ++i) labelFormatName[i] = labels[i];
}

void ResetDatabaseState() {
  for (auto& row : recordData)
    for (auto& cell : row) cell.clear();
  // With every entry 0, RecordCell leads to row 0, the field names, until the order is filled
  // again.
  for (int& entry : recordOrder) entry = 0;
  for (auto& formula : fieldFormula) formula.clear();
  recordCount = 0;
  fieldCount = 0;
  currentFileName.clear();
  loadFileName.clear();
  otherFileName.clear();
  dataChanged = 0;
  mergeBase = 0;
  menuChoice.clear();
  colourScreen = true;
  ClearSortKeys();
  FillStartUpTables();
}

void ClearSortKeys() {
  // Entry 0 is the number of keys, so zero there means no sort.
  for (int& key : sortKeys) key = 0;
}

