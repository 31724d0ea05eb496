#include "browse/sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/input.h"
#include "core/field_list.h"
#include "menu/menu.h"

long sortComparisons = 0;

namespace {

constexpr char kKeyPrompt[] =
    "Type in FIELD NAME and <ENTER>| Enter blank FIELD NAME to end sort command";

// The numeric key of each stored row.
float sortValue[kMaxRecords + 1];
// The upper-case form of each stored row's cell in the text key field, one after
// the other in one buffer, so a pass makes no allocation per cell.
std::string sortTextBuffer;
std::string_view sortText[kMaxRecords + 1];

// The field a typed key names: a number from 1 to fieldCount (rounded, halves to
// even), else the first field whose name is exactly the text; 0 for none.
int KeyFieldOf(const std::string& typed) {
  float number = ParseNumber(typed);
  if (InRange(1, number, static_cast<float>(fieldCount)))
    return static_cast<int>(std::nearbyint(number));
  for (int f = 1; f <= fieldCount; ++f)
    if (recordData[0][f] == typed) return f;
  return 0;
}

bool IsKeyAlready(int field, int keyCount) {
  return std::find(sortKeys + 1, sortKeys + keyCount + 1, field) != sortKeys + keyCount + 1;
}

// The pass mark at row 2, column 20. A key takes one pass, so its mark is the
// "*" of a first pass (the blank of an even pass never comes).
void ShowPassMark() {
  Locate(2, 20);
  PrintText("*");
}

// Orders recordOrder[1..recordCount] by the rows' keys, keeping the order of equal
// keys. An order already right costs one look through it.
template <typename RowLess>
void StableOrder(RowLess rowLess) {
  if (recordCount < 2) return;
  ShowPassMark();
  auto less = [rowLess](int a, int b) {
    ++sortComparisons;
    return rowLess(a, b);
  };
  int* first = recordOrder + 1;
  int* last = recordOrder + recordCount + 1;
  if (std::is_sorted(first, last, less)) return;
  std::stable_sort(first, last, less);
}

// Key entry: fills sortKeys[1..] and the description on row 4; returns the
// number of keys accepted.
int ReadSortKeys() {
  std::string sortLine = "  sort...";
  int keyCount = 0;
  for (;;) {
    ShowMessage(kKeyPrompt);
    Locate(4, 1);
    PrintText(sortLine);
    ClearToLineEnd();
    std::string typed = InputField("UPPERCASE", 60);
    if (typed.empty()) return keyCount;
    int field = KeyFieldOf(typed);
    if (field == 0) {
      ShowError("Invalid Field Name!");
    } else if (IsKeyAlready(field, keyCount)) {
      ShowError("Field already in sort list!");
    } else {
      sortKeys[++keyCount] = field;
      sortLine += typed + " within...";
    }
  }
}

}  // namespace

void SortByText(int field) {
  static const auto upperCase = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = UpperCaseCellLetter(static_cast<char>(c));
    return table;
  }();
  size_t total = 0;
  for (int r = 1; r <= recordCount; ++r) total += recordData[r][field].size();
  sortTextBuffer.resize(total);
  char* out = sortTextBuffer.data();
  for (int r = 1; r <= recordCount; ++r) {
    const std::string& cell = recordData[r][field];
    sortText[r] = std::string_view(out, cell.size());
    for (char c : cell) *out++ = upperCase[static_cast<unsigned char>(c)];
  }
  // The texts compare their bytes as unsigned codes, and a prefix first.
  StableOrder([](int a, int b) { return sortText[a] < sortText[b]; });
}

void SortByValue(int field) {
  for (int r = 1; r <= recordCount; ++r) sortValue[r] = ParseNumber(recordData[r][field]);
  StableOrder([](int a, int b) { return sortValue[a] < sortValue[b]; });
}

void SortRecords() {
  ClearMenuBar();
  ShowTitle("Re-Sort");
  if (!FieldsExist()) return;
  ShowFieldList();
  ClearSortKeys();
  int keyCount = ReadSortKeys();
  sortKeys[0] = keyCount;
  for (int k = 1; k <= keyCount; ++k) {
    int field = sortKeys[k];
    ShowMessage("Sorting Field" + NumberText(static_cast<float>(field)));
    if (IsCountedByValue(FieldKind(recordData[0][field]))) SortByValue(field);
    else SortByText(field);
  }
  if (keyCount > 0) dataChanged = 1;
  ClearFromRow(4);
}

void ResetSortState() {
  for (float& value : sortValue) value = 0;
  for (std::string_view& text : sortText) text = {};
  sortComparisons = 0;
}
