// The writing routines of the console: text into the video grid at the cursor in
// the current colours, the clearing routines, the highlights, and a row saved
// and put back.
#include <algorithm>
#include <charconv>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/pc/pc.h"

int textColour = 7;
int backColour = 0;
int savedTextColour = 7;
int savedBackColour = 0;
int clearAttribute = 7;

namespace {

constexpr int kLastClearedRow = 24;

// The cell attribute PrintText writes with, as the last ApplyColours or Print*
// routine left it, and the one the clearing routines blank with.
uint8_t writeAttribute = 0x07;
uint8_t clearCellAttribute = 0x07;
// The row (0-based) whose column 80 a write filled, or -1: while the cursor
// still stands on that cell, it is behind the row's end and the rest of the
// text is cut. (A cursor moved by anyone else is no longer behind the end.)
int pastEndRow = -1;

bool PastRowEnd() {
  return pastEndRow >= 0 && pc::video.cursorRow == pastEndRow &&
         pc::video.cursorColumn == pc::kColumns - 1;
}

pc::VideoMemory& video() { return pc::video; }

void SetWriteColours(int text, int back) { writeAttribute = CellAttribute(text, back); }

void RestoreWriteColours() { SetWriteColours(textColour, backColour); }

// Writes the text at the cursor with the attribute, cut at column 80.
void WriteCells(const std::string& text, uint8_t attribute) {
  auto& v = video();
  for (unsigned char c : text) {
    if (PastRowEnd()) return;
    v.cells[v.cursorRow][v.cursorColumn] = pc::Cell{c, attribute};
    if (v.cursorColumn == pc::kColumns - 1)
      pastEndRow = v.cursorRow;
    else
      ++v.cursorColumn;
  }
}

void WriteInColours(const std::string& text, int textNumber, int backNumber) {
  SetWriteColours(textNumber, backNumber);
  WriteCells(text, writeAttribute);
  RestoreWriteColours();
}

// Blanks columns from..to (1-based) of a row with the clear attribute; row 25
// is never cleared.
void BlankCells(int row, int fromColumn, int toColumn) {
  if (row > kLastClearedRow) return;
  for (int c = fromColumn; c <= toColumn; ++c)
    video().cells[row - 1][c - 1] = pc::Cell{' ', clearCellAttribute};
}

// Blanks from a place to the end of row 24; nothing on row 25. Column 81 is
// the place behind a row that was written to its end.
void BlankToScreenEnd(int row, int column) {
  for (int r = row; r <= kLastClearedRow; ++r) BlankCells(r, r == row ? column : 1, pc::kColumns);
}

// The rows 1 to 24 move up one; row 24 becomes blank. Row 25 is left alone.
void ScrollUp() {
  auto& v = video();
  for (int r = 0; r < kLastClearedRow - 1; ++r)
    for (int c = 0; c < pc::kColumns; ++c) v.cells[r][c] = v.cells[r + 1][c];
  for (int c = 0; c < pc::kColumns; ++c) v.cells[kLastClearedRow - 1][c] = pc::Cell{' ', writeAttribute};
}

}  // namespace

uint8_t CellAttribute(int text, int back) {
  // The cell has three bits of background: 8..15 show as 0..7 (14 as 6, which
  // start-up makes yellow through the palette) and never turn on blinking.
  int foreground = text & 15;
  int attribute = ((back & 7) << 4) | foreground;
  if (text >= 16 && text <= 31) attribute |= 0x80;
  return static_cast<uint8_t>(attribute);
}

// --- Writing -----------------------------------------------------------------

void PrintText(const std::string& text) { WriteCells(text, writeAttribute); }

void PrintLine(const std::string& text) {
  PrintText(text);
  auto& v = video();
  pastEndRow = -1;
  v.cursorColumn = 0;
  if (v.cursorRow < kLastClearedRow - 1)
    ++v.cursorRow;
  else if (v.cursorRow == kLastClearedRow - 1)
    ScrollUp();
  // On row 25 the line end only returns to column 1: that row is outside the
  // scrolling text rows.
}

void PrintNumber(float value) { PrintText(NumberText(value) + " "); }

void PrintCount(int row, int column, int value) {
  Locate(row, column);
  if (value < 0 || value > 9999999) {
    PrintNumber(static_cast<float>(value));
    return;
  }
  char text[12] = {' '};
  char* end = std::to_chars(text + 1, text + sizeof text - 1, value).ptr;
  *end++ = ' ';
  int length = static_cast<int>(end - text);
  const auto& v = video();
  int same = 0;
  while (same + 1 < length && v.cursorColumn + same < pc::kColumns - 1 &&
         v.cells[v.cursorRow][v.cursorColumn + same] == pc::Cell{static_cast<uint8_t>(text[same]), writeAttribute})
    ++same;
  Locate(row, column + same);
  WriteCells(std::string(text + same, end), writeAttribute);
}

void Locate(int row, int column) {
  if (row < 1) row = 1;
  if (row > pc::kRows) row = pc::kRows;
  if (column < 1) column = 1;
  pastEndRow = column > pc::kColumns ? row - 1 : -1;
  if (column > pc::kColumns) column = pc::kColumns;
  video().cursorRow = row - 1;
  video().cursorColumn = column - 1;
}

int CursorRow() { return video().cursorRow + 1; }
int CursorColumn() { return video().cursorColumn + 1 + (PastRowEnd() ? 1 : 0); }
void ShowCursor(bool visible) { video().cursorVisible = visible; }
void Beep() { pc::machine().Beep(); }
void UpdateScreen() { pc::machine().Flush(); }

// --- Screen routines -----------------------------------------------------------

void ClearFromRow(int row) {
  Locate(row, 1);
  BlankToScreenEnd(CursorRow(), 1);
}

void ClearLineFromRow(int row) {
  Locate(row, 1);
  BlankCells(CursorRow(), 1, pc::kColumns);
}

void ClearToScreenEnd() { BlankToScreenEnd(CursorRow(), CursorColumn()); }

void ClearToLineEnd() { BlankCells(CursorRow(), CursorColumn(), pc::kColumns); }

void ClearScreen() {
  Locate(1, 1);
  ShowCursor(true);
  BlankToScreenEnd(1, 1);
}

SavedScreen SaveScreen() { return pc::video; }

void RestoreScreen(const SavedScreen& screen) { pc::video = screen; }

void ApplyColours() {
  RestoreWriteColours();
  clearAttribute = backColour * 16 + textColour;
  clearCellAttribute = CellAttribute(textColour, backColour);
}

void PrintReverse(const std::string& text) {
  WriteInColours(text, backColour, textColour == 15 ? 14 : textColour);
}

void PrintBright(const std::string& text) {
  WriteInColours(text, textColour == 15 ? 14 : 15, backColour);
}

void PrintBlinking(const std::string& text) { WriteInColours(text, textColour + 16, backColour); }

void PrintMarked(const std::string& text) { WriteInColours(text, 0, 6); }

void PrintCentred(const std::string& text) {
  int column = 40 - static_cast<int>(text.size() / 2);
  Locate(CursorRow(), column);
  PrintLine(text);
}

SavedRow SaveRow(int row) {
  SavedRow saved;
  std::copy_n(video().cells[row - 1], pc::kColumns, saved.begin());
  return saved;
}

void RestoreRow(int row, const SavedRow& saved) {
  std::copy(saved.begin(), saved.end(), video().cells[row - 1]);
}

void BlankField(int n) {
  if (n <= 0) return;
  int row = CursorRow(), column = CursorColumn();
  PrintText(std::string(n, ' '));
  Locate(row, column);
}

void ResetScreenState() {
  textColour = 7;
  backColour = 0;
  savedTextColour = 7;
  savedBackColour = 0;
  clearAttribute = 7;
  writeAttribute = 0x07;
  clearCellAttribute = 0x07;
  pastEndRow = -1;
}
