// The .DAR database file. Lines end in CR LF; line 1 is the record count,
// line 2 the field count, then one quoted line per field (the name, and "!!"
// with the formula when it has one), then the cells record by record, each in
// quotes, in the order the user sees the records (recordOrder).
#include "core/database_text.h"

#include <cmath>
#include <new>
#include <string_view>

#include "console/console.h"

namespace {

constexpr int kDatabaseFile = 1;
constexpr std::string_view kEndOfFile = "\x1a";  // as the readers return it
constexpr char kFormatError[] = "File format error in .DAR file";
constexpr char kTooManyRecords[] = "Too many records for DARV tables";
constexpr char kNoMemory[] = "Not enough memory to read this file";

// No database this program can hold comes from a larger file: 500 records of
// 18 cells and the field lines, each cell up to 900 characters in its quotes
// and line end. A larger file is refused before a byte of it is read.
constexpr long long kLargestDatabaseFile = 8LL << 20;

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

// A count line: a whole number of 0 or more, else -1 (an empty line too).
int CountValue(const std::string& item) {
  if (item.empty()) return -1;
  float value = ParseNumber(item);
  if (value == kNoNumber || value < 0 || value != std::floor(value)) return -1;
  if (value > 1e6f) return 1000000;  // far beyond every limit; keeps the int in range
  return static_cast<int>(value);
}

// Reads the open file item by item through the four states: record count,
// field count, field lines, cells. The message of a refused file, or empty.
std::string ReadImage(int roomForRecords, DatabaseImage& image, RecordProgress progress,
                      int firstRecordNumber) {
  std::string item = ReadItem(kDatabaseFile);
  if (item == kEndOfFile || (image.records = CountValue(item)) < 0) return kFormatError;
  item = ReadItem(kDatabaseFile);
  if (item == kEndOfFile || (image.fields = CountValue(item)) < 0 || image.fields > kMaxFields)
    return kFormatError;
  if (image.records > roomForRecords) return kTooManyRecords;
  for (int f = 1; f <= image.fields; ++f) {
    item = ReadItem(kDatabaseFile);
    if (item == kEndOfFile) return kFormatError;
    SplitFieldLine(item, image.formulas[f]);
    image.names[f] = item;
  }
  image.cells.reserve(static_cast<size_t>(image.records) * image.fields);
  for (int r = 0; r < image.records; ++r) {
    if (progress) progress(firstRecordNumber + r);
    for (int f = 1; f <= image.fields; ++f) {
      // Read straight into its place, with no copy on the way.
      if (image.cells.emplace_back(ReadItem(kDatabaseFile)) == kEndOfFile) return kFormatError;
    }
  }
  return "";
}

}  // namespace

void SplitFieldLine(std::string& line, std::string& formula) {
  // The last "!!": a Real field's name ends in "!". Names cannot hold "!!".
  size_t split = line.rfind("!!");
  if (split == std::string::npos) {
    formula.clear();
    return;
  }
  formula = line.substr(split + 2);
  line.resize(split);
}

std::string FieldLine(const std::string& name, const std::string& formula) {
  if (formula.empty() && name.find("!!") == std::string::npos) return name;
  return name + "!!" + formula;
}

bool ReadDatabaseImage(const std::string& fileName, int roomForRecords, DatabaseImage& image,
                       std::string& error, RecordProgress progress, int firstRecordNumber) {
  error.clear();
  if (fileName.empty()) return false;
  if (FileSize(fileName) > kLargestDatabaseFile) {
    error = kFormatError;
    return false;
  }
  if (OpenFile(fileName, kDatabaseFile, "I") == 0) return false;
  try {
    FileGuard reading(kDatabaseFile);
    error = ReadImage(roomForRecords, image, progress, firstRecordNumber);
    CloseFile(kDatabaseFile);
  } catch (const std::bad_alloc&) {
    image = DatabaseImage();
    error = kNoMemory;
  }
  return error.empty();
}

std::string DatabaseFileText(RecordProgress progress) {
  std::string text;
  size_t size = 16;
  for (int r = 0; r <= recordCount; ++r)
    for (int f = 1; f <= fieldCount; ++f) size += recordData[r][f].size() + 4;
  text.reserve(size + 64 * kMaxFields);
  auto quotedLine = [&text](const std::string& content) {
    AppendQuoted(text, content);
    text += "\r\n";
  };
  text += std::to_string(recordCount) + "\r\n" + std::to_string(fieldCount) + "\r\n";
  for (int f = 1; f <= fieldCount; ++f) quotedLine(FieldLine(recordData[0][f], fieldFormula[f]));
  for (int r = 1; r <= recordCount; ++r) {
    if (progress) progress(r);
    for (int f = 1; f <= fieldCount; ++f) quotedLine(RecordCell(r, f));
  }
  return text;
}
