// Start-up, the main menu loop, About, Quit and the serious-error screen.
#pragma once

#include <string>

#include "console/pc/pc.h"

// Thrown by QuitProgram to end the program: main() catches it, puts the
// terminal back and returns the status. Tests catch it to see the program end.
struct ProgramEnded : pc::RunEnded {
  explicit ProgramEnded(int endStatus = 0) : status(endStatus) {}
  int status;
};

// The program entry: start-up sequence, main loop, quit sequence. Ends by ProgramEnded.
[[noreturn]] void StartUp();
// The main menu loop until Q (returns; StartUp then runs QuitProgram).
void MainLoop();
void ShowAbout();
[[noreturn]] void QuitProgram();
// Shows the serious-error screen for an unexpected failure, then quits. The
// error codes are the crash guard's (console/crash_guard.h).
[[noreturn]] void SeriousErrorScreen(int errorCode, int location);
// The serious-error screen at the main menu place of the command running now:
// the error screen darv hands to RunGuarded.
[[noreturn]] void ShowSeriousError(int errorCode);
