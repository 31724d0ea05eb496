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

// Error codes of the serious-error screen. A crash signal shows its own number
// (4 SIGILL, 6 SIGABRT, 7 SIGBUS, 8 SIGFPE, 11 SIGSEGV); an exception shows one of these.
constexpr int kErrorSubscript = 9;   // std::out_of_range: a table index out of bounds
constexpr int kErrorInternal = 51;   // any other exception

// Installs the crash-signal handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) once.
void InstallCrashHandlers();
// Runs the body with the serious-error screen as the handler of an exception that
// escapes it and of a crash signal inside it (which then jumps back here). The
// scenario ends of tests (pc::ScriptEnded) and ProgramEnded pass through.
void RunGuarded(void (*body)());
