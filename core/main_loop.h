// Start-up, the main menu loop, About, Quit and the serious-error screen.
#pragma once

#include <string>

// Thrown by QuitProgram to end the program: main() catches it, puts the
// terminal back and returns the status. Tests catch it to see the program end.
struct ProgramEnded {
  int status = 0;
};

// The program entry: start-up sequence, main loop, quit sequence. Ends by ProgramEnded.
[[noreturn]] void StartUp();
// The main menu loop until Q (returns; StartUp then runs QuitProgram).
void MainLoop();
void ShowAbout();
[[noreturn]] void QuitProgram();
// Shows the serious-error screen for an unexpected failure, then quits.
[[noreturn]] void SeriousErrorScreen(int errorCode, int location);
