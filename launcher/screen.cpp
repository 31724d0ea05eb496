#include "launcher/screen.h"

#include <algorithm>
#include <string>

namespace darvrun {
namespace {

Screen* currentScreen = nullptr;

// Numbers of a cursor sequence stop growing here: anything this large is off the
// screen, and a run of digits can never overflow.
constexpr int kNumberCap = 1000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the introducer of a cursor sequence at text[at], or 0.
size_t CursorSequenceIntroducer(std::string_view text, size_t at) {
  if (text.substr(at, 2) == "\x1b[") return 2;
  if (text.substr(at, 3) == "\\#[") return 3;
  return 0;
}

// Reads the numbers and the final character of a cursor sequence starting at
// text[at] and acts on it; returns where the text goes on. A sequence that breaks
// off drops its numbers and writes the offending character and the rest of the
// text as they stand, no escape acting any more; one that points outside the
// screen is ignored whole.
size_t DoCursorSequence(Screen& screen, std::string_view text, size_t at) {
  int numbers[2] = {1, 1};
  for (int n = 0; n < 2; ++n) {
    bool hasDigits = false;
    int value = 0;
    while (at < text.size() && IsDigit(text[at])) {
      value = std::min(value * 10 + (text[at] - '0'), kNumberCap);
      hasDigits = true;
      ++at;
    }
    if (hasDigits) numbers[n] = value;
    if (at == text.size()) return at;
    char final = text[at++];
    if (final == ';' && n == 0) continue;
    if (final == 'H') {
      int row = numbers[0], column = numbers[1];
      if (row >= 1 && row <= screen.Rows() && column >= 1 && column <= kScreenColumns)
        screen.MoveCursor(row, column);
      return at;
    }
    if (final == 'J' && numbers[0] == 2) {
      screen.ClearScreen();
      return at;
    }
    for (size_t rest = at - 1; rest < text.size(); ++rest) screen.WriteByte(static_cast<uint8_t>(text[rest]));
    return text.size();
  }
  return at;
}

// Two backslashes and decimal digits (as many as keep the code within a byte):
// the character of that code. Returns where the text goes on, or `at` when the
// escape is not there.
size_t DoCharacterCode(Screen& screen, std::string_view text, size_t at) {
  if (text.substr(at, 2) != "\\\\" || at + 2 >= text.size() || !IsDigit(text[at + 2])) return at;
  size_t next = at + 2;
  int code = 0;
  while (next < text.size() && IsDigit(text[next]) && code * 10 + (text[next] - '0') <= 255) {
    code = code * 10 + (text[next] - '0');
    ++next;
  }
  screen.WriteByte(static_cast<uint8_t>(code));
  return next;
}

}  // namespace

ScreenModel::ScreenModel() { ClearScreen(); }

void ScreenModel::WriteByte(uint8_t byte) {
  switch (byte) {
    case '\r': column_ = 1; break;
    case '\n': LineFeed(); break;
    case '\b': column_ = std::max(column_ - 1, 1); break;
    case '\a': ++bells_; break;
    default:
      cells_[row_ - 1][column_ - 1] = byte;
      if (++column_ > kScreenColumns) {
        column_ = 1;
        LineFeed();
      }
  }
}

void ScreenModel::LineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.begin() + rows_, cells_.begin());
  cells_[rows_ - 1].fill(' ');
}

void ScreenModel::SetRows(int rows) {
  if (rows < rows_ && row_ > rows) {
    LineFeed();  // the top row goes, as on the terminal
    --row_;
  }
  for (int row = rows; row < kScreenRows; ++row) cells_[row].fill(' ');
  rows_ = rows;
}

void ScreenModel::MoveCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void ScreenModel::ClearScreen() {
  for (auto& cells : cells_) cells.fill(' ');
  row_ = column_ = 1;
}

std::string ScreenModel::Row(int row) const {
  const auto& cells = cells_.at(row - 1);
  return std::string(cells.begin(), cells.end());
}

std::string ScreenModel::TrimmedRow(int row) const {
  std::string text = Row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int ScreenModel::FreshLineRow() const {
  int lastWritten = 0;
  for (int row = rows_; row >= 1 && lastWritten == 0; --row) {
    const auto& cells = cells_[row - 1];
    if (std::any_of(cells.begin(), cells.end(), [](uint8_t cell) { return cell != ' '; })) lastWritten = row;
  }
  int cursorLine = column_ > 1 ? row_ : row_ - 1;
  return std::max(lastWritten, cursorLine) + 1;
}

void SetScreen(Screen& screen) { currentScreen = &screen; }

Screen& CurrentScreen() { return *currentScreen; }

void WriteScreenText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  Screen& screen = CurrentScreen();
  size_t at = 0;
  while (at < text.size()) {
    if (size_t introducer = CursorSequenceIntroducer(text, at)) {
      at = DoCursorSequence(screen, text, at + introducer);
    } else if (size_t next = DoCharacterCode(screen, text, at); next != at) {
      at = next;
    } else {
      screen.WriteByte(static_cast<uint8_t>(text[at++]));
    }
  }
}

void PositionCursor(int row, int column) {
  WriteScreenText("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void ClearRowsFrom(int firstRow) {
  for (int row = firstRow; row <= 23; ++row) {
    PositionCursor(row, 1);
    WriteScreenText(std::string(79, ' ') + "\n\r");
  }
}

}  // namespace darvrun
