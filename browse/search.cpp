#include "browse/search.h"

#include <string>

#include "console/console.h"
#include "console/input.h"
#include "core/field_list.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/parameter_file.h"
#include "report/report_output.h"

int searchFirstField = 0;
int searchLastField = 0;
std::string searchLabel;
std::string searchText;
int hitCount = 0;

namespace {

// hitList[k]: the record number of the k-th hit; entry 0 is 0.
int hitList[kMaxRecords + 1];

constexpr int kHitsPerLine = 5;
constexpr int kRecordCopyTextColumn = 20;
constexpr int kLastListRow = 24;

// The field menu: sets the fields and the label; false when the user quits.
bool ChooseSearchFields() {
  std::string choice = ShowMenu(kSearchMenu);
  if (choice == "Q") return false;
  if (choice == "A") {
    ShowTitle("Search All Fields");
    searchFirstField = 1;
    searchLastField = fieldCount;
    searchLabel = "Search ALL fields";
  } else {
    ShowTitle("Search One Field");
    ClearMessageLine();
    int field = static_cast<int>(
        InputNumber("Search which field #", 1, static_cast<float>(fieldCount), 2, "WHOLE", 0));
    searchFirstField = searchLastField = field;
    searchLabel = recordData[0][field];
  }
  return true;
}

bool IsHit(int record) {
  for (int f = searchFirstField; f <= searchLastField; ++f)
    if (UpperCaseCell(RecordCell(record, f)).find(searchText) != std::string::npos) return true;
  return false;
}

void ShowHitMessage(int record) {
  ShowMessage("Record #" + NumberText(static_cast<float>(record)));
}

// The bar at a hit. Returns the record the scan goes on with, or 0 to end it.
int WaitAtHit(int record) {
  for (;;) {
    std::string choice = ShowMenu(kSearchHitMenu);
    if (choice == "N") return record + 1;
    if (choice == "P") {
      if (hitCount < 2) {
        ShowHitMessage(record);
        continue;
      }
      // Back past the hit before this one, so the scan finds it again.
      hitCount -= 2;
      return hitList[hitCount] + 1;
    }
    if (choice == "H") PrintRecordCopy(record);
    if (choice == "E") BrowseRecordFields(record);
    if (choice == "Q") return 0;
  }
}

void ScanRecords() {
  hitCount = 0;
  hitList[0] = 0;
  int record = 1;
  while (record >= 1 && record <= recordCount) {
    if (!IsHit(record)) {
      ++record;
      continue;
    }
    ++hitCount;
    hitList[hitCount] = record;
    ShowHitMessage(record);
    ShowRecord(record);
    record = WaitAtHit(record);
  }
}

// "In Record " and the number in three columns, then three blanks.
std::string HitEntry(int k) {
  std::string number = std::to_string(hitList[k]);
  return "In Record " + std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + "   ";
}

// The hits five to a line from row 5; a full screen waits for Okay before the next.
void ShowHitList(const std::string& message) {
  ClearFromRow(4);
  PrintLine();
  for (int k = 1; k <= hitCount; ++k) {
    PrintText(HitEntry(k));
    if (k % kHitsPerLine != 0 || k == hitCount) continue;
    if (CursorRow() < kLastListRow) {
      PrintLine();
      continue;
    }
    ShowMenu(kOkayMenu);
    ShowMessage(message);
    ClearFromRow(4);
    PrintLine();
  }
}

void ShowSearchResult() {
  std::string message =
      "Found '" + searchText + "' " + NumberText(static_cast<float>(hitCount)) + " times ... ";
  ShowMessage(message);
  if (hitCount > 0) ShowHitList(message);
}

}  // namespace

void SearchRecords() {
  ShowTitle("Search");
  if (!FieldsExist()) return;
  for (;;) {
    ShowTitle("Search");
    ShowFieldList();
    if (!ChooseSearchFields()) break;
    ShowMessage("Search " + searchLabel + " for: ");
    // The editor makes a..z capitals; the accented letters are folded here, so
    // they match in either case as the cells do.
    searchText = UpperCaseCell(InputField("UPPERCASE", 60));
    if (searchText.empty()) break;
    ShowTitle("Search for : " + searchText);
    ShowMessage("Searching...");
    ScanRecords();
    ShowSearchResult();
    ShowMenu(kOkayMenu);
    ClearFromRow(4);
  }
  ClearFromRow(4);
}

void PrintRecordCopy(int i) {
  printParams[param::kWhere] = 0;
  if (!OpenReportOutput()) return;
  for (int f = 1; f <= fieldCount; ++f) {
    const std::string& name = recordData[0][f];
    // A name that reaches the text column puts the text on a line of its own.
    if (name.size() >= kRecordCopyTextColumn) {
      WriteReportLine(name);
      WriteReportBlanks(kRecordCopyTextColumn - 1);
    } else {
      WriteReportText(name);
      WriteReportBlanks(kRecordCopyTextColumn - 1 - static_cast<int>(name.size()));
    }
    WriteReportLine(RecordCell(i, f));
  }
  WriteReportLine();
  CloseReportOutput();
}

void ResetSearchState() {
  searchFirstField = searchLastField = 0;
  searchLabel.clear();
  searchText.clear();
  hitCount = 0;
  for (int& hit : hitList) hit = 0;
}
