#include "split/split_file.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "split/split_state.h"

namespace {

constexpr int kSourceFile = 1;

// The progress mark in the top right corner; the cursor stays where it was, so
// messages and prompts go on below the last line written.
void ShowProgress(const std::string& label, int number) {
  int row = CursorRow(), column = CursorColumn();
  Locate(1, 65);
  PrintText(label);
  PrintNumber(static_cast<float>(number));
  ClearToLineEnd();
  Locate(row, column);
}

// A count line: a whole number of 0 or more, else -1. An empty line holds no
// number. Counts beyond every limit are held as one past the record limit.
int CountOf(const std::string& line) {
  float value = line.empty() ? kNoNumber : ParseNumber(line);
  if (value < 0 || value != std::floor(value)) return -1;
  return value > kMaxRecords ? kMaxRecords + 1 : static_cast<int>(value);
}

// The bytes of a line as the new files hold it: the text, its quotes and CR LF.
long long WrittenSize(const std::string& text) { return static_cast<long long>(text.size()) + 4; }

// The size of one new file holding every record of the source: neither new
// file can be larger.
long long SizeOfAllInOneFile() {
  long long size = static_cast<long long>(std::to_string(recordCount).size() + std::to_string(fieldCount).size()) + 4;
  for (int r = 0; r <= recordCount; ++r)
    for (int f = 1; f <= fieldCount; ++f) size += WrittenSize(recordData[r][f]);
  return size;
}

// A line that opens a quote ends with its closing quote. One that does not
// was cut (a byte 26 inside the quotes ends the file there), and dropping its
// last byte as the quote would lose a byte of the cell.
bool IsWholeLine(const std::string& line) {
  return line.empty() || line[0] != '"' || (line.size() >= 2 && line.back() == '"');
}

SourceRead ReadCountsAndRows() {
  int records = CountOf(ReadLine(kSourceFile));
  int fields = CountOf(ReadLine(kSourceFile));
  if (records < 0 || fields < 0) return SourceRead::kBadCounts;
  if (records > kMaxRecords) return SourceRead::kTooManyRecords;
  if (fields > kMaxFields) return SourceRead::kTooManyFields;
  recordCount = records;
  fieldCount = fields;
  // Row 0 receives the field lines, rows 1.. the cells.
  for (int r = 0; r <= recordCount; ++r) {
    ShowProgress("Loading ", r);
    for (int f = 1; f <= fieldCount; ++f) {
      std::string line = ReadLine(kSourceFile);
      if (ioOk == 0) return SourceRead::kShort;
      if (!IsWholeLine(line)) return SourceRead::kUnclosedQuote;
      recordData[r][f] = StoredLine(line);
    }
  }
  // Lines without quotes, or with LF alone, grow when written.
  if (SizeOfAllInOneFile() > kLargestDatabaseFile) return SourceRead::kTooLarge;
  return SourceRead::kRead;
}

// A text as one line in double quotes. A double quote inside would end the
// text early for the record manager's reader, so it is written as an
// apostrophe, as the record manager itself saves it.
std::string Quoted(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return '"' + text + '"';
}

}  // namespace

std::string StoredLine(const std::string& line) {
  if (line.empty() || line[0] != '"') return line;
  return line.size() < 2 ? "" : line.substr(1, line.size() - 2);
}

SourceRead ReadSource(const std::string& fileName) {
  if (IdentityOfFile(fileName).size > kLargestDatabaseFile) return SourceRead::kTooLarge;
  if (!OpenFile(fileName, kSourceFile, "I")) return SourceRead::kNotOpened;
  SourceRead result = ReadCountsAndRows();
  CloseFile(kSourceFile);
  if (result != SourceRead::kRead) recordCount = fieldCount = 0;
  return result;
}

std::string NewFileText(int n) {
  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line(std::to_string(targetCount[n]));
  line(std::to_string(fieldCount));
  for (int f = 1; f <= fieldCount; ++f) line(Quoted(recordData[0][f]));
  for (int r = 1; r <= recordCount; ++r) {
    ShowProgress("Saving ", r);
    if (targetFile[r] != n) continue;
    for (int f = 1; f <= fieldCount; ++f) line(Quoted(recordData[r][f]));
  }
  return text;
}

bool WriteNewFile(int n) { return WriteWholeFile(NewFileName(n), NewFileText(n)) != 0; }

std::string NewFileName(int n) { return newFileName[n] + ".DAR"; }
