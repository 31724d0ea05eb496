// darvsplt, the split utility: the terminal becomes the PC's screen and
// keyboard for one run of the split.
#include <cstdio>

#include "console/crash_guard.h"
#include "console/pc/terminal.h"
#include "split/split.h"
#include "split/split_state.h"

int main() {
  if (!pc::StartTerminal("darvsplt")) {
    std::fputs("darvsplt needs a terminal: start it from a terminal window, not a pipe or a file.\n",
               stderr);
    return 1;
  }
  InstallCrashHandlers();
  RunGuarded(RunSplit, SplitErrorScreen);
  pc::StopTerminal();
  return splitStatus;
}
