/*
 * Runs the console's output routines on a headless machine and reads the characters, attributes
 * and cursor back from the screen. A test starts from a fresh console, places the cursor with
 * Locate, then prints or clears. Rows and columns count from 1. The colours are globals, so tests
 * that change textColour and backColour call ApplyColours before they print or clear.
 */
#include <gtest/gtest.h>

#include "console_test_support.h"

TEST(CellAttribute, CombinesColoursWithBlinkAboveFifteen) {
  EXPECT_EQ(CellAttribute(7, 0), 0x07);
  // The background counts sixteens: 1 * 16 + 14 = 30 = 0x1E. Adding 16 to the text colour sets the
  // top bit, which is the blink.
  EXPECT_EQ(CellAttribute(14, 1), 0x1E);
  EXPECT_EQ(CellAttribute(0, 6), 0x60);
  EXPECT_EQ(CellAttribute(7 + 16, 1), 0x97);  // blinking light grey on blue
  // Only the low three bits of the background are kept: 14 becomes 6, and 6 * 16 + 1 = 0x61. A
  // fourth bit would land on the blink bit.
  EXPECT_EQ(CellAttribute(1, 14), 0x61) << "a bright background never blinks";
}

TEST(Writing, TextIsCutAtColumn80AndNeverSpillsIntoTheNextRow) {
  StartConsoleTest();
  Locate(2, 75);
  PrintText("ABCDEFGHIJ");
  EXPECT_EQ(pc::TextAt(2, 75, 6), "ABCDEF");
  EXPECT_EQ(TrimmedText(3), "");
  // Column 81 stands for a full row: the cursor waits there instead of wrapping, so the PrintLine
  // below moves down one row, not two.
  EXPECT_EQ(CursorColumn(), 81);
  PrintText("more");  // still nothing behind the end of the row
  EXPECT_EQ(pc::TextAt(2, 80, 1), "F");
  ClearToLineEnd();  // behind the end: the last cell stays
  EXPECT_EQ(pc::TextAt(2, 80, 1), "F");
  PrintLine();
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST(Writing, EveryByteIsShownAsItsCharacter) {
  StartConsoleTest();
  Locate(5, 1);
  // Bell, form feed and carriage return must land in cells like letters and not be obeyed; four
  // bytes move the cursor from column 1 to 5.
  PrintText(std::string("\x07\x0c\x0d\xc4", 4));
  EXPECT_EQ(pc::TextAt(5, 1, 4), std::string("\x07\x0c\x0d\xc4", 4));
  EXPECT_EQ(CursorColumn(), 5);
}

// A counter shows as PrintNumber shows it, whatever it followed, and leaves the
// cursor where PrintNumber does; the cells that stay the same are not written.
TEST(Writing, CountShowsAsPrintNumberAndRewritesOnlyWhatChanged) {
  // The pairs cover a number that grows, one that changes in its last digit and one that shrinks.
  // After 1000, printing " 7 " leaves the old "00" standing behind it, and PrintCount must leave
  // the same row.
  const std::pair<int, int> steps[] = {{0, 1}, {9, 10}, {99, 100}, {123, 124}, {1000, 7}, {500, 9999999}};
  for (auto [before, after] : steps) {
    StartConsoleTest();
    for (int value : {before, after}) {
      Locate(2, 15);
      PrintNumber(static_cast<float>(value));
    }
    // Taken as a copy before the console is started afresh for the PrintCount run.
    std::string expected = pc::RowText(2);
    int expectedColumn = CursorColumn();
    StartConsoleTest();
    PrintCount(2, 15, before);
    PrintCount(2, 15, after);
    EXPECT_EQ(pc::RowText(2), expected) << before << " then " << after;
    EXPECT_EQ(CursorColumn(), expectedColumn) << after;
  }
  // The same digits in other colours are written again.
  StartConsoleTest();
  PrintCount(2, 15, 42);
  textColour = 14;
  backColour = 1;
  ApplyColours();
  PrintCount(2, 15, 42);
  // " 42 " fills four cells, 15 to 18, so the blanks on both sides must change colour too.
  for (int column = 15; column <= 18; ++column) EXPECT_EQ(pc::AttributeAt(2, column), 0x1E) << column;
}

TEST(Writing, NumbersHaveABlankForTheSignAndOneBehind) {
  StartConsoleTest();
  Locate(4, 1);
  PrintNumber(500);
  PrintNumber(-2.5f);
  EXPECT_EQ(pc::TextAt(4, 1, 10), " 500 -2.5 ");
}

TEST(Writing, ALineEndOnRow24ScrollsRowsOneTo24AndLeavesRow25) {
  StartConsoleTest();
  Locate(1, 1);
  PrintText("top");
  Locate(24, 1);
  PrintText("bottom");
  Locate(25, 1);
  PrintText("last");
  Locate(24, 7);
  PrintLine();
  EXPECT_EQ(TrimmedText(23), "bottom");
  EXPECT_EQ(TrimmedText(24), "");
  EXPECT_EQ(TrimmedText(1), "");
  EXPECT_EQ(TrimmedText(25), "last");
  EXPECT_EQ(CursorRow(), 24);
}

TEST(Clearing, BlanksWithTheClearAttributeAndNeverTouchesRow25) {
  StartConsoleTest();
  // Every row is filled in the starting colours, so a cleared cell differs in both character and
  // attribute from an untouched one.
  for (int r = 1; r <= 25; ++r) {
    Locate(r, 1);
    PrintText(std::string(80, 'x'));
  }
  textColour = 14;
  backColour = 1;
  ApplyColours();
  EXPECT_EQ(clearAttribute, 30);

  // The clears build on one another without a refill. Each check of an untouched row therefore
  // uses one that no earlier step has cleared, such as row 4 or 14.
  Locate(10, 5);
  ClearToLineEnd();
  EXPECT_EQ(TrimmedText(10), "xxxx");
  EXPECT_EQ(pc::AttributeAt(10, 5), 0x1E);
  EXPECT_EQ(CursorColumn(), 5);

  Locate(20, 41);
  ClearToScreenEnd();
  EXPECT_EQ(TrimmedText(20), std::string(40, 'x'));
  EXPECT_EQ(TrimmedText(24), "");
  EXPECT_EQ(TrimmedText(25), std::string(80, 'x'));
  EXPECT_EQ(CursorRow(), 20);
  EXPECT_EQ(CursorColumn(), 41);

  ClearLineFromRow(3);
  EXPECT_EQ(TrimmedText(3), "");
  EXPECT_EQ(TrimmedText(4), std::string(80, 'x'));
  // Unlike the two clears above, which leave the cursor alone, the clears that take a row move it
  // there.
  EXPECT_EQ(CursorRow(), 3);

  ClearFromRow(15);
  EXPECT_EQ(TrimmedText(14), std::string(80, 'x'));
  EXPECT_EQ(TrimmedText(15), "");
  EXPECT_EQ(CursorRow(), 15);
  EXPECT_EQ(CursorColumn(), 1);

  Locate(25, 3);
  ClearToLineEnd();
  ClearLineFromRow(25);
  ClearFromRow(25);
  EXPECT_EQ(TrimmedText(25), std::string(80, 'x'));

  // Hidden first, so that the check below proves ClearScreen shows the cursor again.
  ShowCursor(false);
  ClearScreen();
  EXPECT_EQ(TrimmedText(1), "");
  EXPECT_EQ(TrimmedText(24), "");
  EXPECT_EQ(TrimmedText(25), std::string(80, 'x'));
  EXPECT_TRUE(pc::video.cursorVisible);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(pc::AttributeAt(24, 80), 0x1E);
}

TEST(Colours, EachPrintRoutineWritesItsColoursAndGoesBack) {
  struct Case {
    void (*print)(const std::string&);
    int text, back;
    uint8_t attribute;
  };
  // Reverse swaps the colours: 7 on 1 becomes 1 on 7, 0x71. With 14 as the background only its low
  // bits, 6, remain, giving 0x61.
  const Case cases[] = {
      {PrintReverse, 7, 1, 0x71},    // blue on grey
      {PrintReverse, 15, 1, 0x61},   // white text: background 14 instead
      {PrintBright, 7, 1, 0x1F},
      {PrintBright, 15, 1, 0x1E},    // already white: yellow
      {PrintBlinking, 7, 1, 0x97},
      {PrintMarked, 7, 1, 0x60},
      {PrintText, 14, 1, 0x1E},
  };
  for (const Case& c : cases) {
    StartConsoleTest();
    textColour = c.text;
    backColour = c.back;
    ApplyColours();
    Locate(4, 1);
    c.print("ab");
    // Printed without another ApplyColours, so the third cell shows whether the routine itself
    // went back to the normal colours.
    PrintText("c");
    EXPECT_EQ(pc::AttributeAt(4, 1), c.attribute) << c.text << " on " << c.back;
    EXPECT_EQ(pc::AttributeAt(4, 2), c.attribute);
    EXPECT_EQ(pc::AttributeAt(4, 3), CellAttribute(c.text, c.back)) << "back to the normal colours";
    EXPECT_EQ(pc::TextAt(4, 1, 3), "abc");
  }
}

TEST(Placement, CentredTextAndBlankField) {
  StartConsoleTest();
  Locate(6, 1);
  // The start column is 40 less half the length, rounded down: 5 / 2 = 2 gives column 38. For 100
  // characters this would be -10, hence the start at column 1 below.
  PrintCentred("ABCDE");  // 40 - 2
  EXPECT_EQ(pc::TextAt(6, 38, 5), "ABCDE");
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 1);

  Locate(8, 1);
  PrintCentred(std::string(100, 'z'));  // wider than the row: from column 1, cut at 80
  EXPECT_EQ(TrimmedText(8), std::string(80, 'z'));
  EXPECT_EQ(TrimmedText(9), "");

  Locate(10, 1);
  PrintText("123456");
  Locate(10, 2);
  BlankField(3);
  EXPECT_EQ(TrimmedText(10), "1   56");
  EXPECT_EQ(CursorColumn(), 2);
  // Only columns 78 to 80 are left for the five blanks.
  Locate(10, 78);
  BlankField(5);  // reaches past the end: cut, and the cursor comes back
  EXPECT_EQ(CursorColumn(), 78);
}
