// Column reports: the Print command of the Print menu. A heading, the titles,
// one line per record of the range, subtotals at every change of the break
// field, a total, page breaks with page numbers and a closing rule, written to
// the report output channel (report/report_output.h).
#pragma once

// The local date and time of a report heading.
struct ReportTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};
// The clock of report headings: local time now, rounded to the nearest second.
// Tests set their own, so a heading is the same on every run.
ReportTime LocalTimeNow();
extern ReportTime (*reportClock)();

extern int pageLength;  // 50 in portrait, 43 in landscape; set as each copy opens its output
extern int linesLeft;   // lines left on the current page
extern int pageNumber;  // 1 on the first page
extern int copyNumber;  // the copy being printed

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

void ResetColumnReportState();
