#include "console/pc/headless.h"

namespace pc {

void HeadlessMachine::Type(const std::string& text) {
  for (unsigned char c : text) {
    KeyStroke key{c, 0};
    if (c == 13) key = bios::kEnter;
    if (c == 27) key = bios::kEscape;
    if (c == 8) key = bios::kBackspace;
    Press(key);
  }
}

void HeadlessMachine::Press(KeyStroke key) { script.push_back(Step{false, key, {}}); }

void HeadlessMachine::MoveMouse(MouseState state) { script.push_back(Step{true, {}, state}); }

// A mouse step at the head of the script takes effect when input is next looked
// at, one step per look, so a press followed by a release is seen as both.
bool HeadlessMachine::ApplyMouseStep() {
  if (script.empty() || !script.front().isMouse) return false;
  mouse = script.front().mouse;
  script.pop_front();
  return true;
}

std::optional<KeyStroke> HeadlessMachine::PollKey() {
  if (ApplyMouseStep()) return std::nullopt;
  if (script.empty()) {
    Flush();
    return std::nullopt;
  }
  KeyStroke key = script.front().key;
  script.pop_front();
  return key;
}

void HeadlessMachine::WaitForInput() {
  Flush();
  if (script.empty()) throw ScriptEnded();
  // A mouse step is itself the change being waited for.
  ApplyMouseStep();
}

HeadlessMachine& InstallHeadless() {
  auto headless = std::make_unique<HeadlessMachine>();
  HeadlessMachine& ref = *headless;
  SetMachine(std::move(headless));
  return ref;
}

std::string RowText(int row) { return TextAt(row, 1, kColumns); }

std::string TextAt(int row, int column, int length) {
  std::string text;
  for (int c = column - 1; c < column - 1 + length && c < kColumns; ++c)
    text += static_cast<char>(video.cells[row - 1][c].character);
  return text;
}

uint8_t AttributeAt(int row, int column) { return video.cells[row - 1][column - 1].attribute; }

}  // namespace pc
