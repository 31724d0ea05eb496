// The keys and the mouse: the key table from BIOS keystrokes to the program's
// key codes, the key reads with and without waiting, and the mouse driver call.
#include <deque>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/pc/pc.h"

int mouseState = -31999;

namespace {

// Keys that arrived while a mouse button was held (MouseCall waits for its
// release); they are handed out before the machine is asked again.
std::deque<pc::KeyStroke> heldKeys;

std::optional<pc::KeyStroke> PollKeyStroke() {
  if (!heldKeys.empty()) {
    pc::KeyStroke key = heldKeys.front();
    heldKeys.pop_front();
    return key;
  }
  return pc::machine().PollKey();
}

// Waits until the button the test names is released; keys typed meanwhile are kept.
template <typename Held>
void WaitForRelease(Held held) {
  while (held(pc::machine().Mouse())) {
    if (auto key = pc::machine().PollKey())
      heldKeys.push_back(*key);
    else if (held(pc::machine().Mouse()))  // the poll may have seen the release
      pc::machine().WaitForInput();
  }
}

}  // namespace

// --- Keys ----------------------------------------------------------------------

char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string KeyCodeOf(pc::KeyStroke stroke) {
  // 0xE0 with a scan code is the second set of cursor keys of the enhanced keyboard.
  bool extended = stroke.character == 0 || (stroke.character == 0xE0 && stroke.scan != 0);
  if (extended) {
    char code = 0;
    switch (stroke.scan) {
      case 72: code = key::kUp; break;
      case 80: code = key::kDown; break;
      case 75: code = key::kLeft; break;
      case 77: code = key::kRight; break;
      case 73: code = key::kPgUp; break;
      case 81: code = key::kPgDn; break;
      case 71: code = key::kHome; break;
      case 79: code = key::kEnd; break;
      case 82: code = key::kIns; break;
      case 83: code = key::kDel; break;
      case 63: code = key::kF5; break;
      case 59: code = key::kF1; break;
      case 60: code = key::kF2; break;
      case 61: code = key::kF3; break;
      case 62: code = key::kF4; break;
      case 114: code = key::kCtrlPrtSc; break;
      case 152: code = key::kAltUp; break;
      case 160: code = key::kAltDown; break;
      case 155: code = key::kAltLeft; break;
      case 157: code = key::kAltRight; break;
      case 141: code = key::kCtrlUp; break;
      case 145: code = key::kCtrlDown; break;
      case 115: code = key::kCtrlLeft; break;
      case 116: code = key::kCtrlRight; break;
      default: return "";
    }
    return std::string(1, code);
  }
  unsigned char c = stroke.character;
  // Of the control codes only Ctrl+C, Backspace, Enter and Escape pass.
  if (c < 32 && c != 3 && c != 8 && c != 13 && c != 27) return "";
  return std::string(1, static_cast<char>(c));
}

std::string ReadKey() {
  auto stroke = PollKeyStroke();
  if (!stroke) return "";
  return KeyCodeOf(*stroke);
}

std::string NextKey() {
  for (;;) {
    if (auto stroke = PollKeyStroke()) {
      std::string code = KeyCodeOf(*stroke);
      if (!code.empty()) return code;
      continue;  // a key that gives nothing: look at the next one at once
    }
    pc::machine().WaitForInput();
  }
}

std::string WaitKey() {
  for (;;) {
    auto stroke = PollKeyStroke();
    if (stroke) {
      std::string code = KeyCodeOf(*stroke);
      if (!code.empty()) {
        code[0] = UpperCaseLetter(code[0]);
        return code;
      }
    }
    int m2 = 0, m3 = 0, m4 = 0;
    int buttons = MouseCall(3, m2, m3, m4);
    if (buttons == -1) return std::string(1, key::kEnter);
    if (buttons == -2) return std::string(1, key::kRightButton);
    if (!stroke) pc::machine().WaitForInput();
  }
}

// --- Mouse ---------------------------------------------------------------------

int MouseCall(int function, int& m2, int& m3, int& m4) {
  pc::Machine& m = pc::machine();
  if (function == 0) {
    if (mouseState == -31999) return 0;
    // Reset: the driver answers -1 and the number of buttons when it is there.
    if (!m.HasMouse()) return 0;
    m2 = 2;
    mouseState = -1;
    return -1;
  }
  if (function < 1 || function > 4) {
    m.Beep();
    m.Beep();
    return 0;
  }
  if (mouseState != -1) return 0;
  switch (function) {
    case 1:  // show and hide the pointer: the presenter draws none of its own
    case 2:
      return function;
    case 3: {
      pc::MouseState state = m.Mouse();
      m2 = (state.leftDown ? 1 : 0) | (state.rightDown ? 2 : 0);
      m3 = state.column * 8;
      m4 = state.row * 8;
      if (state.leftDown) {
        WaitForRelease([](const pc::MouseState& s) { return s.leftDown; });
        return -1;
      }
      if (state.rightDown) {
        WaitForRelease([](const pc::MouseState& s) { return s.rightDown; });
        return -2;
      }
      return (m3 + 4) / 8;
    }
    default:  // 4, set the pointer: a terminal pointer cannot be moved
      return function;
  }
}

void WaitForEnter() {
  while (NextKey() != std::string(1, key::kEnter)) {
  }
}

void ResetKeyState() {
  mouseState = -31999;
  heldKeys.clear();
}
