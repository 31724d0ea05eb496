#include "edit/record_commands.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/input.h"
#include "core/database_file.h"
#include "core/field_cursor.h"
#include "core/field_layout.h"
#include "core/state.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

int firstRecord = 0;
int lastRecord = 0;
int recordInEntry = 0;

namespace {

constexpr int kRecordCountColumn = 53;
constexpr int kCellInputLength = 60;
constexpr int kShownValueWidth = 17;
constexpr const char* kBadTime = "Format must be HH:MM:SS.DD";

std::string InputFilterFor(int field) {
  switch (FieldKind(recordData[0][field])) {
    case kInteger: return "WHOLE";
    case kCurrency:
    case kReal: return "NUMERIC";
    case kTime: return "0123456789:.";
    default: return "LOWERCASE";
  }
}

// Reads one cell entry at the field's row. The result is what is to be stored:
// "" for an empty entry, one blank for ".", a time in HH:MM:SS.DD form.
// Returns false for a time the user must type again (the error has been shown).
bool ReadCellEntry(int field, std::string& entry) {
  Locate(FieldRow(field), kValueColumn);
  ClearToLineEnd();
  entry = InputField(InputFilterFor(field), kCellInputLength);
  if (entry.empty()) return true;
  if (entry == ".") {
    entry = " ";
    return true;
  }
  if (FieldKind(recordData[0][field]) == kTime) {
    float seconds = ParseTime(entry);
    if (seconds == kNoNumber) {
      ShowError(kBadTime);
      return false;
    }
    entry = FormatTime(seconds);
  }
  return true;
}

std::vector<int> PlainFields() {
  std::vector<int> fields;
  for (int f = 1; f <= fieldCount; ++f)
    if (!IsCalculatedField(f)) fields.push_back(f);
  return fields;
}

void ClearRow(int row) {
  for (int f = 1; f <= kMaxFields; ++f) recordData[row][f].clear();
}

// After a delete the records must lie in rows 1..recordCount again, so that
// Add, Replicate and Merge, which take the rows behind the count, never
// overwrite one. A record whose row lies past the count moves into a freed row
// below it; its number, and so the order the user sees, stays the same.
void CompactRows(int oldCount) {
  std::vector<bool> used(kMaxRecords + 1, false);
  for (int e = 1; e <= recordCount; ++e)
    if (recordOrder[e] <= recordCount) used[recordOrder[e]] = true;
  int hole = 1;
  for (int e = 1; e <= recordCount; ++e) {
    int row = recordOrder[e];
    if (row <= recordCount) continue;
    while (hole <= recordCount && used[hole]) ++hole;
    if (hole > recordCount) break;  // recordOrder was no permutation: leave it be
    for (int f = 1; f <= kMaxFields; ++f) recordData[hole][f] = std::move(recordData[row][f]);
    ClearRow(row);
    used[hole] = true;
    recordOrder[e] = hole;
  }
  for (int r = recordCount + 1; r <= oldCount; ++r) recordOrder[r] = r;
}

// The title, then the record number prompt; on a number the title names it
// ("Change Record # 5"). Returns the number, 0 when the user quit.
int AskWhichRecord(const std::string& title) {
  ShowTitle(title);
  ShowRecordCount();
  AskRecordNumber();
  if (firstRecord == 0) return 0;  // the prompt's 0: menuChoice is "Q"
  ClearMessageLine();
  ShowTitle(title + " #" + NumberText(static_cast<float>(firstRecord)));
  return firstRecord;
}

}  // namespace

void ResetRecordCommandState() {
  firstRecord = 0;
  lastRecord = 0;
  recordInEntry = 0;
}

void DropRecordInEntry() {
  if (recordInEntry > 0 && recordInEntry == recordCount) {
    ClearRow(recordOrder[recordInEntry]);
    recordCount = recordInEntry - 1;
  }
  recordInEntry = 0;
}

const std::string& CalculateCell(int i, int field) {
  RecordCell(i, field) = EvaluateFormula(recordOrder[i], field);
  return RecordCell(i, field);
}

void ShowCalculatedValue(int row, const std::string& value) {
  std::string shown = value.substr(0, kShownValueWidth);
  shown.resize(kShownValueWidth, ' ');
  Locate(row, kValueColumn);
  PrintText(shown);
}

std::string FieldLabel(int field) {
  const std::string& name = recordData[0][field];
  if (name.size() > 17) return name.substr(0, 14) + "...:";
  std::string label = name;
  label.resize(17, ' ');
  return label + ":";
}

void RecordMenu() {
  for (;;) {
    ShowTitle("Edit Record");
    ClearMessageLine();
    std::string choice = ShowMenu(kRecordMenu);
    menuChoice = choice;
    if (choice == "C") ChangeRecord();
    else if (choice == "D") DeleteRecords();
    else if (choice == "A") AddNewRecords();
    else if (choice == "R") ReplicateRecord();
    else if (choice == "Q") return;
  }
}

void ShowRecordCount() {
  ClearMessageLine();
  Locate(2, kRecordCountColumn);
  PrintText("|  You have ");
  PrintNumber(static_cast<float>(recordCount));
  PrintText(" Records");
}

void AskRecordNumber() {
  Locate(2, 3);
  int number = static_cast<int>(
      InputNumber("Which Record #", 0, static_cast<float>(recordCount), 4, "WHOLE", 0));
  firstRecord = lastRecord = number;
  if (number == 0) menuChoice = "Q";
}

void AskRecordRange() {
  Locate(2, 3);
  int start = static_cast<int>(
      InputNumber("Start at Record #", 0, static_cast<float>(recordCount), 4, "WHOLE", 0));
  firstRecord = lastRecord = start;
  if (start == 0) {
    menuChoice = "Q";
    return;
  }
  // The end prompt is shorter: blank the start prompt, up to the record count.
  Locate(2, 3);
  BlankField(kRecordCountColumn - 3);
  Locate(2, 3);
  lastRecord = static_cast<int>(InputNumber("End at Record #", static_cast<float>(start),
                                            static_cast<float>(recordCount), 4, "WHOLE", 0));
}

void SelectRecords() {
  if (recordCount == 0) {
    ShowError("No records exist!");
    menuChoice = "Q";
    return;
  }
  menuChoice = ShowMenu(kRangeMenu);
  ClearMenuBar();
  if (menuChoice == "O") {
    ShowRecordCount();
    AskRecordNumber();
  } else if (menuChoice == "R") {
    ShowRecordCount();
    AskRecordRange();
  } else if (menuChoice == "A") {
    firstRecord = 1;
    lastRecord = recordCount;
  }
  ClearMessageLine();
}

void ShowRecord(int i) {
  ClearFromRow(4);
  for (int f = 1; f <= fieldCount; ++f) {
    Locate(FieldRow(f), 1);
    PrintText(FieldLabel(f) + " " + RecordCell(i, f));
  }
}

void EditCell(int i, int field) {
  std::string entry;
  do {
    const std::string& cell = RecordCell(i, field);
    if (cell.find_first_not_of(' ') != std::string::npos) ShowMessage("Old value was: " + cell);
  } while (!ReadCellEntry(field, entry));
  RecordCell(i, field) = entry;
  dataChanged = 1;
  for (int later = field + 1; later <= fieldCount; ++later)
    if (IsCalculatedField(later)) ShowCalculatedValue(FieldRow(later), CalculateCell(i, later));
  ClearMessageLine();
}

void BrowseRecordFields(int i) {
  std::vector<int> fields = PlainFields();
  if (fields.empty()) {
    ShowError("No non-formula fields to edit!");
    return;
  }
  // The cursor stops at the ends; Q leaves the label under it in reverse colours.
  WalkFieldCursor({.first = 0,
                   .last = static_cast<int>(fields.size()) - 1,
                   .wraps = false,
                   .unmarkAtQuit = false,
                   .menu = kChangeDataMenu,
                   .commandKey = "C",
                   .mark =
                       [&fields](int at, bool reverse) {
                         Locate(FieldRow(fields[at]), 1);
                         if (reverse) PrintReverse(FieldLabel(fields[at]));
                         else PrintText(FieldLabel(fields[at]));
                       },
                   .command =
                       [i, &fields](int at) {
                         EditCell(i, fields[at]);
                         return true;
                       }});
}

void ChangeRecord() {
  if (recordCount == 0) {
    ShowError("No records exist!");
    return;
  }
  int i = AskWhichRecord("Change Record");
  if (i == 0) return;
  ShowRecord(i);
  BrowseRecordFields(i);
  ClearMessageLine();
  ClearFromRow(4);
}

void DeleteRecords() {
  ShowTitle("Delete Record(s)");
  SelectRecords();
  if (menuChoice == "Q") return;
  int n = lastRecord - firstRecord + 1;
  if (menuChoice == "O") {
    n = 1;
    ShowRecord(firstRecord);
  }
  ShowMessage("Delete records " + NumberText(static_cast<float>(firstRecord)) + " to " +
              NumberText(static_cast<float>(lastRecord)) + " ... " +
              NumberText(static_cast<float>(n)) + " Records to delete.");
  if (ShowMenu(kOkayCancelMenu) == "C") {
    ClearFromRow(4);
    return;
  }
  ShowMessage("Deleting...");
  if (lastRecord < recordCount) {
    for (int e = firstRecord; e <= recordCount - n; ++e)
      for (int f = 1; f <= fieldCount; ++f) RecordCell(e, f) = RecordCell(e + n, f);
  }
  int oldCount = recordCount;
  recordCount -= n;
  for (int e = recordCount + 1; e <= oldCount; ++e) ClearRow(recordOrder[e]);
  CompactRows(oldCount);
  dataChanged = 1;
  ClearMessageLine();
}

void AddNewRecords() {
  ClearMenuBar();
  ShowTitle("Add New Record");
  // With no field to type, no entry could ever end the record loop.
  if (PlainFields().empty()) {
    ShowError("No non-formula fields to edit!");
    return;
  }
  for (int r = recordCount + 1; r <= kMaxRecords; ++r) {
    recordOrder[r] = r;
    recordCount = r;
    recordInEntry = r;
    const std::string recordMessage =
        "Enter RECORD #" + NumberText(static_cast<float>(r)) + "  |  Enter blank field to QUIT";
    ShowMessage(recordMessage);
    ClearFromRow(4);
    Locate(4, 1);
    PrintText("NOTE: use the . symbol for a blank field");
    ClearRow(recordOrder[r]);
    for (int f = 1; f <= fieldCount; ++f) {
      RecordCell(r, f) = " ";
      Locate(FieldRow(f), 1);
      PrintText(FieldLabel(f));
    }
    bool ended = false;
    for (int f = 1; f <= fieldCount && !ended; ++f) {
      if (IsCalculatedField(f)) {
        ShowCalculatedValue(FieldRow(f), CalculateCell(r, f));
        continue;
      }
      std::string entry;
      while (!ReadCellEntry(f, entry)) ShowMessage(recordMessage);
      if (entry.empty()) ended = true;
      else RecordCell(r, f) = entry;
    }
    if (ended) {
      DropRecordInEntry();
      break;
    }
    recordInEntry = 0;
    dataChanged = 1;
  }
  ClearFromRow(4);
  ClearMessageLine();
}

void ReplicateRecord() {
  int i = AskWhichRecord("Replicate Record");
  if (i == 0) return;
  int highest = std::min(9, kMaxRecords - recordCount);
  ShowRecord(i);
  ClearMessageLine();
  int copies = static_cast<int>(
      InputNumber("How many copies", 0, static_cast<float>(highest), 1, "WHOLE", 0));
  if (copies <= 0) {
    menuChoice = "Q";
    return;
  }
  // Copies of a record with long cells from an outside file must not take the
  // data past what a Load takes back.
  if (!SizeFitsDatabaseFile(SavedSizeWithCopies(i, copies))) {
    ClearFromRow(4);
    return;
  }
  for (int b = 1; b <= copies; ++b) {
    int r = recordCount + b;
    recordOrder[r] = r;
    ClearRow(r);
    for (int f = 1; f <= fieldCount; ++f) RecordCell(r, f) = RecordCell(i, f);
  }
  recordCount += copies;
  dataChanged = 1;
  Locate(2, 45);
  PrintText("Copying completed");
  ShowMenu(kOkayMenu);
  ClearMessageLine();
  ClearFromRow(4);
}
