// Every file darv writes whole, and the report it appends to, with each of the
// writer's calls made to fail in turn (ENOSPC and EIO) by the preload library:
// the old file stays byte for byte, the user is told, no temporary file is
// left and the data is still unsaved.
#include <unistd.h>

#include <string>

#include "core/database_file.h"
#include "core/file_menu.h"
#include "core/main_loop.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "faults/watching_machine.h"
#include "report/labels.h"
#include "report/parameter_file.h"
#include "report/report_output.h"
#include "report/summary_file.h"
#include "screen_test_support.h"
#include "tests/report/report_fixture.h"

namespace {

const std::string kOldDatabase = "1\r\n1\r\n\"OLD\"\r\n\"kept\"\r\n";

faults::WatchingMachine* machine = nullptr;

// A fresh directory and program state: the stock file in memory, the old files on disk.
void Fresh(const faults::Files& oldFiles, const Settings& settings = {}) {
  machine = &faults::InstallWatchingMachine();
  pc::ResetVideo();
  ResetProgramState();
  EnterScratchDirectory();
  MakeStockFile();
  SetUpReport(settings);
  for (const auto& [name, bytes] : oldFiles) WriteFileBytes(name, bytes);
}

// Runs a darv command with the keys; true when it returned without beeping
// (every failure is told through the error line, which beeps).
bool RunsClean(const std::string& keys, const std::function<void()>& command) {
  machine->Type(keys);
  int beeps = machine->beeps;
  bool returned = RunUntilScriptEnds(command);
  return returned && machine->beeps == beeps;
}

// A report of one line through the report output (to the file or the pager,
// as the Where setting says); true when it ran clean and was delivered.
bool DeliversReport(const std::string& line) {
  bool delivered = false;
  bool clean = RunsClean("\r\r\r", [&] {
    if (!OpenReportOutput()) return;
    WriteReportLine(line);
    delivered = CloseReportOutput();
  });
  return clean && delivered;
}

// What the error line says of a file that could not be written.
std::function<bool()> ToldOf(const std::string& file) {
  return [file] { return machine->Showed(file + " could not be written"); };
}

// What the way out says on standard error (through a pipe: a capture to a
// file would open one, and the library would count it).
std::string recoveryMessage;
void SaveWorkOnTerminationNoted() {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  int saved = ::dup(2);
  ::dup2(pipeEnds[1], 2);
  SaveWorkOnTermination();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(pipeEnds[1]);
  char text[512];
  ssize_t got = ::read(pipeEnds[0], text, sizeof text);
  ::close(pipeEnds[0]);
  recoveryMessage.assign(text, got > 0 ? static_cast<size_t>(got) : 0);
}

TEST(DarvWriters, EveryFailureKeepsTheOldFileAndIsTold) {
  const faults::Writer writers[] = {
      {.name = "Save",
       .files = {"STOCK.DAR"},
       .prepare =
           [] {
             Fresh({{"STOCK.DAR", kOldDatabase}});
             SeeDatabaseFile("STOCK.DAR");
             dataChanged = 1;
           },
       // Enter keeps the name; after a failure Enter for the trap and Resume.
       .run = [] { return RunsClean("\r\r\r\r", SaveCommand) && dataChanged == 0; },
       .told = ToldOf("STOCK.DAR"),
       .stillUnsaved = [] { return dataChanged == 1; }},
      // An earlier recovery file is kept: the next free name is taken. The
      // recovery never marks the data saved, so there is no mark to look at.
      {.name = "Recovery file",
       .files = {"STOCK.DAR", "STOCK.SAV", "STOCK.SV1"},
       .prepare =
           [] {
             Fresh({{"STOCK.DAR", kOldDatabase}, {"STOCK.SAV", "an earlier recovery\r\n"}});
             dataChanged = 1;
           },
       .run =
           [] {
             SaveWorkOnTerminationNoted();
             return recoveryMessage.find("the unsaved changes were written to STOCK.S") != std::string::npos;
           },
       .told =
           [] {
             return recoveryMessage.find("the unsaved changes could not be written to a recovery file") !=
                    std::string::npos;
           }},
      {.name = "STOCK.PRN",
       .files = {"STOCK.PRN"},
       .prepare = [] { Fresh({{"STOCK.PRN", "old settings\r\n"}}); },
       .run =
           [] {
             bool saved = false;
             return RunsClean("\r\r\r", [&saved] { saved = SavePrintParameters(); }) && saved;
           },
       .told = ToldOf("STOCK.PRN")},
      // The layout is typed before anything is written: no temporary file may
      // be there while the keys are waited for.
      {.name = "STOCK.PLF",
       .files = {"STOCK.PLF"},
       .prepare =
           [] {
             Fresh({{"STOCK.PLF", "1\r\n2\r\n3\r\n\r\n\r\n"}});
             labelFormat = 1;
           },
       // No to the stored layout (when there is one), five lines typed; the
       // range menu then waits.
       .run =
           [] {
             bool stored = FileBytes("STOCK.PLF") != "<missing>";
             machine->Type(std::string(stored ? "N" : "") + "1\r2\r\r\r4\r\r\r");
             int beeps = machine->beeps;
             RunUntilScriptEnds(EnterLabelLayout);
             return machine->beeps == beeps &&
                    FileBytes("STOCK.PLF") == "1\r\n2\r\n\r\n\r\n4\r\n";
           },
       .told = ToldOf("STOCK.PLF")},
      {.name = "SUMMARY.DAR",
       .files = {"SUMMARY.DAR"},
       .prepare = [] { Fresh({{"SUMMARY.DAR", kOldDatabase}}, {{param::kTotals, 2}, {param::kBreakField, 2}}); },
       .run =
           [] {
             return RunsClean("\r\r\r", [] {
               const float totals[kMaxFields + 1] = {};
               OpenSummaryFile();
               WriteSummaryRecord(1, totals);
               CloseSummaryFile();
             });
           },
       .told = ToldOf("SUMMARY.DAR")},
      {.name = "REPORT.LIS (append)",
       .files = {"REPORT.LIS"},
       .prepare = [] { Fresh({{"REPORT.LIS", "an earlier report\r\n"}}, {{param::kWhere, 0}}); },
       .run = [] { return DeliversReport("one more report"); },
       .told = ToldOf("REPORT.LIS")},
      {.name = "FASTLOOK.$$$",
       .files = {"FASTLOOK.$$$"},
       .prepare = [] { Fresh({{"FASTLOOK.$$$", "an earlier look\r\n"}}, {{param::kWhere, 1}}); },
       .run =
           [] {
             ScopedVariable pager("PAGER", "true");
             // After the pager, Enter for the Okay menu; after a failure for the trap and the error.
             return DeliversReport("a quick look");
           },
       .told = ToldOf("FASTLOOK.$$$")},
  };
  for (const faults::Writer& writer : writers) EXPECT_EQ(faults::CheckEveryFailure(writer).failed, 0) << writer.name;
}

}  // namespace
