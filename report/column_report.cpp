#include "report/column_report.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "console/console.h"
#include "core/field_list.h"
#include "core/state.h"
#include "menu/menu.h"
#include "report/parameter_file.h"
#include "report/report_output.h"
#include "report/summary_file.h"
#include "report/templates.h"

int pageLength = 50;
int linesLeft = 0;
int pageNumber = 1;
int copyNumber = 1;

ReportTime LocalTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec + (now.tv_nsec >= 500000000 ? 1 : 0);
  tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

ReportTime (*reportClock)() = LocalTimeNow;

namespace {

constexpr char kFormFeed = '\f';

// Per field, the sum of the printed values since the last total line, and the
// sum of the group totals printed so far.
float groupTotals[kMaxFields + 1];
float grandTotal[kMaxFields + 1];

int lastOfRange = 0;        // the last record of the copy; a capital S makes it the current one
bool stopRequested = false; // S was typed: no further copy

std::string Blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }
std::string MarginBlanks() { return Blanks(PrintParameter(param::kMargin)); }
bool StoringSummary() { return PrintParameter(param::kStoreSubtotals) == 1 && copyNumber == 1; }

// The Escape key as ReadKey and WaitKey return it.
constexpr char kEscapeKey[] = {key::kEscape, '\0'};

bool IsStopKey(const std::string& key) { return key == "S" || key == kEscapeKey; }

// Between two copies, S or Escape ends the run. A quick look has just been
// seen, so it waits for the answer; a copy sent elsewhere looks only at what
// was typed meanwhile.
bool StopBeforeCopy(int next) {
  if (PrintParameter(param::kWhere) != 1) return IsStopKey(ReadKey());
  ShowMessage("Copy #" + NumberText(static_cast<float>(next - 1)) + " shown | <ENTER> for copy #" +
              NumberText(static_cast<float>(next)) + " | <S> or <ESC> to stop");
  for (;;) {
    const std::string key = WaitKey();
    if (key == std::string(1, key::kEnter)) return false;
    if (IsStopKey(key)) return true;
  }
}

void WriteRule(char c) {
  WriteReportBlanks(PrintParameter(param::kMargin));
  reportBytes.append(std::max(PrintParameter(param::kLineLength), 0), c);
}

// A cell of field f's column (0: the record-number column) behind its
// spacing; the record-number column has the margin in front instead. Inline:
// the cells are the report's inner loop.
inline void WriteTextCell(int f, const std::string& text) {
  WriteReportBlanks(PrintParameter(f == 0 ? param::kMargin : param::kFieldSpacing));
  AppendFormattedText(reportBytes, columnTextFormat[f], text);
}
inline void WriteNumberCell(int f, float value) {
  WriteReportBlanks(PrintParameter(f == 0 ? param::kMargin : param::kFieldSpacing));
  AppendFormattedNumber(reportBytes, columnNumberFormat[f], value);
}

// The column slots 1..fieldCount that hold a field.
template <typename Action>
void ForEachColumn(Action action) {
  for (int k = 1; k <= fieldCount; ++k)
    if (printColumns[k] > 0) action(printColumns[k]);
}

// Each field of the columns once, also when it is chosen for two columns.
template <typename Action>
void ForEachColumnFieldOnce(Action action) {
  bool done[kMaxFields + 1] = {};
  ForEachColumn([&](int f) {
    if (!done[f]) action(f);
    done[f] = true;
  });
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string HeadingLine() {
  ReportTime t = reportClock();
  std::string line = MarginBlanks() + "REPORT AS OF " + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" +
                     std::to_string(t.year) + " AT " + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
                     TwoDigits(t.second) + "  :  FILENAME IS " + currentFileName;
  if (sortKeys[0] > 0) {
    line += "  :  SORTED by:  ";
    for (int k = 1; k <= sortKeys[0]; ++k) line += (k > 1 ? " within " : "") + recordData[0][sortKeys[k]];
  }
  return line;
}

// A title centred over the line length: margin + (length - title) / 2 blanks,
// halves rounded to the even number; a title longer than the line gets none.
std::string CentredTitle(const std::string& title) {
  double half = (PrintParameter(param::kLineLength) - static_cast<double>(title.size())) / 2;
  int blanks = PrintParameter(param::kMargin) + static_cast<int>(std::nearbyint(half));
  return Blanks(blanks) + title;
}

// The values of the record being printed, per field of a number column (read
// once per record: 0 for an empty cell, -31999 for a text that is not a number),
// and which fields are of a kind counted by value (taken once per copy).
float recordValues[kMaxFields + 1];
bool summedField[kMaxFields + 1];

void MarkSummedFields() {
  for (int f = 1; f <= fieldCount; ++f) summedField[f] = IsCountedByValue(FieldKind(recordData[0][f]));
}

bool IsGroupEnd(int record) {
  if (record >= lastOfRange) return true;
  int breakField = PrintParameter(param::kBreakField);
  return RecordCell(record, breakField) != RecordCell(record + 1, breakField);
}

void ReadRecordValues(int record) {
  ForEachColumnFieldOnce([record](int f) {
    if (summedField[f]) recordValues[f] = ParseNumber(RecordCell(record, f));
  });
}

// A value that is not a number is left out of the sums.
void AddToGroupTotals() {
  ForEachColumnFieldOnce([](int f) {
    if (summedField[f] && recordValues[f] != kNoNumber) groupTotals[f] += recordValues[f];
  });
}

}  // namespace

// --- The Print command ---------------------------------------------------------------

void PrintReport() {
  if (!FieldsExist()) return;
  const char* refusal = nullptr;
  if (PrintParameter(param::kLastRecord) < PrintParameter(param::kFirstRecord))
    refusal = "Last Record is less than First!";
  else if (PrintParameter(param::kBreakField) == 0 &&
           (PrintParameter(param::kPageBreak) > 0 || PrintParameter(param::kTotals) == 2))
    refusal = "No FIELD # for subtotal or breakpoint!";
  else if (printColumns[1] == 0)
    refusal = "No fields to print... Set up field order!";
  else if (PrintParameter(param::kLineLength) >= 256)
    refusal = "Line length is too long... Change FIELD ORDER or SPACING";
  else if (PrintParameter(param::kStoreSubtotals) == 1 && PrintParameter(param::kTotals) != 2)
    refusal = "You must request subtotals in order to save them";
  else if (PrintParameter(param::kStoreSubtotals) == 1 && SummaryIsOpenFile())
    refusal = "SUMMARY.DAR is the open file... Set Store subtotals to 0";
  if (refusal) {
    ShowError(refusal);
    return;
  }
  Locate(1, 70);
  PrintReverse("PRINTED");
  stopRequested = false;
  const int copies = PrintParameter(param::kCopies);
  for (copyNumber = 1; copyNumber <= copies && !stopRequested; ++copyNumber) {
    PrintOneCopy(copyNumber);
    if (copyNumber < copies && !stopRequested) stopRequested = StopBeforeCopy(copyNumber + 1);
  }
  ClearMessageLine();
}

void PrintOneCopy(int copy) {
  ShowMessage("Creating report now | Printing Copy #" + NumberText(static_cast<float>(copy)) +
              " | Press <S> to stop printing");
  copyNumber = copy;
  if (StoringSummary()) OpenSummaryFile();
  for (int f = 0; f <= kMaxFields; ++f) groupTotals[f] = grandTotal[f] = 0;
  if (!PrintReportHeading()) {
    stopRequested = true;  // told already; no copy can get further
    return;
  }
  MarkSummedFields();
  lastOfRange = PrintParameter(param::kLastRecord);
  for (int r = PrintParameter(param::kFirstRecord); r <= lastOfRange; ++r) PrintRecordLine(r);
  if (PrintParameter(param::kTotals) == 2) {
    for (int f = 0; f <= kMaxFields; ++f) groupTotals[f] = grandTotal[f];
    PrintFinalTotal();
  } else if (PrintParameter(param::kTotals) == 1) {
    PrintFinalTotal();
  }
  PrintReportEnd();
  if (StoringSummary()) CloseSummaryFile();
}

bool PrintReportHeading() {
  if (!OpenReportOutput()) return false;
  pageLength = PrintParameter(param::kForm) == 1 ? 43 : 50;
  WriteReportLine(HeadingLine());
  WriteReportLine();
  for (int k = 1; k <= kTitleCount; ++k) WriteReportLine(CentredTitle(reportTitles[k]));
  WriteReportLine();
  linesLeft = pageLength - 7;
  pageNumber = 1;
  PrintColumnHeadings();
  return true;
}

void PrintColumnHeadings() {
  WriteTextCell(0, recordData[0][0]);
  ForEachColumn([](int f) { WriteTextCell(f, recordData[0][f]); });
  EndLine();
  WriteRule('-');
  EndLine();
}

void PrintRecordLine(int record) {
  WriteNumberCell(0, static_cast<float>(record));
  ReadRecordValues(record);
  ForEachColumn([record](int f) { PrintCell(f, record); });
  AddToGroupTotals();
  EndLine();
  // A capital S ends the copy after this record: its group is closed below and
  // the totals hold every record printed. Escape lets this copy end whole and
  // stops the run before the next.
  const std::string key = ReadKey();
  if (key == "S") {
    lastOfRange = record;
    stopRequested = true;
  } else if (key == kEscapeKey) {
    stopRequested = true;
  }
  if (IsGroupEnd(record)) {
    if (PrintParameter(param::kTotals) == 2) PrintTotalLine(record);
    if (PrintParameter(param::kPageBreak) == 1) linesLeft = 0;
  }
  if (linesLeft <= 0) NewPage();
}

// The cell in its column (number cells as PrintRecordLine read them); the sums
// are added once per field by PrintRecordLine.
void PrintCell(int field, int record) {
  if (summedField[field])
    WriteNumberCell(field, recordValues[field]);
  else
    WriteTextCell(field, RecordCell(record, field));
}

void EndLine() {
  if (PrintParameter(param::kWhere) == 0) {
    Locate(2, 78);
    PrintText(linesLeft % 2 == 0 ? " " : "*");
  }
  WriteReportLine();
  --linesLeft;
  for (int k = 0; k < PrintParameter(param::kLineSpacing); ++k) {
    WriteReportLine();
    --linesLeft;
  }
}

void NewPage() {
  ++pageNumber;
  linesLeft = pageLength - 3;
  WriteReportText(std::string(1, kFormFeed));
  int pageColumn = (PrintParameter(param::kLineLength) > 80 ? 115 : 70) + PrintParameter(param::kMargin);
  WriteReportLine(Blanks(pageColumn - 1) + " PAGE" + NumberText(static_cast<float>(pageNumber)) + " ");
  WriteReportLine();
  WriteReportLine();
  PrintColumnHeadings();
}

void PrintTotalLine(int record) {
  if (StoringSummary()) WriteSummaryRecord(record, groupTotals);
  const std::string dashes = "-----";
  WriteTextCell(0, dashes);
  ForEachColumn([&dashes](int f) {
    if (FieldKind(recordData[0][f]) == kText)
      WriteTextCell(f, dashes);
    else
      WriteNumberCell(f, groupTotals[f]);
  });
  // Only after the whole line: a field shown in two columns prints the same sum in both.
  ForEachColumnFieldOnce([](int f) {
    grandTotal[f] += groupTotals[f];
    groupTotals[f] = 0;
  });
  EndLine();
  EndLine();
}

void PrintFinalTotal() { PrintTotalLine(kFinalTotalRecord); }

void PrintReportEnd() {
  WriteRule('=');
  EndLine();
  const bool moreToCome = copyNumber < PrintParameter(param::kCopies) && !stopRequested;
  if (!CloseReportOutput(moreToCome)) stopRequested = true;
}

void ResetColumnReportState() {
  pageLength = 50;
  linesLeft = 0;
  pageNumber = 1;
  copyNumber = 1;
  lastOfRange = 0;
  stopRequested = false;
  for (float& total : groupTotals) total = 0;
  for (float& total : grandTotal) total = 0;
  reportClock = LocalTimeNow;
}
