// The too-small notice: wrapped to the window, the needed size first.
#include "console/pc/terminal.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(WrapToWidthTest, BreaksBetweenWordsCutsLongWordsAndKeepsToTheRows) {
  struct Case {
    const char* text;
    // rows caps the result: at width 3 with 2 rows, "three" is dropped. A line may fill the width
    // exactly, so "one two" fits in 7 but breaks at 6, and width 0 still gives "x".
    int width, rows;
    Lines lines;
  } cases[] = {
      {"one two three", 80, 5, {"one two three"}},
      {"one two three", 7, 5, {"one two", "three"}},
      {"one two three", 6, 5, {"one", "two", "three"}},
      {"abcdefghij kl", 4, 5, {"abcd", "efgh", "ij", "kl"}},
      {"one two three", 3, 2, {"one", "two"}},
      {"x", 0, 1, {"x"}},
      {"", 10, 3, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::WrapToWidth(c.text, c.width, c.rows), c.lines) << c.text << " " << c.width;
}

TEST(TooSmallNoticeTest, NamesTheProgramAndTheWindowShortOfItsLastColumn) {
  // At 79 columns a line may hold 78 characters, which the first line fills exactly.
  EXPECT_EQ(pc::TooSmallNotice("darvsplt", 79, 24),
            (Lines{"80x24 needed: darvsplt needs a window of at least 80 x 24 characters; this one",
                   "is 79 x 24. Make it larger to go on."}));
  // Of 20 columns 19 are usable: "80x24 needed: darv" takes 18, so the next word wraps, and the
  // five rows are all used.
  Lines narrow = pc::TooSmallNotice("darv", 20, 5);
  EXPECT_EQ(narrow.front(), "80x24 needed: darv");
  EXPECT_EQ(narrow.size(), 5u);
  for (const auto& line : narrow) EXPECT_LE(line.size(), 19u) << line;
}

}  // namespace
