// The headless machine of the darv and darvsplt drivers, watching at every key
// looked for: the temporary files there, and the screen, so that what a wait
// showed can still be read after the run has cleared it.
#pragma once

#include <memory>
#include <string>

#include "console/pc/headless.h"
#include "faults/fault_plan.h"

namespace faults {

class WatchingMachine : public pc::HeadlessMachine {
 public:
  std::optional<pc::KeyStroke> PollKey() override {
    NoteHiddenFiles();
    std::optional<pc::KeyStroke> key = HeadlessMachine::PollKey();
    if (key) NoteScreen();
    return key;
  }
  // The text was on the screen at a key taken, or is there now.
  bool Showed(const std::string& text) {
    NoteScreen();
    return seen.find(text) != std::string::npos;
  }
  std::string seen;

 private:
  void NoteScreen() {
    for (int row = 1; row <= pc::kRows; ++row) seen += pc::RowText(row) + "\n";
  }
};

// A watching machine in place of the one there; the caller resets the rest.
inline WatchingMachine& InstallWatchingMachine() {
  auto owned = std::make_unique<WatchingMachine>();
  WatchingMachine& machine = *owned;
  pc::SetMachine(std::move(owned));
  return machine;
}

}  // namespace faults
