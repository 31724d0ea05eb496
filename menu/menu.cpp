#include "menu/menu.h"

#include <algorithm>
#include <vector>

#include "console/console.h"

std::string shownTitle;

namespace {

// Code page 437 line-drawing characters of the box.
constexpr char kTopLeft = '\xDA';
constexpr char kHorizontal = '\xC4';
constexpr char kTopRight = '\xBF';
constexpr char kVertical = '\xB3';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kTeeDown = '\xC2';
constexpr char kTeeUp = '\xC1';

constexpr int kTitleCentre = 39;  // a title starts here, less half its length
constexpr int kMessageEnd = 79;   // last column of the message line, inside the box

std::string Horizontals(int count) { return std::string(std::max(count, 0), kHorizontal); }

// The help text cut at its backslashes, one line per item; a missing line is empty.
std::vector<std::string> SplitHelp(const std::string& help, size_t items) {
  std::vector<std::string> lines;
  if (!help.empty()) {
    size_t start = 0;
    for (;;) {
      size_t end = help.find('\\', start);
      lines.push_back(help.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (lines.size() < items) lines.resize(items);
  return lines;
}

// First column of a title on row 3, kept inside the box's corners.
int TitleColumn(const std::string& title) {
  return std::max(2, kTitleCentre - static_cast<int>(title.size()) / 2);
}

// Writes the bar on row 1 with item `item` (0-based) in reverse colours.
void DrawItem(const std::string& bar, const std::string& keys, size_t item, int& newMenu) {
  // The item is the first blank followed by its key letter, up to the next blank after it.
  size_t start = bar.find(std::string(1, ' ') + keys[item]);
  Locate(1, 3);
  if (start == std::string::npos) {
    PrintText(bar);
  } else {
    size_t end = bar.find(' ', start + 2);
    size_t length = end == std::string::npos ? std::string::npos : end - start + 1;
    PrintText(bar.substr(0, start));
    PrintReverse(bar.substr(start, length));
    if (end != std::string::npos) PrintText(bar.substr(end + 1));
  }
  if (newMenu) {
    // Erases what a longer bar left on the border.
    PrintText(Horizontals(76 - static_cast<int>(bar.size())));
    newMenu = 0;
  }
}

}  // namespace

std::string RunMenu(const std::string& bar, const std::string& keys, const std::string& help,
                    int& newMenu, int& arrowExit) {
  const size_t items = keys.size();
  const std::vector<std::string> helpLines = SplitHelp(help, items);
  size_t current = 0;
  size_t drawn = std::string::npos;
  std::string result = "~";
  std::string pressed;
  if (items == 0) {
    arrowExit = 0;
    ClearMessageLine();
    return result;
  }
  while (pressed != std::string(1, key::kEnter)) {
    if (current != drawn) {
      DrawItem(bar, keys, current, newMenu);
      drawn = current;
      if (!help.empty()) ShowHelpLine(helpLines[current]);
      Locate(24, 80);
    }
    pressed = NextKey();
    char code = pressed.empty() ? 0 : UpperCaseLetter(pressed[0]);
    pressed = std::string(1, code);

    if (code == ' ' || code == key::kRight) {
      current = (current + 1) % items;
    } else if (code == key::kLeft) {
      current = (current + items - 1) % items;
    } else if (code == key::kUp || code == key::kDown) {
      if (arrowExit && current == 0) {
        result = pressed;
        pressed = std::string(1, key::kEnter);
      }
    } else if (size_t found = keys.find(code); code != key::kEnter && found != std::string::npos) {
      current = found;
      pressed = std::string(1, key::kEnter);
      if (current != drawn) {
        // Chosen by its letter: shown at once, without its help line.
        DrawItem(bar, keys, current, newMenu);
        drawn = current;
        Locate(24, 80);
      }
    }
    if (result != std::string(1, key::kUp) && result != std::string(1, key::kDown))
      result = std::string(1, keys[current]);
  }
  arrowExit = 0;
  ClearMessageLine();
  return result;
}

void DrawMenuBox() {
  Locate(1, 1);
  PrintText(kTopLeft + Horizontals(78) + kTopRight);
  Locate(2, 1);
  PrintText(std::string(1, kVertical));
  Locate(2, 80);
  PrintText(std::string(1, kVertical));
  Locate(3, 1);
  PrintText(kBottomLeft + Horizontals(78) + kBottomRight);
}

void ClearMenuBar() {
  Locate(1, 2);
  PrintText(Horizontals(78));
}

void ClearMessageLine() {
  Locate(2, 2);
  ClearToLineEnd();
  Locate(2, 80);
  PrintText(std::string(1, kVertical));
  Locate(2, 4);
}

void ShowMessage(const std::string& text) {
  ClearMessageLine();
  PrintText(text.substr(0, kMessageEnd - 4 + 1));
}

void ShowHelpLine(const std::string& text) {
  ClearMessageLine();
  Locate(2, 10);
  PrintText(("... " + text).substr(0, kMessageEnd - 10 + 1));
}

void ShowTitle(const std::string& title) {
  if (title.size() < shownTitle.size()) {
    Locate(3, 20);
    PrintText(Horizontals(40));
    // A title wider than those 40 columns leaves its ends outside them: erase them too.
    int oldStart = TitleColumn(shownTitle);
    int oldEnd = std::min(79, oldStart + static_cast<int>(shownTitle.size()) + 1);
    if (oldStart < 20 || oldEnd > 59) {
      Locate(3, oldStart);
      PrintText(Horizontals(oldEnd - oldStart + 1));
    }
  }
  shownTitle = title;
  if (!title.empty()) {
    int column = TitleColumn(title);
    Locate(3, column);
    // Cut at column 79 so the corner stays.
    PrintText((" " + title + " ").substr(0, 79 - column + 1));
  }
  Locate(4, 1);
}

void ShowError(const std::string& text) {
  Beep();
  ShowHelpLine("ERROR: " + text);
  int newMenu = 1;
  int arrowExit = 0;
  RunMenu("  Resume  ", "R", "", newMenu, arrowExit);
  ClearMessageLine();
  ClearMenuBar();
}

void PrintTeeUp() { PrintText(std::string(1, kTeeUp)); }
void PrintTeeDown() { PrintText(std::string(1, kTeeDown)); }
void PrintVertical() { PrintText(std::string(1, kVertical)); }
void PrintRule() { PrintText(Horizontals(80)); }

void ResetMenuToolState() { shownTitle.clear(); }
