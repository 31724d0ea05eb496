#include "report/summary_file.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "core/state.h"
#include "menu/menu.h"
#include "report/parameter_file.h"
#include "report/templates.h"

namespace {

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

std::string SummaryLine(int field, int record, float groupTotal) {
  if (IsNumericKind(FieldKind(recordData[0][field])))
    return FormatNumber(columnNumberFormat[field], groupTotal);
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

void WriteSummaryRecord(int record, const float (&groupTotals)[kMaxFields + 1]) {
  for (int field : summaryColumns) recordLines.push_back(SummaryLine(field, record, groupTotals[field]));
}

void CloseSummaryFile() {
  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  size_t columns = summaryColumns.size();
  line(std::to_string(columns ? recordLines.size() / columns : 0));
  line(std::to_string(columns));
  for (int field : summaryColumns) line("\"" + recordData[0][field] + "\"");
  for (const std::string& record : recordLines) line(record);
  if (WriteWholeFile(kSummaryFileName, text) == 0)
    ShowError(FileFailureText(kSummaryFileName, " could not be written"));
  recordLines.clear();
}

void ResetSummaryFileState() {
  summaryColumns.clear();
  recordLines.clear();
}
