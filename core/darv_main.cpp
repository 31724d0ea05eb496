// darv, the record manager: the terminal becomes the PC's screen and keyboard,
// and the program runs until its quit sequence ends it.
#include <cstdio>

#include "console/command_line.h"
#include "console/pc/terminal.h"
#include "core/main_loop.h"

namespace {

constexpr ProgramHelp kHelp{"darv", R"(
The record manager of DARV: a file of up to 18 fields (a name ending in # is
a whole number, $ money, ! a real number, @ a time of day, any other a text),
up to 500 records to edit, view, search and sort, column reports with totals
and labels. It works on the files NAME.DAR, NAME.PRN and NAME.PLF of FOLDER
(or of the folder it is started in) and appends reports to REPORT.LIS there.
It is usually started by darvrun, which shows and prints the reports.

  --help     show this help and end
  --version  show the version number and end

Environment: VEL (the folder of VEL.CFG), NO_COLOR, COLORTERM, LPT1, COMSPEC,
PAGER, ESCDELAY. See darv(1) and darv(5).
)"};

}  // namespace

// The exit status comes from one of three places: the command line, a failed terminal start (1),
// or the session itself.
int main(int argc, char** argv) {
  // Zero or more ends the run here, before the terminal is taken over, so this path also works
  // without one; a negative value means carry on.
  if (int status = TakeCommandLine(argc, argv, kHelp); status >= 0) return status;
  if (!pc::StartTerminal("darv")) {
    std::fputs("darv needs a terminal: start it from a terminal window, not a pipe or a file.\n",
               stderr);
    return 1;
  }
  int status = 0;
  // Quitting from deep inside nested calls arrives as a thrown ProgramEnded, which unwinds the
  // stack to this point and carries the exit status.
  try {
    status = StartUp();
  } catch (const ProgramEnded& end) {
    status = end.status;
  }
  // A normal return and a ProgramEnded both pass through here, so the terminal is given back
  // before the process exits.
  pc::StopTerminal();
  return status;
}
