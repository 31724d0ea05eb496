// The stand-in for the PC under the console library: text-mode video memory,
// the BIOS keyboard, the mouse driver and the speaker. Everything above this
// layer writes into `video` and asks `machine()` for keys; nothing above it
// sees a terminal. Two machines exist: the terminal (console/pc/terminal.h)
// and the headless one for tests (console/pc/headless.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace pc {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// One character cell: a code page 437 byte and an attribute byte
// (low four bits foreground, three bits background, top bit blink).
struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// Text-mode video memory. Rows and columns here count from 0; the console
// library above counts from 1.
struct VideoMemory {
  Cell cells[kRows][kColumns];
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = true;
  uint8_t palette[16] = {};  // 6-bit EGA colour value shown for each attribute colour 0..15
};

extern VideoMemory video;

// The EGA palette of the standard text mode: 0,1,2,3,4,5,20,7,56..63.
extern const uint8_t kStandardPalette[16];

// Blank grid in attribute 7, cursor at the top left and visible, standard palette.
void ResetVideo();

// A keystroke as the BIOS keyboard service hands it over: character code and
// scan code. Extended keys (arrows, F keys, Alt and Ctrl arrows) have
// character 0 and their PC scan code (Up = 0,72; F1 = 0,59; Ctrl+Left = 0,115).
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const KeyStroke&) const = default;
};

// The mouse as the driver reports it: buttons held down and the pointer's
// character cell (0-based).
struct MouseState {
  bool leftDown = false;
  bool rightDown = false;
  int column = 0;
  int row = 0;
  bool operator==(const MouseState&) const = default;
};

class Machine {
 public:
  virtual ~Machine() = default;
  // Shows the grid (only what changed since the last flush).
  virtual void Flush() = 0;
  // The next keystroke if one is waiting; never waits. Flushes when none is waiting,
  // so progress written before the poll becomes visible.
  virtual std::optional<KeyStroke> PollKey() = 0;
  // Flushes, then blocks until a keystroke is waiting or the mouse state changed.
  // The headless machine throws ScriptEnded when its script is used up.
  virtual void WaitForInput() = 0;
  virtual MouseState Mouse() = 0;
  virtual bool HasMouse() = 0;
  // True when the screen can show only normal, reverse and blink (NO_COLOR, a
  // terminal without colours): the console then reports a monochrome mode.
  virtual bool Monochrome() = 0;
  virtual void Beep() = 0;
  // Hands the terminal to an outside program in its normal mode, and takes it back
  // afterwards (the next flush repaints everything).
  virtual void SuspendForChild() = 0;
  virtual void ResumeAfterChild() = 0;
};

// The base of the ends of a run that every guard lets pass untouched: the end
// of a test scenario (the headless machine's script used up) and the end of the
// program (its quit sequence done).
struct RunEnded {
  virtual ~RunEnded() = default;
};

// The machine in use. Until one is installed it is a headless machine with an
// empty script.
Machine& machine();
void SetMachine(std::unique_ptr<Machine> newMachine);

}  // namespace pc
