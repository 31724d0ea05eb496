/*
 * Runs the Print command: with no records it only reports an error; otherwise it fills the shared
 * parameter, column and title tables, draws them and carries out menu choices until Q. The two
 * editors write straight into those tables, so the next choice works on the changed settings, and
 * both set printParamsChanged, which brings up the save question on leaving. A change of spacing
 * or columns must go through ComputeLineLength before the line length and the wraparound warning
 * are shown again.
 */
#include "report/print_menu.h"

#include <string>

#include "console/console.h"
#include "console/input.h"
#include "core/field_cursor.h"
#include "core/field_list.h"
#include "core/state.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/column_report.h"
#include "report/labels.h"
#include "report/parameter_file.h"
#include "report/summary_file.h"

namespace {

constexpr int kParameterRowOffset = 4;  // parameter k and column slot k stand on row k + 4
constexpr int kNameColumn = 5;
constexpr int kOrderBar = 23;
constexpr int kOrderNameColumn = 25;
constexpr int kParameterBar = 43;
constexpr int kValueColumn = 44;
constexpr int kPromptBar = 49;
constexpr int kPromptColumn = 51;
// The longest text ShortName returns, 14 characters and three dots; from column 25 it ends at 41,
// clear of the bar at 43.
constexpr int kShortNameWidth = 17;
constexpr int kTitleShown = 18;

int ParameterRow(int k) { return k + kParameterRowOffset; }
bool IsTitle(int k) { return k >= param::kFirstTitle && k <= param::kLastTitle; }

// A field name as the screen has room for it: over 16 characters, 14 and "...".
std::string ShortName(int field) {
  const std::string& name = recordData[0][field];
  return name.size() > 16 ? name.substr(0, 14) + "..." : name;
}

void PrintAt(int row, int column, const std::string& text) {
  Locate(row, column);
  PrintText(text);
}

// A line-drawing character of the menu box at its place.
void DrawAt(int row, int column, void (*draw)()) {
  Locate(row, column);
  draw();
}

void ShowValue(int k) {
  Locate(ParameterRow(k), kValueColumn);
  PrintNumber(printParams[k]);
}

void ShowLineLength() { ShowValue(param::kLineLength); }

// The margin is not part of the stored line length, so it is added here: length 78 and margin 5
// give 83, which warns for narrow paper.
void WarnForLine() { WarnWraparound(printParams[param::kLineLength] + printParams[param::kMargin]); }

// Works from left to right after clearing the row, because ShowParameter clears everything to the
// right of its own text. All eighteen parameter rows are drawn however few fields there are; with
// 6 fields, rows 7 to 18 have only bars in their left half.
void ShowFieldRow(int k) {
  const int row = ParameterRow(k);
  Locate(row, 1);
  ClearToLineEnd();
  if (k <= fieldCount) {
    Locate(row, 1);
    PrintNumber(static_cast<float>(k));
    PrintAt(row, kNameColumn, ShortName(k));
    DrawAt(row, kOrderBar, PrintVertical);
    PrintText(" ");
    if (printColumns[k] > 0) PrintText(ShortName(printColumns[k]));
  } else {
    DrawAt(row, kOrderBar, PrintVertical);
  }
  DrawAt(row, kParameterBar, PrintVertical);
  // Both branches put "| " in columns 49 and 50, so the prompt starts at 51, where ShowParameter
  // later rewrites it.
  if (IsTitle(k)) {
    PrintAt(row, kPromptBar, "| ");
    ShowParameter(k, false);
  } else {
    ShowValue(k);
    PrintAt(row, kPromptBar, "| " + printPrompts[k]);
  }
}

// The three headings in the box's bottom border and the bars under them.
void ShowHeadings() {
  PrintAt(3, 5, " FIELD NAMES ");
  DrawAt(3, kOrderBar, PrintTeeDown);
  PrintText(" FIELD PRINT ORDER ");
  DrawAt(3, kParameterBar, PrintTeeDown);
  PrintAt(3, 50, " PRINT PARAMETERS ");
  DrawAt(4, kOrderBar, PrintVertical);
  DrawAt(4, kParameterBar, PrintVertical);
}

void ShowBottomRule() {
  DrawAt(23, 1, PrintRule);
  DrawAt(23, kOrderBar, PrintTeeUp);
  DrawAt(23, kParameterBar, PrintTeeUp);
}

}  // namespace

// Totals up to 80 clear the row, 81 to 132 warn for narrow paper and 133 upwards give the stronger
// text. The trailing blanks make both messages equally long, so either one fully covers the other
// without clearing the row first.
void WarnWraparound(int total) {
  Locate(24, 8);
  if (total < 81) {
    ClearToLineEnd();
  } else if (total > 132) {
    PrintReverse("WARNING -- WRAPAROUND WILL OCCUR -- FIX SPACING OR # OF FIELDS");
  } else {
    PrintReverse("WARNING -- WRAPAROUND WILL OCCUR WHEN USING NARROW PAPER      ");
  }
}

void ShowParameter(int k, bool highlighted) {
  std::string text = printPrompts[k];
  if (IsTitle(k)) {
    // Parameters 12 to 15 stand for titles 1 to 4. The cut to 18 characters affects the screen
    // only; the table keeps the full text.
    const std::string& title = reportTitles[k - param::kFirstTitle + 1];
    text += "= " + title.substr(0, kTitleShown) + (title.size() > kTitleShown ? "..." : "");
  }
  Locate(ParameterRow(k), kPromptColumn);
  if (highlighted) PrintReverse(text);
  else PrintText(text);
  ClearToLineEnd();
}

void ShowPrintScreen() {
  // Set again at each drawing, since the prompt text carries the current record count.
  printPrompts[param::kLastRecord] =
      "Last record    :" + NumberText(static_cast<float>(recordCount)) + " Records  ";
  DrawMenuBox();
  ShowTitle("");
  ClearFromRow(4);
  ShowHeadings();
  for (int k = 1; k <= kPrintParamCount; ++k) ShowFieldRow(k);
  ShowBottomRule();
  WarnForLine();
}

void ChangeParameter(int k) {
  // Titles must leave before the numeric part: BoundsOf has no case for them and would allow
  // nothing but 0.
  if (IsTitle(k)) {
    ShowMessage("New Title line is...");
    reportTitles[k - param::kFirstTitle + 1] = InputField("LOWERCASE", kTitleLength);
    ClearMessageLine();
    return;
  }
  ShowMessage("Enter new parameter value...");
  const ParameterBounds bounds = BoundsOf(k);
  int value = 0;
  // The input holds the value to the bounds; a pitch between 0, 10, 12 and 16 is asked again.
  do {
    Locate(ParameterRow(k), kValueColumn + 1);
    PrintText("   ");
    Locate(ParameterRow(k), kValueColumn + 1);
    value = static_cast<int>(InputNumber("", static_cast<float>(bounds.lowest),
                                         static_cast<float>(bounds.highest), 3, "WHOLE", 0));
  } while (!IsParameterValue(k, value));
  printParams[k] = static_cast<int16_t>(value);
  ShowValue(k);
  // Spacing counts once per printed column: with 6 columns, going from 2 to 3 adds 6 to the line
  // length. A new margin leaves that length alone and only needs the warning redone.
  if (k == param::kFieldSpacing) {
    ComputeLineLength();
    ShowLineLength();
  }
  if (k == param::kFieldSpacing || k == param::kMargin) WarnForLine();
  ClearMessageLine();
}

// The cursor starts at parameter 2 because the line length is computed, not typed. The changed
// flag is set before the input, so entering the old value again still leads to the save question.
void EditParameters() {
  WalkFieldCursor({.first = param::kFieldSpacing,
                   .last = kPrintParamCount,
                   .menu = kChangeDataMenu,
                   .commandKey = "C",
                   .mark = ShowParameter,
                   .command =
                       [](int k) {
                         printParamsChanged = 1;
                         ChangeParameter(k);
                         return true;
                       }});
}

// Each number goes into printColumns as soon as it is typed. A field may be given to several
// columns and then adds its width to the line length each time.
void ChangeColumnOrder() {
  if (!FieldsExist()) return;
  for (int k = 1; k <= fieldCount; ++k) PrintAt(ParameterRow(k), kOrderNameColumn, std::string(kShortNameWidth, ' '));
  ClearMessageLine();
  PrintAt(2, 45, "|  Enter blank field number to quit");
  printParamsChanged = 1;
  for (int k = 1; k <= fieldCount; ++k) {
    ClearMessageLine();
    const std::string prompt = "At column" + NumberText(static_cast<float>(k)) + ", print FIELD # ";
    float field = InputNumber(prompt, 1, static_cast<float>(fieldCount), 2, "WHOLE", -1);
    if (field == kNoNumber) {
      // A blank at column 4 keeps columns 1 to 3 and zeroes the rest, so nothing of the earlier
      // order survives behind the end mark.
      for (int rest = k; rest <= kMaxFields; ++rest) printColumns[rest] = 0;
      break;
    }
    printColumns[k] = static_cast<int16_t>(field);
    PrintAt(ParameterRow(k), kOrderNameColumn, ShortName(printColumns[k]));
  }
  ComputeLineLength();
  ShowLineLength();
  WarnForLine();
  ClearMessageLine();
}

void PrintMenu() {
  if (recordCount == 0) {
    ShowError("No records exist!");
    return;
  }
  // The order matters: defaults first, because the parameter file may be missing or short, then
  // the stored values, and the column formats last, because their line length depends on the
  // loaded columns and spacing.
  SetDefaultPrintParameters();
  LoadPrintParameters(currentFileName);
  // Replaces whatever the file held, so each visit starts with all records selected.
  printParams[param::kFirstRecord] = 1;
  printParams[param::kLastRecord] = static_cast<int16_t>(recordCount);
  BuildColumnFormats();
  ShowPrintScreen();
  for (;;) {
    const std::string choice = ShowMenu(kPrintMenu);
    if (choice == "Q") break;
    if (choice == "E") {
      EditParameters();
    } else if (choice == "C") {
      ChangeColumnOrder();
    } else if (choice == "P") {
      PrintReport();
      // The quick look took the whole screen.
      if (printParams[param::kWhere] == 1) ShowPrintScreen();
    } else if (choice == "L") {
      LabelsMenu();
      ShowPrintScreen();
    } else if (choice == "B") {
      BudgetItem();
    }
  }
  DrawMenuBox();
  // Any answer but Y leaves the file alone; the edits are then lost at the next entry, which fills
  // the tables afresh.
  if (printParamsChanged && ShowMenu(kSaveParametersMenu) == "Y") SavePrintParameters();
  ClearFromRow(4);
}
