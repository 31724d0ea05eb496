#include "launcher/launcher_loop.h"

#include "launcher/files.h"
#include "launcher/programs.h"
#include "launcher/report_options.h"
#include "launcher/screen.h"

namespace darvrun {
namespace {

constexpr char kMainProgram[] = "darv";
constexpr char kReportFile[] = "report.lis";
constexpr char kQuickLookFile[] = "fastlook.$$$";

// Run under the spelling it has on disk (c.bat is C.BAT), as the name was found.
void RunBatchFile() {
  std::optional<std::string> path = BatchFilePath();
  if (!path) return;
  if (std::optional<std::string> found = FindFile(*path)) RunProgram(*found, {});
}

}  // namespace

std::optional<std::string> BatchFilePath() {
  std::string path = GetEnvironmentValue("VEL") + "/C.BAT";
  if (path.size() > kTextLimit) return std::nullopt;
  return path;
}

int RunLauncher() {
  for (;;) {
    DeleteFiles(kReportFile);
    WriteScreenText("Loading D.A.R.V. -- please wait !\n\r");
    RunResult mainProgram = RunProgram(kMainProgram, {});
    RunBatchFile();
    DeleteFiles(kQuickLookFile);
    if (FileExists(kReportFile)) {
      if (ShowReportOptions() == BoxChoice::RunAgain) continue;
    } else if (FindOtherThanFile(kReportFile)) {
      // A report name taken by a FIFO or a folder is told below the last screen.
      ClearRowsFrom(6);
      TellIfNotAFile(kReportFile);
      return 0;
    } else if (!mainProgram.started) {
      // The interpreter's "not found" stays where it is, above the shell's prompt.
      return 0;
    }
    ClearRowsFrom(6);
    return 0;
  }
}

}  // namespace darvrun
