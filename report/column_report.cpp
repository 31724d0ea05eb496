#include "report/column_report.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "browse/sort.h"
#include "console/console.h"
#include "core/field_list.h"
#include "core/state.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/print_parameters.h"
#include "report/summary_file.h"

int linesLeft = 0;
int pageNumber = 1;
int copyNumber = 1;
bool outputOpened = false;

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

constexpr int kReportFile = 2;
constexpr char kEscape = '\x1b';
constexpr char kFormFeed = '\f';
constexpr char kLineEnd[] = "\r\n";

// The grand totals share the single-precision work table (entries 1..18).
float (&grandTotal)[kMaxRecords + 1] = workValues;

int lastOfRange = 0;        // the last record of the copy; a capital S makes it the current one
bool stopRequested = false; // S was typed: no further copy
bool outputFailed = false;  // a write to the report destination failed (told at the close)
std::string pendingBytes;   // output not yet handed to the destination

int Param(int k) { return printParams[k]; }
std::string Blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }
std::string MarginBlanks() { return Blanks(Param(param::kMargin)); }
bool StoringSummary() { return Param(param::kStoreSubtotals) == 1 && copyNumber == 1; }

// Everything goes through here: kept, and handed to the destination in pieces.
void Hand(bool all) {
  if (pendingBytes.empty() || (!all && pendingBytes.size() < 8192)) return;
  if (Param(param::kWhere) == 2) {
    PrintToPrinter(pendingBytes);
  } else if (!outputFailed) {
    WriteTo(kReportFile, pendingBytes);
    outputFailed = ioOk == 0;
  }
  pendingBytes.clear();
}

void Write(const std::string& text) { pendingBytes += text; }
void WriteBlanks(int n) { pendingBytes.append(n > 0 ? n : 0, ' '); }
void WriteRule(char c) {
  WriteBlanks(Param(param::kMargin));
  pendingBytes.append(std::max(Param(param::kLineLength), 0), c);
}

// A cell of field f's column (0: the record-number column) behind its
// spacing; the record-number column has the margin in front instead.
void WriteTextCell(int f, const std::string& text) {
  WriteBlanks(Param(f == 0 ? param::kMargin : param::kFieldSpacing));
  AppendFormattedText(pendingBytes, columnTextFormat[f], text);
}
void WriteNumberCell(int f, float value) {
  WriteBlanks(Param(f == 0 ? param::kMargin : param::kFieldSpacing));
  AppendFormattedNumber(pendingBytes, columnNumberFormat[f], value);
}

void WriteLine(const std::string& text = "") {
  pendingBytes += text;
  pendingBytes += kLineEnd;
  Hand(false);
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
  double half = (Param(param::kLineLength) - static_cast<double>(title.size())) / 2;
  int blanks = Param(param::kMargin) + static_cast<int>(std::nearbyint(half));
  return Blanks(blanks) + title;
}

// The values of the record being printed, per field of a number column (read
// once per record: 0 for an empty cell, -31999 for a text that is not a number),
// and which fields of the columns are of a number kind.
float recordValues[kMaxFields + 1];
bool summedField[kMaxFields + 1];

bool IsSummedKind(int kind) { return kind != kText && kind != kTime; }

bool IsGroupEnd(int record) {
  if (record >= lastOfRange) return true;
  int breakField = Param(param::kBreakField);
  return RecordCell(record, breakField) != RecordCell(record + 1, breakField);
}

void ReadRecordValues(int record) {
  ForEachColumnFieldOnce([record](int f) {
    summedField[f] = IsSummedKind(FieldKind(recordData[0][f]));
    if (summedField[f]) recordValues[f] = ParseNumber(RecordCell(record, f));
  });
}

// A value that is not a number is left out of the sums.
void AddToGroupTotals() {
  ForEachColumnFieldOnce([](int f) {
    if (summedField[f] && recordValues[f] != kNoNumber) groupTotals[f] += recordValues[f];
  });
}

const char* OutputFileName() { return Param(param::kWhere) == 1 ? kQuickLookFileName : kReportFileName; }

bool OpenDestination() {
  outputFailed = false;
  pendingBytes.clear();
  if (Param(param::kWhere) == 2) {
    std::string failure = OpenPrinter();
    if (!failure.empty()) ShowError(failure);
    return failure.empty();
  }
  if (Param(param::kWhere) == 1) ClearScreen();
  bool opened = OpenFile(OutputFileName(), kReportFile, Param(param::kWhere) == 1 ? "O" : "A") != 0;
  if (!opened) ShowError(std::string(OutputFileName()) + " cannot be opened");
  return opened;
}

// Hands over the rest and closes; true when every byte reached the destination.
bool CloseDestination() {
  Hand(true);
  if (Param(param::kWhere) == 2) {
    std::string failure = ClosePrinter();
    if (!failure.empty()) ShowError(failure);
    return failure.empty();
  }
  CloseFile(kReportFile);
  bool ok = !outputFailed && ioOk != 0;
  if (!ok) ShowError(std::string(OutputFileName()) + " could not be written");
  return ok;
}

void ShowQuickLook() {
  if (RunProgram(PagerCommand(kQuickLookFileName)) < 0) ShowError("The pager could not be started");
  ShowMenu(kOkayMenu);
}

}  // namespace

// --- The Print command ---------------------------------------------------------------

void PrintReport() {
  if (!FieldsExist()) return;
  const char* refusal = nullptr;
  if (Param(param::kLastRecord) < Param(param::kFirstRecord))
    refusal = "Last Record is less than First!";
  else if (Param(param::kBreakField) == 0 && (Param(param::kPageBreak) > 0 || Param(param::kTotals) == 2))
    refusal = "No FIELD # for subtotal or breakpoint!";
  else if (printColumns[1] == 0)
    refusal = "No fields to print... Set up field order!";
  else if (Param(param::kLineLength) >= 256)
    refusal = "Line length is too long... Change FIELD ORDER or SPACING";
  else if (Param(param::kStoreSubtotals) == 1 && Param(param::kTotals) != 2)
    refusal = "You must request subtotals in order to save them";
  else if (Param(param::kStoreSubtotals) == 1 && SummaryIsOpenFile())
    refusal = "SUMMARY.DAR is the open file... Set Store subtotals to 0";
  if (refusal) {
    ShowError(refusal);
    return;
  }
  Locate(1, 70);
  PrintReverse("PRINTED");
  stopRequested = false;
  for (copyNumber = 1; copyNumber <= Param(param::kCopies) && !stopRequested; ++copyNumber)
    PrintOneCopy(copyNumber);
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
  lastOfRange = Param(param::kLastRecord);
  for (int r = Param(param::kFirstRecord); r <= lastOfRange; ++r) PrintRecordLine(r);
  if (Param(param::kTotals) == 2) {
    for (int f = 0; f <= kMaxFields; ++f) groupTotals[f] = grandTotal[f];
    PrintFinalTotal();
  } else if (Param(param::kTotals) == 1) {
    PrintFinalTotal();
  }
  PrintReportEnd();
  if (StoringSummary()) CloseSummaryFile();
}

bool PrintReportHeading() {
  if (!OpenReportOutput()) return false;
  WriteLine(HeadingLine());
  WriteLine();
  for (int k = 1; k <= kTitleCount; ++k) WriteLine(CentredTitle(reportTitles[k]));
  WriteLine();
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
  // the totals hold every record printed.
  if (ReadKey() == "S") {
    lastOfRange = record;
    stopRequested = true;
  }
  if (IsGroupEnd(record)) {
    if (Param(param::kTotals) == 2) PrintTotalLine(record);
    if (Param(param::kPageBreak) == 1) linesLeft = 0;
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
  if (Param(param::kWhere) == 0) {
    Locate(2, 78);
    PrintText(linesLeft % 2 == 0 ? " " : "*");
  }
  WriteLine();
  --linesLeft;
  for (int k = 0; k < Param(param::kLineSpacing); ++k) {
    WriteLine();
    --linesLeft;
  }
}

void NewPage() {
  ++pageNumber;
  linesLeft = pageLength - 3;
  Write(std::string(1, kFormFeed));
  int pageColumn = (Param(param::kLineLength) > 80 ? 115 : 70) + Param(param::kMargin);
  WriteLine(Blanks(pageColumn - 1) + " PAGE" + NumberText(static_cast<float>(pageNumber)) + " ");
  WriteLine();
  WriteLine();
  PrintColumnHeadings();
}

void PrintTotalLine(int record) {
  if (StoringSummary()) WriteSummaryRecord(record);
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
  CloseReportOutput();
}

// --- The output routines -----------------------------------------------------------

bool OpenReportOutput() {
  if (!OpenDestination()) return false;
  if (outputOpened)
    WriteLine(std::string(1, kFormFeed));
  else
    outputOpened = true;
  if (Param(param::kForm) == 1) {
    pageLength = 43;
    Write(std::string(1, kEscape) + "&l1O" + kEscape + "(s0p12H");
  } else {
    pageLength = 50;
  }
  switch (Param(param::kPitch)) {
    case 10: WriteLine(std::string(1, kEscape) + "(s0p10H"); break;
    case 12: WriteLine(std::string(1, kEscape) + "(s0p12H"); break;
    case 16: WriteLine(std::string(1, kEscape) + "(s0p16.66H"); break;
    default: break;
  }
  return true;
}

void CloseReportOutput() {
  int where = Param(param::kWhere);
  if (Param(param::kForm) == 1 && where != 1) WriteLine(std::string(1, kEscape) + "&l0O");
  int pitch = Param(param::kPitch);
  if (pitch == 10 || pitch == 12 || pitch == 16) Write(std::string(1, kEscape) + "(s0p10H");
  if (where == 1)
    for (int k = 0; k < 24; ++k) WriteLine();
  bool delivered = CloseDestination();
  if (!delivered) stopRequested = true;
  if (where == 1 && delivered) ShowQuickLook();
}

void PrintRecordCopy(int i) {
  printParams[param::kWhere] = 0;
  if (!OpenReportOutput()) return;
  for (int f = 1; f <= fieldCount; ++f) {
    const std::string& name = recordData[0][f];
    std::string line = name.size() < 20 ? name + Blanks(19 - static_cast<int>(name.size()))
                                        : name + kLineEnd + Blanks(19);
    WriteLine(line + RecordCell(i, f));
  }
  WriteLine();
  CloseReportOutput();
}

void BudgetItem() { ShowError("Option available only on the VAX!"); }

void ResetColumnReportState() {
  linesLeft = 0;
  pageNumber = 1;
  copyNumber = 1;
  outputOpened = false;
  lastOfRange = 0;
  stopRequested = false;
  outputFailed = false;
  pendingBytes.clear();
  reportClock = LocalTimeNow;
  ResetSummaryFileState();
}
