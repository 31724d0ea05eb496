// darv, the record manager: the terminal becomes the PC's screen and keyboard,
// and the program runs until its quit sequence ends it.
#include <cstdio>

#include "console/pc/terminal.h"
#include "core/main_loop.h"

int main() {
  if (!pc::StartTerminal()) {
    std::fputs("darv needs a terminal: start it from a terminal window, not a pipe or a file.\n",
               stderr);
    return 1;
  }
  int status = 0;
  try {
    status = StartUp();
  } catch (const ProgramEnded& end) {
    status = end.status;
  }
  pc::StopTerminal();
  return status;
}
