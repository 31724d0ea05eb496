// The .DAR database file. Lines end in CR LF; line 1 is the record count,
// line 2 the field count, then one quoted line per field (the name, and "!!"
// with the formula when it has one), then the cells record by record, each in
// quotes, in the order the user sees the records (recordOrder).
#include "core/database_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/state.h"
#include "formula/formula.h"
#include "menu/menu.h"

namespace {

constexpr int kDatabaseFile = 1;
constexpr std::string_view kEndOfFile = "\x1a";  // as the readers return it
constexpr char kFormatError[] = "File format error in .DAR file";
constexpr char kTooManyRecords[] = "Too many records for DARV tables";
constexpr char kNoMemory[] = "Not enough memory to read this file";
constexpr char kTooMuchData[] = "Too much data for one .DAR file (8 MiB at most)";

// What a line adds to the text it holds: its two quotes and CR LF.
constexpr size_t kQuotedLineExtra = 4;

// The database file last seen: see SeeDatabaseFile.
std::string seenFileName;
FileIdentity seenFileIdentity;

void Remember(const std::string& fileName, const FileIdentity& identity) {
  seenFileName = fileName;
  seenFileIdentity = identity;
}

// The progress number on the message line while records are read or written.
void ShowProgress(int number) { PrintCount(2, 15, number); }

// A text in quotes behind the output. A double quote cannot be stored inside the quotes
// (the reader would end the item there and every later cell would shift), so
// any that came in from an outside file is written as an apostrophe.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  size_t from = out.size();
  out += text;
  for (size_t at = out.find('"', from); at != std::string::npos; at = out.find('"', at + 1)) out[at] = '\'';
  out += '"';
}

// A field line as it is stored, within its quotes. A name holding "!!" (only
// an outside file can bring one) is followed by "!!" even without a formula,
// so it reads back as it was.
std::string StoredFieldLine(const std::string& name, const std::string& formula) {
  if (formula.empty() && name.find("!!") == std::string::npos) return name;
  return name + "!!" + formula;
}

// A count line: a whole number of 0 or more, else -1 (an empty line too).
int CountValue(const std::string& item) {
  if (item.empty()) return -1;
  float value = ParseNumber(item);
  if (value == kNoNumber || value < 0 || value != std::floor(value)) return -1;
  if (value > 1e6f) return 1000000;  // far beyond every limit; keeps the int in range
  return static_cast<int>(value);
}

// A cell read straight into its place among the staged cells, with no copy on
// the way.
struct StagedCell {
  explicit StagedCell(int fileNumber) : text(ReadItem(fileNumber)) {}
  std::string text;
};

// A whole file as read, before anything in memory is touched.
struct StagedFile {
  int records = 0;
  int fields = 0;
  std::array<std::string, kMaxFields + 1> names;
  std::array<std::string, kMaxFields + 1> formulas;
  // The cells record by record: field f of record i + 1 is cells[i * fields + f - 1].
  std::vector<StagedCell> cells;
};

// Reads the file item by item through the four states: record count, field
// count, field lines, cells. False (with the message shown) when the file is
// refused; the program state is not touched either way.
bool ReadStaged(StagedFile& file) {
  std::string item = ReadItem(kDatabaseFile);
  if (item == kEndOfFile || (file.records = CountValue(item)) < 0) {
    ShowError(kFormatError);
    return false;
  }
  item = ReadItem(kDatabaseFile);
  if (item == kEndOfFile || (file.fields = CountValue(item)) < 0 || file.fields > kMaxFields) {
    ShowError(kFormatError);
    return false;
  }
  if (file.records > kMaxRecords - mergeBase) {
    ShowError(kTooManyRecords);
    return false;
  }
  for (int f = 1; f <= file.fields; ++f) {
    item = ReadItem(kDatabaseFile);
    if (item == kEndOfFile) {
      ShowError(kFormatError);
      return false;
    }
    // Split at the last "!!": a Real field's name ends in "!", so RATE! with
    // the formula F1*2 is stored as RATE!!!F1*2. Names cannot hold "!!".
    size_t split = item.rfind("!!");
    if (split != std::string::npos) {
      file.formulas[f] = item.substr(split + 2);
      item.resize(split);
    }
    file.names[f] = item;
  }
  file.cells.reserve(static_cast<size_t>(file.records) * file.fields);
  for (int r = 0; r < file.records; ++r) {
    ShowProgress(mergeBase + r + 1);
    for (int f = 1; f <= file.fields; ++f) {
      if (file.cells.emplace_back(kDatabaseFile).text == kEndOfFile) {
        ShowError(kFormatError);
        return false;
      }
    }
  }
  return true;
}

// Puts a wholly read file in place behind mergeBase records. Every cell the
// file does not fill and that is not a kept record's cell ends empty, so no
// stale text of an earlier file can show.
void CommitStaged(StagedFile& file) {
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

// The two count lines as Save writes them.
long long CountLinesSize(long long records, int fields) {
  return static_cast<long long>(std::to_string(records).size() + std::to_string(fields).size()) + 4;
}

// The size of the file Save would write once the staged file is in place
// behind mergeBase records: the kept records keep the cells of the fields both
// structures have, the others are empty.
long long SavedSizeAfterCommit(const StagedFile& file) {
  const long long records = mergeBase + file.records;
  long long size = CountLinesSize(records, file.fields);
  for (int f = 1; f <= file.fields; ++f)
    size += static_cast<long long>(StoredFieldLine(file.names[f], file.formulas[f]).size() + kQuotedLineExtra);
  const int keptFields = std::min(fieldCount, file.fields);
  for (int row = 1; row <= mergeBase; ++row)
    for (int f = 1; f <= keptFields; ++f) size += static_cast<long long>(recordData[row][f].size());
  for (const StagedCell& cell : file.cells) size += static_cast<long long>(cell.text.size());
  return size + records * file.fields * static_cast<long long>(kQuotedLineExtra);
}

}  // namespace

std::string DatabaseFileText(bool showProgress) {
  std::string text;
  size_t size = 16;
  for (int r = 0; r <= recordCount; ++r)
    for (int f = 1; f <= fieldCount; ++f) size += recordData[r][f].size() + kQuotedLineExtra;
  text.reserve(size + 64 * kMaxFields);
  auto quotedLine = [&text](const std::string& content) {
    AppendQuoted(text, content);
    text += "\r\n";
  };
  text += std::to_string(recordCount) + "\r\n" + std::to_string(fieldCount) + "\r\n";
  for (int f = 1; f <= fieldCount; ++f) quotedLine(StoredFieldLine(recordData[0][f], fieldFormula[f]));
  for (int r = 1; r <= recordCount; ++r) {
    if (showProgress) ShowProgress(r);
    for (int f = 1; f <= fieldCount; ++f) quotedLine(RecordCell(r, f));
  }
  return text;
}

bool SaveDatabase(const std::string& fileName) {
  bool ok = WriteWholeFile(fileName, DatabaseFileText(true)) != 0;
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
  std::string name = WriteWholeFileUnderFreeName(names, DatabaseFileText(false), currentFileName);
  fileErrorsQuiet = false;
  return name;
}

bool LoadDatabase(const std::string& fileName) {
  if (fileName.empty()) return false;
  UpdateScreen();  // "Loading..." shows while the file is read
  // Taken before the reading: a file replaced meanwhile is asked about at Save.
  FileIdentity identity = IdentityOfFile(fileName);
  if (identity.size > kLargestDatabaseFile) {
    ShowError(kFormatError);
    return false;
  }
  if (OpenFile(fileName, kDatabaseFile, "I") == 0) return false;
  StagedFile file;
  bool ok;
  try {
    FileGuard reading(kDatabaseFile);
    ok = ReadStaged(file);
    CloseFile(kDatabaseFile);
  } catch (const std::bad_alloc&) {
    // Nothing in memory was touched yet: the file is refused, the session goes on.
    file = StagedFile();
    ShowError(kNoMemory);
    return false;
  }
  // A Merge (or a file of LF line ends, which Save writes with CR LF) must not
  // leave data that Save would write into a file Load refuses.
  if (ok && !SizeFitsDatabaseFile(SavedSizeAfterCommit(file))) return false;
  if (ok) CommitStaged(file);
  if (ok && mergeBase == 0) Remember(fileName, identity);
  return ok;
}

long long SavedSizeWithCopies(int i, int copies) {
  long long size = CountLinesSize(recordCount + copies, fieldCount);
  for (int f = 1; f <= fieldCount; ++f)
    size += static_cast<long long>(StoredFieldLine(recordData[0][f], fieldFormula[f]).size() + kQuotedLineExtra);
  long long copied = 0;
  for (int f = 1; f <= fieldCount; ++f) copied += static_cast<long long>(RecordCell(i, f).size() + kQuotedLineExtra);
  for (int row = 1; row <= recordCount; ++row)
    for (int f = 1; f <= fieldCount; ++f) size += static_cast<long long>(recordData[row][f].size() + kQuotedLineExtra);
  return size + copies * copied;
}

bool SizeFitsDatabaseFile(long long size) {
  if (size <= kLargestDatabaseFile) return true;
  ShowError(kTooMuchData);
  return false;
}
