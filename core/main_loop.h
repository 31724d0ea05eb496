// Start-up, the main menu loop, About, Quit and the serious-error screen.
#pragma once

#include <string>

#include "console/pc/pc.h"

// Thrown when the serious-error screen itself fails: the program ends at once
// with status 1. main() catches it, puts the terminal back and returns the status.
struct ProgramEnded : pc::RunEnded {
  explicit ProgramEnded(int endStatus = 0) : status(endStatus) {}
  int status;
};

// The program entry: start-up sequence, main loop, quit sequence. Returns the
// program's exit status once the quit sequence is done.
int StartUp();
// The main menu loop until Q (returns; StartUp then runs QuitProgram).
void MainLoop();
void ShowAbout();
// The quit sequence: the question about unsaved changes, the closing screen, the
// console put back. Returns; the program ends when StartUp returns.
void QuitProgram();
// Shows the serious-error screen for an unexpected failure, then quits. The
// error codes are the crash guard's (console/crash_guard.h).
void SeriousErrorScreen(int errorCode, int location);
// The serious-error screen at the main menu place of the command running now:
// the error screen darv hands to RunGuarded. A memory fault (SIGSEGV, SIGBUS)
// ends the program as SIGTERM does instead, with no offer to save.
void ShowSeriousError(int errorCode);
// The way out of SIGTERM, SIGHUP and a memory fault, with nobody there to ask:
// a record entry under way ends as an empty entry ends it, unsaved changes go
// to a recovery file beside the database (one line on standard error, after the
// terminal is back, says where), and a printer command still running is stopped.
// StartUp makes it the termination hook.
void SaveWorkOnTermination();
