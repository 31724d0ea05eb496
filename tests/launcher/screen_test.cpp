#include "launcher/screen.h"

#include <gtest/gtest.h>

#include "launcher_test_support.h"

namespace darvrun {
namespace {

struct WriteCase {
  std::string text;
  int row;               // the row to look at
  std::string shown;     // its text, trailing blanks removed
  int cursorRow, cursorColumn;
};

TEST(WriteScreenText, ActsOnControlsAndEscapes) {
  const WriteCase cases[] = {
      {"AB\rC", 1, "CB", 1, 2},
      {"A\nB", 2, " B", 2, 3},
      {"AB\bC", 1, "AC", 1, 3},
      {"\bX", 1, "X", 1, 2},
      {"\x1b[5;10HX", 5, "         X", 5, 11},
      {"\\#[3;4HX", 3, "   X", 3, 5},
      {"ab\x1b[HX", 1, "Xb", 1, 2},
      {"\x1b[7HX", 7, "X", 7, 2},
      {"abc\x1b[2JX", 1, "X", 1, 2},
      // A sequence that breaks off drops its numbers and writes the character.
      {"a\x1b[3JX", 1, "aJX", 1, 4},
      {"a\x1b[JX", 1, "aJX", 1, 4},
      {"a\x1b[1;2;3HX", 1, "a;3HX", 1, 6},
      {"a\x1b[5xY", 1, "axY", 1, 4},
      // and no escape acts in the rest of the text.
      {"a\x1b[5x\\\\65\x1b[2;2HY", 1, "ax\\\\65\x1b[2;2HY", 1, 14},
      {"a\\#[12", 1, "a", 1, 2},
      // Outside the screen: ignored whole, however many digits.
      {"a\\#[0;300HX", 1, "aX", 1, 3},
      {"a\x1b[26;1HX", 1, "aX", 1, 3},
      {"a\x1b[1;81HX", 1, "aX", 1, 3},
      {"a\x1b[0HX", 1, "aX", 1, 3},
      {"a\x1b[99999999999999999999;1HX", 1, "aX", 1, 3},
      // Character codes; other backslashes and a lone ESC stand as they are.
      {"\\\\62\\\\62   \\\\60\\\\60", 1, ">>   <<", 1, 8},
      {"\\\\2550", 1, "\xff" "0", 1, 3},
      {"\\\\65x", 1, "Ax", 1, 3},
      {"\\\\x\\#x", 1, "\\\\x\\#x", 1, 7},
      {"\x1b" "A", 1, "\x1b" "A", 1, 3},
      {std::string("AB\0CD", 5), 1, "AB", 1, 3},
      {std::string(80, 'w') + "Z", 2, "Z", 2, 2},
  };
  for (const WriteCase& c : cases) {
    ScreenModel screen;
    SetScreen(screen);
    WriteScreenText(c.text);
    EXPECT_EQ(screen.TrimmedRow(c.row), c.shown) << "text: " << c.text;
    EXPECT_EQ(screen.row(), c.cursorRow) << "text: " << c.text;
    EXPECT_EQ(screen.column(), c.cursorColumn) << "text: " << c.text;
  }
}

TEST(WriteScreenText, SoundsTheBellWithoutMovingTheCursor) {
  ScreenModel screen;
  SetScreen(screen);
  WriteScreenText("a\ab");
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_EQ(screen.TrimmedRow(1), "ab");
}

TEST(WriteScreenText, ScrollsUpAtTheBottom) {
  ScreenModel screen;
  SetScreen(screen);
  WriteScreenText("top\x1b[24;1Hrow24\n\rrow25\n\rnew");
  EXPECT_EQ(screen.TrimmedRow(1), "");
  EXPECT_EQ(screen.TrimmedRow(23), "row24");
  EXPECT_EQ(screen.TrimmedRow(24), "row25");
  EXPECT_EQ(screen.TrimmedRow(25), "new");
  // The last column of the last row moves the screen up too.
  WriteScreenText("\x1b[25;80HZ");
  EXPECT_EQ(screen.TrimmedRow(24), "new" + std::string(76, ' ') + "Z");
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.column(), 1);
}

TEST(WriteScreenText, OnTwentyFourRowsScrollsAtRow24) {
  ScreenModel screen;
  SetScreen(screen);
  WriteScreenText("top\n\rsecond\x1b[25;1H\x1b[24;1Hlast");
  screen.SetRows(24);  // the cursor's row stays: nothing to drop
  EXPECT_EQ(screen.TrimmedRow(1), "top");
  WriteScreenText("\n\rnew\x1b[25;5HX");
  EXPECT_EQ(screen.TrimmedRow(1), "second");
  EXPECT_EQ(screen.TrimmedRow(23), "last");
  EXPECT_EQ(screen.TrimmedRow(24), "newX") << "row 25 is off the screen";
  EXPECT_EQ(screen.TrimmedRow(25), "");
  // Back to 25 rows and down again with the cursor on row 25: the top row goes.
  screen.SetRows(25);
  WriteScreenText("\x1b[25;1Hbottom");
  screen.SetRows(24);
  EXPECT_EQ(screen.TrimmedRow(1), "");
  EXPECT_EQ(screen.TrimmedRow(24), "bottom");
  EXPECT_EQ(screen.row(), 24);
}

TEST(ClearRowsFrom, BlanksColumnsOneTo79OfTheRowsThrough23) {
  ScreenModel screen;
  SetScreen(screen);
  for (int row = 1; row <= 25; ++row) {
    PositionCursor(row, 1);
    WriteScreenText(std::string(79, 'x') + (row == 25 ? "" : "y"));
  }
  ClearRowsFrom(6);
  EXPECT_EQ(screen.TrimmedRow(5), std::string(79, 'x') + "y");
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(screen.TrimmedRow(row), std::string(79, ' ') + "y") << row;
  EXPECT_EQ(screen.TrimmedRow(24), std::string(79, 'x') + "y");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenModel, TheFreshLineIsBelowAllWrittenAndBelowTheCursorsLine) {
  struct Case {
    std::string text;
    int freshRow;
  } cases[] = {
      {"", 1},
      {"\x1b[18;22H", 19},            // the cursor inside row 18: that row is taken
      {"\x1b[19;1Hbox\x1b[18;22H", 20},  // below what was written
      {"\x1b[24;1H", 24},             // a blank row 24 at its start
      {"\x1b[25;1Hx", 26},            // past the bottom: the caller scrolls
      {"\x1b[3;1Hab\r", 4},
  };
  for (const auto& c : cases) {
    ScreenModel screen;
    SetScreen(screen);
    WriteScreenText(c.text);
    EXPECT_EQ(screen.FreshLineRow(), c.freshRow) << c.text;
  }
}

}  // namespace
}  // namespace darvrun
