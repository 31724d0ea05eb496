// The crash guard of a program: an exception that escapes the guarded body, or
// a crash signal inside it, goes to the program's serious-error screen instead
// of ending the program with the terminal left raw. Shared by darv and darvsplt;
// each passes its own error screen.
#pragma once

// Error codes of an exception that escaped the body. A crash signal passes its
// own number (4 SIGILL, 6 SIGABRT, 7 SIGBUS, 8 SIGFPE, 11 SIGSEGV).
constexpr int kErrorSubscript = 9;   // std::out_of_range: a table index out of bounds
constexpr int kErrorInternal = 51;   // any other exception

// Installs the handlers of the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) once; this is the one place that handles them. A crash outside a
// guarded run puts the terminal back and ends the program at once with the
// status of a program killed by the signal.
void InstallCrashHandlers();

// Runs the body. An exception that escapes it, or a crash signal inside it
// (which jumps back here past the frames of the body), calls errorScreen with
// its error code; errorScreen shows the program's serious-error screen and does
// not return normally (should it return, so does RunGuarded). errorScreen runs
// unguarded: a crash there ends the program at once. The ends of a run
// (pc::RunEnded: a test scenario's, the program's) pass through untouched.
// Guarded runs do not nest.
void RunGuarded(void (*body)(), void (*errorScreen)(int errorCode));
