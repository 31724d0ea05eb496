// The report output channel, shared by the column report and the record copy
// of Search: the destination chosen by the print parameter Where (REPORT.LIS
// appended, the quick-look file FASTLOOK.$$$ shown through the pager, or the
// printer LPT1), the separator of a second output in a run, and the PCL codes
// of orientation and pitch. Text is kept in a byte buffer and handed to the
// destination in pieces; lines end in CR LF.
#pragma once

#include <string>
#include <string_view>

constexpr char kReportFileName[] = "REPORT.LIS";
constexpr char kQuickLookFileName[] = "FASTLOOK.$$$";

extern bool outputOpened;  // some report output has been opened in this run

// Opens the destination of the parameter Where with the separator of a second
// output and the printer codes; false when it could not be opened (told on the
// error line).
bool OpenReportOutput();
// Sends the closing codes and delivers: the quick look is shown through the
// pager, then " Okay " (the Print menu then draws its screen again) unless more
// copies are to come, whose caller then asks. False when some output did not
// reach the destination (told on the error line).
bool CloseReportOutput(bool moreToCome = false);

// The output written and not yet handed to the destination. Writers append to
// it (a cell straight into it); a line end hands it over once it is large.
extern std::string reportBytes;
constexpr size_t kReportHandOverSize = 8192;
// Hands every byte written so far to the destination.
void HandOverReportBytes();

inline void WriteReportText(std::string_view text) { reportBytes += text; }
inline void WriteReportBlanks(int n) { reportBytes.append(n > 0 ? n : 0, ' '); }
inline void WriteReportLine(std::string_view text = {}) {
  reportBytes += text;
  reportBytes += "\r\n";
  if (reportBytes.size() >= kReportHandOverSize) HandOverReportBytes();
}

void ResetReportOutputState();
