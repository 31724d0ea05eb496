#include "report/summary_file.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "core/state.h"
#include "menu/menu.h"
#include "report/parameter_file.h"
#include "report/templates.h"

namespace {

constexpr int kSummaryFile = 3;

std::vector<int> summaryColumns;       // the fields of the report's columns, in order
std::vector<std::string> recordLines;  // one line per column of every record so far

// A break value that holds a comma or begins with a blank is written in double
// quotes, without the padding, so the reader gets back the cell as it was (a
// double quote inside cannot be stored and becomes a single one).
std::string BreakValueLine(const std::string& value, const std::string& printed) {
  if (value.find(',') == std::string::npos && (value.empty() || value[0] != ' ')) return printed;
  std::string line = "\"";
  for (char c : value) line += c == '"' ? '\'' : c;
  return line + "\"";
}

// The word of the totals record, padded to the column but never cut: a narrow
// break column still marks the record as the totals.
std::string TotalsWord(int field) {
  std::string word = "TOTALS";
  return word.size() < columnTextFormat[field].size() ? FormatText(columnTextFormat[field], word) : word;
}

std::string SummaryLine(int field, int record) {
  if (IsNumericKind(FieldKind(recordData[0][field])))
    return FormatNumber(columnNumberFormat[field], groupTotals[field]);
  if (field != printParams[param::kBreakField]) return FormatText(columnTextFormat[field], "-----");
  if (record == kFinalTotalRecord) return TotalsWord(field);
  const std::string& value = RecordCell(record, field);
  return BreakValueLine(value, FormatText(columnTextFormat[field], value));
}

}  // namespace

void BudgetItem() { ShowError("Option available only on the VAX!"); }

bool SummaryIsOpenFile() {
  std::string open = currentFileName;
  for (char& c : open) c = UpperCaseLetter(c);
  return open == kSummaryFileName;
}

void OpenSummaryFile() {
  summaryColumns.clear();
  recordLines.clear();
  for (int k = 1; k <= fieldCount; ++k)
    if (printColumns[k] > 0) summaryColumns.push_back(printColumns[k]);
}

void WriteSummaryRecord(int record) {
  for (int field : summaryColumns) recordLines.push_back(SummaryLine(field, record));
}

void CloseSummaryFile() {
  bool ok = OpenFile(kSummaryFileName, kSummaryFile, "O") != 0;
  auto write = [&ok](const std::string& line) {
    if (!ok) return;
    PrintTo(kSummaryFile, line);
    ok = ioOk != 0;
  };
  if (ok) {
    size_t columns = summaryColumns.size();
    write(std::to_string(columns ? recordLines.size() / columns : 0));
    write(std::to_string(columns));
    for (int field : summaryColumns) write("\"" + recordData[0][field] + "\"");
    for (const std::string& line : recordLines) write(line);
    CloseFile(kSummaryFile);
    ok = ok && ioOk != 0;
  }
  if (!ok) ShowError(std::string(kSummaryFileName) + " could not be written");
  recordLines.clear();
}

void ResetSummaryFileState() {
  summaryColumns.clear();
  recordLines.clear();
}
