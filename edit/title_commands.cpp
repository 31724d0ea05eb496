#include "edit/title_commands.h"

#include <functional>
#include <utility>

#include "console/console.h"
#include "console/input.h"
#include "core/field_cursor.h"
#include "core/field_layout.h"
#include "core/field_list.h"
#include "core/state.h"
#include "edit/field_commands.h"
#include "edit/record_commands.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

namespace {

void ShowFieldNumberLabel(int field, bool reverse) {
  Locate(FieldRow(field), 1);
  if (reverse) PrintReverse(FieldNumberLabel(field));
  else PrintText(FieldNumberLabel(field));
}

// Rows 4 and 5 back to the heading of the field list once the field headings
// have served.
void ShowExistingFieldsHeading() {
  ClearLineFromRow(4);
  ClearLineFromRow(5);
  Locate(4, 1);
  PrintText("Existing fields are...");
}

// The field cursor over all fields, from field 1, on the given menu. The
// command key runs act on the current field; act returns false to end the walk.
void WalkFields(int menu, const std::string& commandKey, const std::function<bool(int)>& act) {
  if (!FieldsExist()) return;
  WalkFieldCursor({.first = 1, .last = fieldCount, .menu = menu, .commandKey = commandKey,
                   .mark = ShowFieldNumberLabel, .command = act});
}

// Moves the cells of field `from` into field `to` in the names row and in
// every record (the records lie in rows 1..recordCount).
void MoveFieldCells(int from, int to) {
  for (int r = 0; r <= recordCount; ++r) recordData[r][to] = std::move(recordData[r][from]);
}

// The "#" that makes a renamed field numeric must not take its name past 30
// characters: the field line would hide it.
bool SuffixFits(const std::string& name) { return name.size() < kFieldNameLength; }

void NoRoomForSuffix() {
  ShowError("No room for the numeric suffix - " + std::to_string(kFieldNameLength - 1) + " characters at most!");
}

// The name of a new field, asked on the message line; empty ends Add Title.
std::string AskNewFieldName() {
  for (;;) {
    ShowMessage("Enter new field name: ");
    std::string name = InputField("UPPERCASE", kFieldNameLength);
    if (CheckFieldName(name)) return name;
  }
}

}  // namespace

void TitleEdit() {
  menuChoice.clear();
  ShowFieldList();
  while (menuChoice != "X") {
    ShowTitle("Title Edit");
    std::string choice = ShowMenu(kTitleMenu);
    menuChoice = choice;
    if (choice == "C") ChangeFieldname();
    else if (choice == "D") DeleteTitle();
    else if (choice == "A") AddTitle();
    else if (choice == "F") ChangeFormula();
    else if (choice == "Q") menuChoice = "X";
  }
  ClearFromRow(4);
}

void ChangeFieldname() {
  ShowTitle("Change Fieldname");
  ShowFieldHeadings();
  WalkFields(kChangeDataMenu, "C", [](int field) {
    ChangeTitle(field);
    return true;
  });
  ShowExistingFieldsHeading();
}

void ChangeTitle(int field) {
  std::string& name = recordData[0][field];
  const std::string oldTitle = "Old title was: " + name;
  ShowMessage(oldTitle);
  for (;;) {
    Locate(FieldRow(field), kFieldNameColumn);
    BlankField(kFieldNameLength);
    std::string typed = InputFieldName(field);
    if (typed.empty()) break;
    // A Text name may not stand on a field that a formula computes with or that
    // carries a formula itself.
    bool addSuffix = false, removeFormula = false;
    if (FieldKind(typed) == kText) {
      if (FindFormulaUser(field) != 0) {
        addSuffix = true;
        if (SuffixFits(typed)) ShowError("Numeric suffix will be added");
      } else if (!fieldFormula[field].empty()) {
        Beep();
        std::string choice = ShowMenu(kSuffixMenu);
        addSuffix = choice == "A";
        removeFormula = choice == "R";
      }
    }
    if (addSuffix && !SuffixFits(typed)) {
      NoRoomForSuffix();
      ShowMessage(oldTitle);
      continue;
    }
    dataChanged = 1;
    name = addSuffix ? typed + "#" : typed;
    if (removeFormula) ClearFormula(field);
    break;
  }
  ShowFieldLine(field);
  ClearMessageLine();
}

void DeleteTitle() {
  for (;;) {
    ShowTitle("Delete Title");
    if (fieldCount == 0) {
      currentFileName.clear();
      dataChanged = 0;
      recordCount = 0;
      ShowError("No data in memory!");
      menuChoice = "X";
      return;
    }
    bool deleted = false;
    WalkFields(kNextDeleteMenu, "D", [&deleted](int field) {
      if (int user = FindFormulaUser(field); user != 0) {
        ShowError("Data is used by formulas - To delete, first delete fld #" +
                  NumberText(static_cast<float>(user)));
        return true;
      }
      DeleteField(field);
      deleted = true;
      return false;
    });
    if (!deleted) return;
  }
}

void DeleteField(int field) {
  ShowMessage("Deleting...");
  for (int j = field; j < fieldCount; ++j) {
    ShiftFormulaDown(j, field);
    MoveFieldCells(j + 1, j);
  }
  for (int r = 0; r <= recordCount; ++r) recordData[r][fieldCount].clear();
  ClearFormula(fieldCount);
  --fieldCount;
  dataChanged = 1;
  ClearSortKeys();  // its field numbers have moved
  ClearMessageLine();
  ClearFromRow(4);
  ShowFieldList();
}

void AddTitle() {
  ClearMenuBar();
  ShowTitle("Add Title");
  if (fieldCount == kMaxFields) {
    ShowError("No more fields allowed!");
    return;
  }
  ShowFieldHeadings();
  std::string name = AskNewFieldName();
  if (name.empty()) {
    ClearMessageLine();
    ShowExistingFieldsHeading();
    return;
  }
  int k = AskFieldNumber("Place " + name + " at FIELD #", fieldCount + 1, false);
  ShowMessage("Creating new field...");
  dataChanged = 1;
  ++fieldCount;
  if (k == fieldCount) {
    recordData[0][k] = name;
    ClearFormula(k);
    ShowFieldLine(k);
  } else {
    for (int j = fieldCount - 1; j >= k; --j) {
      ShiftFormulaUp(j, k);
      MoveFieldCells(j, j + 1);
    }
    recordData[0][k] = name;
    ClearFormula(k);
    ClearSortKeys();  // its field numbers have moved
    ShowFieldList();
    ShowFieldHeadings();
  }
  for (int r = 1; r <= recordCount; ++r) recordData[r][k] = " ";
  FillNewField(k);
  ClearMessageLine();
  ShowExistingFieldsHeading();
}

void ChangeFormula() {
  ShowTitle("Change Formula");
  ShowFieldHeadings();
  WalkFields(kChangeDataMenu, "C", [](int field) {
    ChangeFieldFormula(field);
    ShowFieldNumberLabel(field, false);
    return true;
  });
  ShowExistingFieldsHeading();
}

// A non-empty formula recomputes the field and every later calculated field of
// every record; an empty one leaves the stored values as they are.
void ChangeFieldFormula(int field) {
  if (FieldKind(recordData[0][field]) == kText) {
    ShowError("Title must end in # or $");
    return;
  }
  const std::string prompt =
      fieldFormula[field].empty() ? "Enter formula:" : "Old formula was: " + fieldFormula[field];
  fieldFormula[field] = PromptFormula(field, kFormulaPromptColumn, prompt);
  if (!fieldFormula[field].empty()) {
    ShowMessage("Calculating");
    for (int i = 1; i <= recordCount; ++i)
      for (int later = field; later <= fieldCount; ++later)
        if (IsCalculatedField(later)) ShowCalculatedValue(2, CalculateCell(i, later));
  }
  dataChanged = 1;
  ShowExistingFieldsHeading();
  ClearMessageLine();
}
