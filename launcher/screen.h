// The launcher's screen: the PC teletype writer with its cursor escapes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace darvrun {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// The teletype services of the PC screen that every launcher write goes through.
class Screen {
 public:
  virtual ~Screen() = default;
  // One byte through the teletype: carriage return to column 1, line feed to the
  // next row (scrolling up at the bottom), backspace one column back, bell; any
  // other byte is shown as its CP437 character at the cursor, which moves on (to
  // the next row after column 80).
  virtual void WriteByte(uint8_t byte) = 0;
  // Pre: row 1..Rows(), column 1..80.
  virtual void MoveCursor(int row, int column) = 0;
  virtual void ClearScreen() = 0;  // blank, cursor at the top left
  // The rows shown: 25, or 24 on a terminal of 24 rows (where the teletype
  // scrolls at row 24).
  virtual int Rows() const { return kScreenRows; }
};

// An 80 x 25 (or 24) screen in memory: the screen of tests and the cursor the terminal
// writer keeps in step with what it sends.
class ScreenModel : public Screen {
 public:
  ScreenModel();
  void WriteByte(uint8_t byte) override;
  void MoveCursor(int row, int column) override;
  void ClearScreen() override;
  int Rows() const override { return rows_; }
  // Pre: rows is 24 or 25. Fewer rows keep the cursor's row on the screen.
  void SetRows(int rows);

  int row() const { return row_; }
  int column() const { return column_; }
  int bells() const { return bells_; }
  // The 80 bytes of a row (1-based).
  std::string Row(int row) const;
  // The row without its trailing blanks.
  std::string TrimmedRow(int row) const;
  // The first row below everything written and below the cursor's line (the
  // cursor at column 1 already starts a fresh line): 1 to Rows() + 1. Allocates
  // nothing, so a signal handler may ask.
  int FreshLineRow() const;

 private:
  void LineFeed();

  std::array<std::array<uint8_t, kScreenColumns>, kScreenRows> cells_;
  int rows_ = kScreenRows;
  int row_ = 1;
  int column_ = 1;
  int bells_ = 0;
};

// The screen the writers below use (the terminal in the program, a model in tests).
void SetScreen(Screen& screen);
Screen& CurrentScreen();

// Writes the text at the cursor up to its first zero byte. Carriage return, line
// feed, backspace and bell act; ESC "[" or backslash "#" "[" start a cursor
// sequence (row;column "H", or "2J" to clear the screen); two backslashes and
// decimal digits stand for the character of that code; all else is shown as CP437.
void WriteScreenText(std::string_view text);
void PositionCursor(int row, int column);
// Blanks columns 1 to 79 of the rows from the first through row 23; the cursor
// ends at row 24, column 1.
void ClearRowsFrom(int firstRow);

}  // namespace darvrun
