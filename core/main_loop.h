// Start-up, the main menu loop, About, Quit and the serious-error screen.
#pragma once

#include <string>

[[noreturn]] void StartUp();
// The main menu loop until Q (returns; StartUp then runs QuitProgram).
void MainLoop();
void ShowAbout();
[[noreturn]] void QuitProgram();
// Shows the serious-error screen for an unexpected failure, then quits.
[[noreturn]] void SeriousErrorScreen(int errorCode, int location);
