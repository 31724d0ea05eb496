// darvsplt, the split utility: the terminal becomes the PC's screen and
// keyboard for one run of the split.
#include <cstdio>

#include "console/command_line.h"
#include "console/crash_guard.h"
#include "console/pc/terminal.h"
#include "split/split.h"
#include "split/split_state.h"

namespace {

constexpr ProgramHelp kHelp{"darvsplt", R"(
Splits a database file of DARV in two: it asks for the file, a field, a
comparison and a value, and writes the records that match to one new .DAR file
and the others to a second. The files are read and written in FOLDER (or in
the folder it is started in); the source is left as it is.

  --help     show this help and end
  --version  show the version number and end

Environment: VEL (the folder of VEL.CFG), NO_COLOR, COLORTERM, ESCDELAY.
See darvsplt(1) and darv(5).
)"};

}  // namespace

int main(int argc, char** argv) {
  // A negative status means carry on; 0 or more is the exit status, returned before the terminal
  // is started.
  if (int status = TakeCommandLine(argc, argv, kHelp); status >= 0) return status;
  if (!pc::StartTerminal("darvsplt")) {
    std::fputs("darvsplt needs a terminal: start it from a terminal window, not a pipe or a file.\n",
               stderr);
    return 1;
  }
  InstallCrashHandlers();
  // SplitErrorScreen calls EndSplit itself, because a failed RunSplit never reaches its own
  // closing call.
  RunGuarded(RunSplit, SplitErrorScreen);
  // Notices and the error screen wait for Enter, so they can be read before the terminal stops.
  pc::StopTerminal();
  // A refused source, a failed write or the error screen sets this to 1; quitting at a prompt does
  // not.
  return splitStatus;
}
