// Set-up for the console's own screen tests: a fresh headless machine, a blank
// grid and the console's state as before start-up. (The whole program's reset
// lives in screen_test_support.h; these tests need only this module.)
#pragma once

#include <string>

#include "console/console.h"
#include "console/pc/headless.h"
#include "screen_test_support.h"

inline pc::HeadlessMachine& StartConsoleTest() {
  pc::HeadlessMachine& headless = pc::InstallHeadless();
  pc::ResetVideo();
  ResetConsoleState();
  return headless;
}

// Row text from a column to the end of the row, trailing blanks dropped.
inline std::string TrimmedText(int row, int column = 1) {
  std::string text = pc::TextAt(row, column, 81 - column);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A click of a mouse button in the script: the press, then the release.
inline void Click(pc::HeadlessMachine& m, bool left, int column = 0, int row = 0) {
  m.MoveMouse({left, !left, column, row});
  m.MoveMouse({false, false, column, row});
}
