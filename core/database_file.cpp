// The .DAR database file in the record manager: Save, the recovery file, Load
// and Merge, which put a wholly read file (core/database_text.h) in place, the
// size bound of what Save would write, and the file as it was last seen.
#include "core/database_file.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "core/database_text.h"
#include "core/state.h"
#include "formula/formula.h"
#include "menu/menu.h"

namespace {

constexpr char kTooMuchData[] = "Too much data for one .DAR file (8 MiB at most)";

// The database file last seen: see SeeDatabaseFile.
std::string seenFileName;
FileIdentity seenFileIdentity;

void Remember(const std::string& fileName, const FileIdentity& identity) {
  seenFileName = fileName;
  seenFileIdentity = identity;
}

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

// The size of the file Save writes for `records` records of the fields
// 1..fields (names[f] and formulas[f]) whose cells hold cellBytes bytes in all:
// the count lines, the field lines, and every cell in its quotes and CR LF.
long long SavedSize(long long records, int fields, const std::string* names, const std::string* formulas,
                    long long cellBytes) {
  long long size = static_cast<long long>(std::to_string(records).size() + std::to_string(fields).size()) + 4;
  for (int f = 1; f <= fields; ++f)
    size += static_cast<long long>(FieldLine(names[f], formulas[f]).size() + kQuotedLineExtra);
  return size + cellBytes + records * fields * static_cast<long long>(kQuotedLineExtra);
}

// The size of the file Save would write once the staged file is in place
// behind mergeBase records: the kept records keep the cells of the fields both
// structures have, the others are empty.
long long SavedSizeAfterCommit(const DatabaseImage& file) {
  long long cellBytes = 0;
  const int keptFields = std::min(fieldCount, file.fields);
  for (int row = 1; row <= mergeBase; ++row)
    for (int f = 1; f <= keptFields; ++f) cellBytes += static_cast<long long>(recordData[row][f].size());
  for (const ImageCell& cell : file.cells) cellBytes += static_cast<long long>(cell.text.size());
  return SavedSize(mergeBase + file.records, file.fields, file.names.data(), file.formulas.data(), cellBytes);
}

}  // namespace

bool SaveDatabase(const std::string& fileName) {
  bool ok = WriteWholeFile(fileName, DatabaseFileText(ShowProgress)) != 0;
  if (ok) SeeDatabaseFile(fileName);
  else ShowError(FileFailureText(fileName, " could not be written - NOT saved!"));
  return ok;
}

void SeeDatabaseFile(const std::string& fileName) { Remember(fileName, IdentityOfFile(fileName)); }

bool ChangedSinceSeen(const std::string& fileName) {
  if (fileName != seenFileName) return false;
  FileIdentity now = IdentityOfFile(fileName);
  return now.exists && now != seenFileIdentity;
}

void ResetDatabaseFileState() { Remember("", {}); }

std::string WriteRecoveryFile() {
  if (dataChanged != 1 || currentFileName.empty()) return "";
  std::string base = currentFileName.substr(0, currentFileName.rfind('.'));
  std::vector<std::string> names = {base + ".SAV"};
  for (int n = 1; n <= 9; ++n) names.push_back(base + ".SV" + std::to_string(n));
  fileErrorsQuiet = true;  // nobody sees the screen on the way out
  std::string name = WriteWholeFileUnderFreeName(names, DatabaseFileText(nullptr), currentFileName);
  fileErrorsQuiet = false;
  return name;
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
  // A Merge (or a file of LF line ends, which Save writes with CR LF) must not
  // leave data that Save would write into a file Load refuses.
  if (!SizeFitsDatabaseFile(SavedSizeAfterCommit(file))) return false;
  CommitStaged(file);
  // The identity taken before the reading: a file replaced meanwhile is asked about at Save.
  if (mergeBase == 0) Remember(fileName, file.identity);
  return true;
}

long long SavedSizeWithCopies(int i, int copies) {
  long long cellBytes = 0, copied = 0;
  for (int row = 1; row <= recordCount; ++row)
    for (int f = 1; f <= fieldCount; ++f) cellBytes += static_cast<long long>(recordData[row][f].size());
  for (int f = 1; f <= fieldCount; ++f) copied += static_cast<long long>(RecordCell(i, f).size());
  return SavedSize(recordCount + copies, fieldCount, recordData[0], fieldFormula, cellBytes + copies * copied);
}

bool SizeFitsDatabaseFile(long long size) {
  if (size <= kLargestDatabaseFile) return true;
  ShowError(kTooMuchData);
  return false;
}
