#include "report/parameter_file.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/number_text.h"
#include "menu/menu.h"
#include "report/templates.h"

int16_t printParams[kPrintParamCount + 1];
int16_t printColumns[kMaxFields + 1];
std::string reportTitles[kTitleCount + 1];
std::string columnTextFormat[kMaxFields + 1];
std::string columnNumberFormat[kMaxFields + 1];
int printParamsChanged = 0;

int ColumnWidth(int field) { return static_cast<int>(columnTextFormat[field].size()); }

void BuildColumnFormats() {
  recordData[0][0] = "REC";
  columnTextFormat[0] = TextTemplate(3);
  columnNumberFormat[0] = "###";
  for (int f = 1; f <= fieldCount; ++f) {
    int width = static_cast<int>(recordData[0][f].size());
    float sum = 0;
    const int kind = FieldKind(recordData[0][f]);
    const bool summed = IsCountedByValue(kind);
    for (int r = 1; r <= recordCount; ++r) {
      width = std::max(width, static_cast<int>(recordData[r][f].size()));
      if (!summed) continue;
      float value = ParseNumber(recordData[r][f]);
      if (value != kNoNumber) sum += value;
    }
    const int e = static_cast<int>(NumberText(std::floor(sum)).size());
    std::string numberTemplate;
    if (kind == kCurrency) {
      width = std::max(width, e + 2);
      numberTemplate = std::string(width - 3, '#') + ".##";
    } else if (kind == kReal) {
      width = std::max(width, e + 4);
      numberTemplate = std::string(width - 5, '#') + ".####";
    } else {
      width = std::max(width, e - 1);
      numberTemplate = std::string(width, '#');
    }
    columnNumberFormat[f] = numberTemplate;
    columnTextFormat[f] = TextTemplate(width);
  }
  ComputeLineLength();
}

// Added up wide: a cell of thousands of characters from an outside file must
// not wrap the 16-bit parameter below the 256 that Print refuses, so the sum is
// held at the largest value the parameter takes.
void ComputeLineLength() {
  long long length = 5;
  for (int k = 1; k <= fieldCount; ++k)
    if (printColumns[k] > 0) length += ColumnWidth(printColumns[k]) + printParams[param::kFieldSpacing];
  printParams[param::kLineLength] = static_cast<int16_t>(std::min<long long>(length, INT16_MAX));
}

ParameterBounds BoundsOf(int k) {
  switch (k) {
    case param::kFieldSpacing: return {1, 9};
    case param::kLineSpacing: return {0, 9};
    case param::kTotals: return {0, 2};
    case param::kPageBreak: return {0, 1};
    case param::kBreakField: return {0, fieldCount};
    case param::kCopies: return {1, 50};
    case param::kFirstRecord:
    case param::kLastRecord: return {1, recordCount};
    case param::kMargin: return {0, 20};
    case param::kStoreSubtotals: return {0, 1};
    case param::kPitch: return {0, 16};
    case param::kWhere: return {0, 2};
    case param::kForm: return {0, 1};
    default: return {0, 0};
  }
}

bool IsParameterValue(int k, int value) {
  const ParameterBounds bounds = BoundsOf(k);
  if (value < bounds.lowest || value > bounds.highest) return false;
  return k != param::kPitch || value == 0 || value == 10 || value == 12 || value == 16;
}

int16_t DefaultParameter(int k) {
  if (k == param::kFieldSpacing) return 2;
  if (k == param::kCopies) return 1;
  return 0;
}

void SetDefaultPrintParameters() {
  for (int k = 1; k <= kPrintParamCount; ++k) {
    printColumns[k] = static_cast<int16_t>(k);
    printParams[k] = DefaultParameter(k);
  }
  for (int t = 1; t <= kTitleCount; ++t) reportTitles[t].clear();
  printParamsChanged = 0;
}

std::string ParameterFileName(const std::string& databaseName) {
  size_t point = databaseName.find('.');
  if (point == std::string::npos) return databaseName + ".PRN";
  return databaseName.substr(0, point + 1) + "PRN";
}

namespace {

constexpr int kParameterFile = 1;
const char kFormatError[] = "File format error in .PRN file";
const std::string kEndOfFile(1, '\x1a');

// The next item of the parameter file as a whole number; false at the end of the file.
bool ReadWholeNumber(int& number) {
  std::string item = ReadItem(kParameterFile);
  if (item == kEndOfFile) return false;
  float value = std::nearbyint(ParseNumber(item));
  number = static_cast<int>(std::clamp(value, -32768.0f, 32767.0f));
  return true;
}

// A count and that many entries into table[1..]; false when the file ends
// first or the count is more than the table holds (its entries then keep their defaults).
bool ReadNumberBlock(int16_t* table, int capacity) {
  int count = 0;
  if (!ReadWholeNumber(count) || count > capacity) return false;
  for (int i = 1; i <= count; ++i) {
    int number = 0;
    if (!ReadWholeNumber(number)) return false;
    table[i] = static_cast<int16_t>(number);
  }
  return true;
}

// The titles are whole lines, so commas and leading blanks come back as typed.
bool ReadTitleBlock() {
  int count = 0;
  if (!ReadWholeNumber(count) || count > kTitleCount) return false;
  for (int t = 1; t <= count; ++t) {
    std::string line = ReadLine(kParameterFile);
    if (line == kEndOfFile) return false;
    reportTitles[t] = line.substr(0, kTitleLength);
  }
  return true;
}

bool ReadParameterFile() {
  return ReadNumberBlock(printColumns, kMaxFields) &&
         ReadNumberBlock(printParams, kPrintParamCount) && ReadTitleBlock();
}

// A stored parameter the editor could have given it. The line length is
// computed, and the first and last record are set at every entry, so their
// stored values are never used; the titles' values are not used either.
bool IsStoredValueSound(int k, int value) {
  if (k == param::kLineLength || k == param::kFirstRecord || k == param::kLastRecord) return true;
  if (k >= param::kFirstTitle && k <= param::kLastTitle) return true;
  return IsParameterValue(k, value);
}

// What the open file cannot use goes back to its default. The column slots past
// fieldCount are not looked at: the program saves them with their default numbers.
bool CheckStoredParameters() {
  bool sound = true;
  auto fix = [&sound](int16_t& entry, bool good, int16_t fallback) {
    if (good) return;
    entry = fallback;
    sound = false;
  };
  for (int k = 1; k <= fieldCount; ++k)
    fix(printColumns[k], printColumns[k] >= 0 && printColumns[k] <= fieldCount, static_cast<int16_t>(k));
  for (int k = 1; k <= kPrintParamCount; ++k)
    fix(printParams[k], IsStoredValueSound(k, printParams[k]), DefaultParameter(k));
  return sound;
}

}  // namespace

void LoadPrintParameters(const std::string& databaseName) {
  if (databaseName.empty()) return;
  if (!OpenFile(ParameterFileName(databaseName), kParameterFile, "I")) return;
  bool complete;
  {
    FileGuard reading(kParameterFile);
    complete = ReadParameterFile();
    CloseFile(kParameterFile);
  }
  bool sound = CheckStoredParameters();
  if (!complete || !sound) ShowError(kFormatError);
}

bool SavePrintParameters() {
  const std::string fileName = ParameterFileName(currentFileName);
  ShowMessage("Saving...");
  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line(std::to_string(kMaxFields));
  for (int k = 1; k <= kMaxFields; ++k) line(std::to_string(printColumns[k]));
  line(std::to_string(kPrintParamCount));
  for (int k = 1; k <= kPrintParamCount; ++k) line(std::to_string(printParams[k]));
  line(std::to_string(kTitleCount));
  for (int t = 1; t <= kTitleCount; ++t) line(reportTitles[t]);
  bool ok = WriteWholeFile(fileName, text) != 0;
  ClearMessageLine();
  if (!ok) ShowError(FileFailureText(fileName, " could not be written - NOT saved!"));
  return ok;
}

void ResetPrintParameterState() {
  for (auto& p : printParams) p = 0;
  for (auto& c : printColumns) c = 0;
  for (auto& t : reportTitles) t.clear();
  for (auto& f : columnTextFormat) f.clear();
  for (auto& f : columnNumberFormat) f.clear();
  printParamsChanged = 0;
}
