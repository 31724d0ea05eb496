// The .DAR database file in the record manager: Save, the recovery file, and
// Load and Merge, which put a wholly read file (core/database_text.h) in place.
#include "core/database_file.h"

#include <algorithm>

#include "browse/sort.h"
#include "console/console.h"
#include "core/database_text.h"
#include "core/state.h"
#include "formula/formula.h"
#include "menu/menu.h"

namespace {

// The progress number on the message line while records are read or written.
void ShowProgress(int number) { PrintCount(2, 15, number); }

// Puts a wholly read file in place behind mergeBase records. Every cell the
// file does not fill and that is not a kept record's cell ends empty, so no
// stale text of an earlier file can show.
void CommitStaged(DatabaseImage& file) {
  const int lastRow = mergeBase + file.records;
  const int keptFields = std::min(fieldCount, file.fields);
  for (int row = 0; row <= kMaxRecords; ++row) {
    // The cells the file fills, or that a kept record keeps; the rest are cleared.
    int filled = row == 0 || row > mergeBase ? (row <= lastRow ? file.fields : 0) : keptFields;
    for (int f = filled + 1; f <= kMaxFields; ++f) recordData[row][f].clear();
  }
  for (int f = 1; f <= file.fields; ++f) recordData[0][f] = file.names[f];
  auto cell = file.cells.begin();
  for (int row = mergeBase + 1; row <= lastRow; ++row)
    for (int f = 1; f <= file.fields; ++f) recordData[row][f] = std::move(cell++->text);
  recordCount = mergeBase + file.records;
  fieldCount = file.fields;
  recordOrder[0] = 0;
  for (int i = 1; i <= kMaxRecords; ++i) recordOrder[i] = i <= recordCount ? i : 0;
  ClearSortKeys();  // the order of the last Re-Sort is gone
  for (int f = 1; f <= kMaxFields; ++f) ClearFormula(f);
  // Formulas are compiled last, once the data is in place: a formula that no
  // longer compiles shows its message and keeps its text, and IsCalculatedField
  // keeps it from being evaluated until it is mended.
  for (int f = 1; f <= file.fields; ++f) {
    if (file.formulas[f].empty()) continue;
    fieldFormula[f] = file.formulas[f];
    CompileFormula(fieldFormula[f], f);
  }
}

}  // namespace

bool SaveDatabase(const std::string& fileName) {
  bool ok = WriteWholeFile(fileName, DatabaseFileText(ShowProgress)) != 0;
  if (!ok) ShowError(fileName + " could not be written - NOT saved!");
  return ok;
}

std::string WriteRecoveryFile() {
  if (dataChanged != 1 || currentFileName.empty()) return "";
  std::string base = currentFileName.substr(0, currentFileName.rfind('.'));
  std::string name = base + ".SAV";
  for (int n = 1; n <= 9 && !FindFileName(name).empty(); ++n) name = base + ".SV" + std::to_string(n);
  if (!FindFileName(name).empty()) return "";
  fileErrorsQuiet = true;  // nobody sees the screen on the way out
  bool ok = WriteWholeFile(name, DatabaseFileText(nullptr)) != 0;
  fileErrorsQuiet = false;
  return ok ? name : "";
}

bool LoadDatabase(const std::string& fileName) {
  if (fileName.empty()) return false;
  UpdateScreen();  // "Loading..." shows while the file is read
  DatabaseImage file;
  std::string error;
  if (!ReadDatabaseImage(fileName, kMaxRecords - mergeBase, file, error, ShowProgress, mergeBase + 1)) {
    // Nothing in memory was touched: the file is refused, the session goes on.
    if (!error.empty()) ShowError(error);
    return false;
  }
  CommitStaged(file);
  return true;
}
