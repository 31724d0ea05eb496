// The .DAR database file. Lines end in CR LF; line 1 is the record count,
// line 2 the field count, then one quoted line per field (the name, and "!!"
// with the formula when it has one), then the cells record by record, each in
// quotes, in the order the user sees the records (recordOrder).
#include "core/database_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "console/console.h"

namespace {

constexpr int kDatabaseFile = 1;
constexpr std::string_view kEndOfFile = "\x1a";  // as the readers return it
constexpr char kFormatError[] = "File format error in .DAR file";
constexpr char kTooManyRecords[] = "Too many records for DARV tables";
constexpr char kNoMemory[] = "Not enough memory to read this file";

// A text in quotes and CR LF at out; returns the place behind them. A double
// quote cannot be stored inside the quotes (the reader would end the item there
// and every later cell would shift), so any that came in from an outside file
// is written as an apostrophe.
char* PutQuotedLine(char* out, const std::string& text) {
  *out++ = '"';
  char* start = out;
  out = std::copy(text.begin(), text.end(), out);
  for (char* quote = start; (quote = static_cast<char*>(std::memchr(quote, '"', out - quote))); ++quote)
    *quote = '\'';
  *out++ = '"';
  *out++ = '\r';
  *out++ = '\n';
  return out;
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
      if (image.cells.emplace_back(kDatabaseFile).text == kEndOfFile) return kFormatError;
    }
  }
  return "";
}

}  // namespace

ImageCell::ImageCell(int fileNumber) : text(ReadItem(fileNumber)) {}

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
  // A larger file is refused before a byte of it is read.
  image.identity = IdentityOfFile(fileName);
  if (image.identity.size > kLargestDatabaseFile) {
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
  std::string counts = std::to_string(recordCount) + "\r\n" + std::to_string(fieldCount) + "\r\n";
  std::vector<std::string> fieldLines;
  size_t size = counts.size();
  for (int f = 1; f <= fieldCount; ++f) {
    size += fieldLines.emplace_back(FieldLine(recordData[0][f], fieldFormula[f])).size() + kQuotedLineExtra;
  }
  for (int r = 1; r <= recordCount; ++r)
    for (int f = 1; f <= fieldCount; ++f) size += RecordCell(r, f).size() + kQuotedLineExtra;
  // Every byte is copied once into its place: the size is known beforehand.
  std::string text(size, '\0');
  char* out = std::copy(counts.begin(), counts.end(), text.data());
  for (const std::string& line : fieldLines) out = PutQuotedLine(out, line);
  for (int r = 1; r <= recordCount; ++r) {
    if (progress) progress(r);
    for (int f = 1; f <= fieldCount; ++f) out = PutQuotedLine(out, RecordCell(r, f));
  }
  return text;
}
