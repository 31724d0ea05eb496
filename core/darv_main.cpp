// darv, the record manager: the terminal becomes the PC's screen and keyboard,
// and the program runs until its quit sequence ends it.
#include <cstdio>
#include <string>

#include "console/pc/terminal.h"
#include "core/database_file.h"
#include "core/main_loop.h"
#include "core/state.h"

namespace {

// SIGTERM or SIGHUP (nobody there to ask): changes not saved go to a recovery
// file beside the database, and one line, after the terminal is back, says where.
void SaveWorkOnTermination() {
  if (dataChanged != 1 || currentFileName.empty()) return;
  std::string name = WriteRecoveryFile();
  if (name.empty())
    std::fputs("darv: the unsaved changes could not be written to a recovery file\n", stderr);
  else
    std::fprintf(stderr, "darv: the unsaved changes were written to %s (copy it to a .DAR name to load it)\n",
                 name.c_str());
}

}  // namespace

int main() {
  if (!pc::StartTerminal("darv")) {
    std::fputs("darv needs a terminal: start it from a terminal window, not a pipe or a file.\n",
               stderr);
    return 1;
  }
  pc::SetTerminationHook(SaveWorkOnTermination);
  int status = 0;
  try {
    status = StartUp();
  } catch (const ProgramEnded& end) {
    status = end.status;
  }
  pc::StopTerminal();
  return status;
}
