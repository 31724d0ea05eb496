// The real terminal as the PC's screen and keyboard: raw mode, the presenter that
// shows the video grid, the key decoder, xterm mouse reporting, and the restore of
// the terminal on every way out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Puts the terminal in raw mode, installs the terminal machine as pc::machine(),
// and arranges that the terminal is restored on exit, SIGTERM and SIGHUP.
// Returns false (and changes nothing) when stdin or stdout is not a terminal.
// The program's name is the one its too-small notice gives.
bool StartTerminal(std::string_view programName);

// The words of the text in lines of at most `width` characters (a longer word
// is cut), no more than `rows` of them.
std::vector<std::string> WrapToWidth(std::string_view text, int width, int rows);
// What a window of columns x rows, too small for the grid, shows instead: the
// needed size first, then who needs it and the window's own size, wrapped to
// the window short of its last column.
std::vector<std::string> TooSmallNotice(std::string_view program, int columns, int rows);

// The outside program that has the terminal now (0: none): SIGTERM and SIGHUP
// are passed on to it before the program ends.
void SetRunningChild(int pid);

// Shows the last grid, then puts back termios, cursor, colours and mouse
// reporting. Safe to call more than once.
void StopTerminal();

// The restore of StopTerminal using only async-signal-safe calls, for the
// handlers of crash signals.
void EmergencyRestore();

// Work to do when SIGTERM or SIGHUP (or a hang-up of the terminal) ends the
// program: it runs outside the signal handler, at the next look for input,
// where the program's data is whole, after the terminal is put back; it must
// not wait for a key. Then the signal ends the program as it would have.
// Further SIGTERMs and SIGHUPs while the first waits change nothing: work under
// way (a Save) is finished, and the hook always runs before the end.
void SetTerminationHook(void (*hook)());

// True once SIGTERM or SIGHUP has asked the program to end and the end waits
// for the next look for input. Waits that do not look for input (an outside
// program, a printer command) watch it and stop, so the end is never held.
bool TerminationPending();

// The end SIGTERM takes, now, for another signal: the terminal back, the
// termination hook, then the signal's own end. For the crash guard's memory
// faults, after which nothing may be saved over a file from memory.
[[noreturn]] void EndAsTerminated(int signalNumber);

}  // namespace pc
