// Column reports: the Print command of the Print menu, and the output routines
// it shares with the record copy of Search. A report goes to REPORT.LIS
// (appended), to the quick-look file FASTLOOK.$$$ shown through the pager, or to
// the printer LPT1, as the parameter Where says; lines end in CR LF.
#pragma once

#include <string>

#include "report/summary_file.h"

constexpr char kReportFileName[] = "REPORT.LIS";
constexpr char kQuickLookFileName[] = "FASTLOOK.$$$";

// The local date and time of a report heading.
struct ReportTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};
// The clock of report headings: local time now, rounded to the nearest second.
// Tests set their own, so a heading is the same on every run.
ReportTime LocalTimeNow();
extern ReportTime (*reportClock)();

extern int linesLeft;      // lines left on the current page
extern int pageNumber;     // 1 on the first page
extern int copyNumber;     // the copy being printed
extern bool outputOpened;  // some report output has been opened in this run

void PrintReport();
void PrintOneCopy(int copy);
// Opens the output, then the heading; false when the output could not be opened.
bool PrintReportHeading();
void PrintColumnHeadings();
void PrintRecordLine(int record);
void PrintCell(int field, int record);
void EndLine();
void NewPage();
// The line of the group sums; `record` is the group's last record, or
// kFinalTotalRecord for the final total.
void PrintTotalLine(int record);
void PrintFinalTotal();
void PrintReportEnd();

// Opens the destination of the parameter Where with the separator of a second
// output and the printer codes; false when it could not be opened (told on the
// error line). CloseReportOutput sends the closing codes and delivers: the
// quick look is shown through the pager, then " Okay " (the Print menu then
// draws its screen again).
bool OpenReportOutput();
void CloseReportOutput();

// The Hardcopy of Search: record number i appended to REPORT.LIS, one line per
// field (the name, blanks to column 20, the cell), then an empty line. Where is
// set to 0 and stays 0.
void PrintRecordCopy(int i);

// The Print menu's Budget item: the budget report exists only on another system.
void BudgetItem();

void ResetColumnReportState();
