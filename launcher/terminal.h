// The launcher's terminal: screen output as UTF-8, raw key input, and the mode the
// terminal had put back on every way out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/keyboard.h"
#include "launcher/screen.h"

namespace darvrun {

// Puts the terminal, when standard input is one, into raw mode (no echo, Ctrl+C
// read as a key, no output processing) and installs the handlers that put it
// back on a signal and at exit.
void StartTerminal();
// Back to the mode found at start; output is flushed first, and the cursor
// goes to a fresh line below what the launcher drew.
void RestoreTerminal();
// The last words of the launcher: the cursor to a fresh line below what it
// drew, then the note on it (nothing when empty). Only the first call acts.
void LeaveScreen(const char* note);
// What a window of columns x rows, too small for the PC screen, shows: the
// needed size first, then who needs it and the window's size, in lines short
// of the window's last column.
std::vector<std::string> TooSmallNotice(int columns, int rows);
// A started program gets the terminal in its normal mode; afterwards the launcher
// takes it back and no longer knows where the cursor is.
void HandTerminalToChild();
// A printer command may write to the terminal (its lines shown as in normal
// mode) while the keyboard stays the launcher's.
void ShareTerminalOutput();
void TakeTerminalBack();
// The program now running (0: none), to which SIGTERM and SIGHUP are passed on,
// to its process group when it has one of its own.
void SetRunningChild(pid_t pid, bool ownGroup);
// After a program: a SIGTERM or SIGHUP that came while it ran ends the launcher
// now, the terminal put back.
void EndIfSignalled();
// Sends what the screen writer has buffered.
void FlushTerminal();

// The top-left 80 x 25 of the terminal as the PC screen (80 x 24 on a terminal
// of 24 rows). A taller terminal gets a scroll region of 25 rows while the
// launcher positions text on it. A smaller one gets a notice instead, and when it
// is made large enough, or after any resize, the screen is drawn again.
class TerminalScreen : public Screen {
 public:
  void WriteByte(uint8_t byte) override;
  void MoveCursor(int row, int column) override;
  void ClearScreen() override;
  int Rows() const override;
};

// Keys from standard input through the key decoder.
class TerminalKeyboard : public Keyboard {
 public:
  WaitEnd WaitFor(int fd, short events, std::optional<KeyClock::time_point> deadline) override;

 protected:
  int NextKey() override;
};

}  // namespace darvrun
