#include "report/report_output.h"

#include "console/console.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/parameter_file.h"

bool outputOpened = false;
std::string reportBytes;

namespace {

constexpr int kReportFile = 2;
constexpr char kEscape = '\x1b';
constexpr char kFormFeed = '\f';

bool outputFailed = false;  // a write to the report destination failed (told at the close)
SavedScreen screenBeforeLook;  // what the quick look cleared, to show again after the pager

int Where() { return PrintParameter(param::kWhere); }

const char* OutputFileName() { return Where() == 1 ? kQuickLookFileName : kReportFileName; }

bool OpenDestination() {
  outputFailed = false;
  reportBytes.clear();
  if (Where() == 2) {
    std::string failure = OpenPrinter();
    if (!failure.empty()) ShowError(failure);
    return failure.empty();
  }
  if (Where() == 1) {
    screenBeforeLook = SaveScreen();
    ClearScreen();
  }
  bool opened = OpenFile(OutputFileName(), kReportFile, Where() == 1 ? "O" : "A") != 0;
  if (!opened) ShowError(FileFailureText(OutputFileName(), " cannot be opened"));
  return opened;
}

// Hands over the rest and closes; true when every byte reached the destination.
bool CloseDestination() {
  HandOverReportBytes();
  if (Where() == 2) {
    std::string failure = ClosePrinter();
    if (!failure.empty()) ShowError(failure);
    return failure.empty();
  }
  CloseFile(kReportFile);
  bool ok = !outputFailed && ioOk != 0;
  if (!ok) ShowError(FileFailureText(OutputFileName(), " could not be written"));
  return ok;
}

// The pager gets the name the file has on disk (an old fastlook.$$$ was
// written over under its own spelling); afterwards the screen is as it was.
void ShowQuickLook(bool moreToCome) {
  std::string written = FindFileName(kQuickLookFileName);
  int status = RunProgram(PagerCommand(written.empty() ? kQuickLookFileName : written));
  RestoreScreen(screenBeforeLook);
  if (status < 0) ShowError("The pager could not be started");
  if (!moreToCome) ShowMenu(kOkayMenu);
}

}  // namespace

void HandOverReportBytes() {
  if (reportBytes.empty()) return;
  if (Where() == 2) {
    PrintToPrinter(reportBytes);
  } else if (!outputFailed) {
    // The quick look is for the screen, REPORT.LIS for the printer's code page
    // (handed over as it is, not copied first).
    if (Where() == 1)
      WriteTo(kReportFile, TextForTerminal(reportBytes));
    else
      WriteTo(kReportFile, reportBytes);
    outputFailed = ioOk == 0;
  }
  reportBytes.clear();
}

bool OpenReportOutput() {
  if (!OpenDestination()) return false;
  if (outputOpened)
    WriteReportLine(std::string(1, kFormFeed));
  else
    outputOpened = true;
  if (PrintParameter(param::kForm) == 1) WriteReportText(std::string(1, kEscape) + "&l1O" + kEscape + "(s0p12H");
  switch (PrintParameter(param::kPitch)) {
    case 10: WriteReportLine(std::string(1, kEscape) + "(s0p10H"); break;
    case 12: WriteReportLine(std::string(1, kEscape) + "(s0p12H"); break;
    case 16: WriteReportLine(std::string(1, kEscape) + "(s0p16.66H"); break;
    default: break;
  }
  return true;
}

bool CloseReportOutput(bool moreToCome) {
  if (PrintParameter(param::kForm) == 1 && Where() != 1) WriteReportLine(std::string(1, kEscape) + "&l0O");
  int pitch = PrintParameter(param::kPitch);
  if (pitch == 10 || pitch == 12 || pitch == 16) WriteReportText(std::string(1, kEscape) + "(s0p10H");
  if (Where() == 1)
    for (int k = 0; k < 24; ++k) WriteReportLine();
  bool delivered = CloseDestination();
  if (Where() == 1 && delivered) ShowQuickLook(moreToCome);
  return delivered;
}

void ResetReportOutputState() {
  outputOpened = false;
  outputFailed = false;
  reportBytes.clear();
}
