/*
 * Takes one field across many records, either to edit existing cells or to give a new field its
 * values. FieldEdit relies on SelectRecords, which leaves the range in firstRecord and lastRecord
 * and reports a quit through menuChoice. FillNewField hands the field to one fill routine, and
 * asks again when that choice cannot go ahead. Cells are reached by record number through
 * RecordCell, while row 0 of recordData holds the field names.
 */
#include "edit/field_commands.h"

#include "console/console.h"
#include "console/input.h"
#include "core/field_layout.h"
#include "core/field_list.h"
#include "edit/record_commands.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

// Both arrays pair up by index from 1; a record adds at most one distinct value, so a slot per
// record is enough.
std::string whenValues[kMaxRecords + 1];
std::string useValues[kMaxRecords + 1];

namespace {

constexpr int kPromptColumn = 3;
constexpr int kTextEntryLength = 60;

void ShowReversedLabel(int field) {
  Locate(FieldRow(field), 1);
  PrintReverse(FieldLabel(field));
}

// Field Edit's pass over the chosen records: each is shown with the field's
// label marked, and C edits the cell (with the later formula fields).
void EditFieldOfRecords(int field) {
  for (int i = firstRecord; i <= lastRecord; ++i) {
    ShowRecord(i);
    ShowReversedLabel(field);
    ShowTitle("Field Edit:Record #" + NumberText(static_cast<float>(i)));
    std::string choice = ShowMenu(kChangeDataMenu);
    menuChoice = choice;
    if (choice == "Q") return;
    // After an edit the loop moves on to the next record, so each record gets one menu choice.
    if (choice == "C") EditCell(i, field);
  }
}

}  // namespace

void ResetFieldCommandState() {
  for (int n = 0; n <= kMaxRecords; ++n) {
    whenValues[n].clear();
    useValues[n].clear();
  }
}

int AskFieldNumber(const std::string& prompt, int highest, bool emptyQuits) {
  ClearMessageLine();
  Locate(2, kPromptColumn);
  float number =
      InputNumber(prompt, 1, static_cast<float>(highest), 2, "WHOLE", emptyQuits ? -1 : 0);
  // Valid numbers start at 1, which leaves 0 free to mean an empty entry.
  return number == kNoNumber ? 0 : static_cast<int>(number);
}

void FieldEdit() {
  ShowTitle("Field Edit");
  if (!FieldsExist()) return;
  ShowFieldList();
  SelectRecords();
  if (menuChoice == "Q") return;
  int field = 0;
  for (;;) {
    field = AskFieldNumber("Which  FIELD #", fieldCount, true);
    if (field == 0) return;
    // A typed value in a calculated field would be overwritten by the next recalculation.
    if (!IsCalculatedField(field)) break;
    ShowError("Formula field can't be altered!");
  }
  ClearMessageLine();
  EditFieldOfRecords(field);
  ClearFromRow(4);
}

void FillNewField(int field) {
  for (;;) {
    const bool text = FieldKind(recordData[0][field]) == kText;
    std::string choice = ShowMenu(text ? kFillNoFormulaMenu : kFillMenu);
    menuChoice = choice;
    if (choice == "A") {
      AddData(field);
    } else if (choice == "C") {
      ConstantFill(field);
    } else if (choice == "I") {
      // The values come from another field; a file of this one field has none.
      if (fieldCount < 2) {
        ShowError("No other field to take the values from!");
        continue;
      }
      IfUse(field);
    } else if (choice == "F") {
      fieldFormula[field] = PromptFormula(field, kFormulaPromptColumn, "Enter formula:");
      // Without a formula the field would stay blank, so the menu returns.
      if (fieldFormula[field].empty()) continue;
      FormulaCalculation(field);
    }
    return;
  }
}

// An empty entry ends the pass, on a Time field too: EditCell stores it empty
// before any time check. The records after it keep their one blank.
void AddData(int field) {
  for (int a = 1; a <= recordCount; ++a) {
    ShowMessage("Record #" + NumberText(static_cast<float>(a)));
    ShowRecord(a);
    ShowReversedLabel(field);
    EditCell(a, field);
    if (RecordCell(a, field).empty()) break;
  }
  ShowFieldList();
}

void ConstantFill(int field) {
  ShowMessage("Fill field '" + recordData[0][field] + "' in ALL records with the value: ");
  std::string value = InputField("LOWERCASE", kTextEntryLength);
  for (int r = 1; r <= recordCount; ++r) RecordCell(r, field) = value;
}

void IfUse(int field) {
  int source = 0;
  // The field being filled cannot select its own values; the loop can end only if a second field
  // exists, which FillNewField checks first.
  do {
    source = AskFieldNumber("Selected values are based on field #", fieldCount, false);
  } while (source == field);
  int n = 0;
  for (int b = 1; b <= recordCount; ++b) {
    const std::string v = RecordCell(b, source);
    // Storing v first guarantees that the search below stops. With A, B, A the third record puts A
    // in slot 3, finds it at j = 1, drops n back to 2 and reuses useValues[1] without asking.
    whenValues[++n] = v;
    int j = 1;
    while (whenValues[j] != v) ++j;
    if (j == n) {
      ShowMessage("When " + recordData[0][source] + "='" + v + "'use the value: ");
      useValues[n] = InputField("LOWERCASE", kTextEntryLength);
    } else {
      --n;
    }
    RecordCell(b, field) = useValues[j];
  }
}

void FormulaCalculation(int field) {
  ShowMessage("Calculating");
  // CalculateCell stores the result; row 2 only displays it as progress.
  for (int r = 1; r <= recordCount; ++r) ShowCalculatedValue(2, CalculateCell(r, field));
}
