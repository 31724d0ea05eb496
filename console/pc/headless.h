// The headless machine for tests: a script of keystrokes and mouse states goes
// in, the grid can be read back. A wait on a used-up script throws ScriptEnded,
// so a scenario never hangs.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>

#include "console/pc/pc.h"

namespace pc {

struct ScriptEnded : RunEnded, std::runtime_error {
  ScriptEnded() : std::runtime_error("key script used up") {}
};

// BIOS keystrokes of the keys tests type most.
namespace bios {
constexpr KeyStroke kEnter{13, 28};
constexpr KeyStroke kEscape{27, 1};
constexpr KeyStroke kBackspace{8, 14};
constexpr KeyStroke kUp{0, 72};
constexpr KeyStroke kDown{0, 80};
constexpr KeyStroke kLeft{0, 75};
constexpr KeyStroke kRight{0, 77};
constexpr KeyStroke kPgUp{0, 73};
constexpr KeyStroke kPgDn{0, 81};
constexpr KeyStroke kHome{0, 71};
constexpr KeyStroke kEnd{0, 79};
constexpr KeyStroke kIns{0, 82};
constexpr KeyStroke kDel{0, 83};
constexpr KeyStroke kF1{0, 59};
constexpr KeyStroke kF5{0, 63};
}  // namespace bios

class HeadlessMachine : public Machine {
 public:
  // Each byte of the text becomes one keystroke ("\r" is Enter).
  void Type(const std::string& text);
  void Press(KeyStroke key);
  // A mouse state to take effect at this point of the script.
  void MoveMouse(MouseState state);

  void Flush() override { ++flushes; }
  std::optional<KeyStroke> PollKey() override;
  void WaitForInput() override;
  MouseState Mouse() override { return mouse; }
  bool HasMouse() override { return hasMouse; }
  bool Monochrome() override { return monochrome; }
  void Beep() override { ++beeps; }
  void SuspendForChild() override { ++children; }
  void ResumeAfterChild() override {}

  bool pendingInput() const { return !script.empty(); }

  bool monochrome = false;
  bool hasMouse = false;
  int beeps = 0;
  int flushes = 0;
  int children = 0;
  MouseState mouse;

 private:
  struct Step {
    bool isMouse = false;
    KeyStroke key;
    MouseState mouse;
  };
  bool ApplyMouseStep();
  std::deque<Step> script;
};

// Installs a fresh headless machine and returns it (owned by the machine slot).
HeadlessMachine& InstallHeadless();

// Row (1-based) of the grid as its 80 CP437 bytes.
std::string RowText(int row);
// Row text from a 1-based column, `length` bytes.
std::string TextAt(int row, int column, int length);
// Attribute of the cell at a 1-based row and column.
uint8_t AttributeAt(int row, int column);

}  // namespace pc
