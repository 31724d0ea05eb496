/*
 * Runs the menu bar, the help and message lines, the titles and the error prompt on a headless
 * machine and compares what they return and draw. Keys are queued with Press or Type before the
 * menu starts; afterwards ShowMenu's string is checked, or the screen is read back through
 * RowText, TextAt and AttributeAt. Rows and columns count from 1: the bar is on row 1, messages on
 * row 2, titles on row 3. RunUntilScriptEnds tells whether the function returned or was still
 * waiting when the keys ran out. The tests share globals with the menu code, such as menuArrowExit
 * and shownTitle.
 */
#include "menu/menu.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "menu/menu_tables.h"
#include "screen_test_support.h"

namespace {

// Rows are compared as code page 437 bytes, one byte to a column: a corner, 78 characters and a
// corner make 80.
const std::string kTopBorder = "\xDA" + std::string(78, '\xC4') + "\xBF";
const std::string kBottomBorder = "\xC0" + std::string(78, '\xC4') + "\xD9";
const std::string kMessageLine = "\xB3" + std::string(78, ' ') + "\xB3";
constexpr uint8_t kNormal = 0x07;
constexpr uint8_t kReverse = 0x70;

// The message line's text from column 10 without the blanks behind it.
std::string HelpText() {
  // Columns 10 to 79, so the border in column 80 stays out. On a blank line find_last_not_of gives
  // npos, and npos + 1 wraps to 0, which yields an empty string.
  std::string text = pc::TextAt(2, 10, 70);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The bottom border with a title written over it as ShowTitle places it.
std::string BorderWithTitle(const std::string& title) {
  std::string row = kBottomBorder;
  // "File" gives 39 - 2 - 1 = 36, so its six characters with the blanks cover columns 37 to 42.
  // The subtraction is unsigned: from 78 characters on it wraps and replace throws, so longer
  // titles can't be checked with this helper.
  row.replace(39 - title.size() / 2 - 1, title.size() + 2, " " + title + " ");
  return row;
}

// The keys must include one that chooses an item, because ShowMenu is called directly and not
// through RunUntilScriptEnds.
std::string RunMainMenu(pc::HeadlessMachine& machine, const std::string& keys) {
  machine.Type(keys);
  return ShowMenu(kMainMenu);
}

}  // namespace

TEST(MenuBox, DrawsTheThreeRowsInLineDrawingCharacters) {
  StartScreenTest();
  DrawMenuBox();
  EXPECT_EQ(pc::RowText(1), kTopBorder);
  EXPECT_EQ(pc::RowText(2), kMessageLine);
  EXPECT_EQ(pc::RowText(3), kBottomBorder);
}

TEST(RunMenu, ChoosesByLetterEnterAndArrows) {
  struct Case {
    std::vector<pc::KeyStroke> keys;
    std::string result;
  };
  using namespace pc::bios;
  const pc::KeyStroke space{' ', 57}, escape = kEscape, digit{'9', 10};
  // The highlight starts on F and the bar goes on with E, V and S, which is why two moves to the
  // right give V and three give S.
  const Case cases[] = {
      {{{'v', 0}}, "V"},                                    // lower case acts like upper case
      {{{'R', 0}}, "R"},                                    // Re-Sort: " R" found first
      {{kEnter}, "F"},                                      // Enter takes the highlighted item
      {{kRight, kRight, kEnter}, "V"},
      {{kLeft, kEnter}, "Q"},                               // before the first comes the last
      {{kLeft, kRight, kEnter}, "F"},                       // after the last comes the first
      {{space, space, space, kEnter}, "S"},                 // space acts like Right
      {{escape, digit, {'z', 0}, kBackspace, kEnter}, "F"},  // keys that do nothing
      {{kUp, kDown, kEnter}, "F"},                          // arrows leave only when allowed
      {{kRight, {'a', 0}}, "A"},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine& machine = StartScreenTest();
    for (pc::KeyStroke k : c.keys) machine.Press(k);
    EXPECT_EQ(ShowMenu(kMainMenu), c.result) << "case with result " << c.result;
    // An empty queue shows that the menu returned on the last key; had an ignored key ended it
    // early, the rest would still be pending.
    EXPECT_FALSE(machine.pendingInput()) << "case with result " << c.result;
  }
}

TEST(RunMenu, UpOrDownOnTheFirstItemLeavesOnlyWhenAllowed) {
  pc::HeadlessMachine& machine = StartScreenTest();
  // Has to be set before each call that may leave by an arrow, since ShowMenu clears it on return.
  menuArrowExit = 1;
  machine.Press(pc::bios::kUp);
  // The result is the one-character code key::kUp, not the pc::bios::kUp keystroke that was
  // pressed.
  EXPECT_EQ(ShowMenu(kRecordMenu), std::string(1, key::kUp));
  EXPECT_EQ(menuArrowExit, 0);  // cleared on return

  menuArrowExit = 1;
  machine.Press(pc::bios::kDown);
  EXPECT_EQ(ShowMenu(kRecordMenu), std::string(1, key::kDown));

  // On the second item the arrows do nothing even when allowed.
  menuArrowExit = 1;
  // Right moves to D. If Up left the menu from there, the result would be an arrow code and Enter
  // would stay unread.
  machine.Press(pc::bios::kRight);
  machine.Press(pc::bios::kUp);
  machine.Press(pc::bios::kEnter);
  EXPECT_EQ(ShowMenu(kRecordMenu), "D");
}

TEST(RunMenu, HighlightsTheCurrentItemInReverse) {
  pc::HeadlessMachine& machine = StartScreenTest();
  DrawMenuBox();
  machine.Press(pc::bios::kRight);
  // False means that the menu was still waiting when the keys ran out, so the checks below see the
  // bar while it is in use.
  EXPECT_FALSE(RunUntilScriptEnds([] { ShowMenu(kMainMenu); }));
  // " File  Edit ..." from column 3: " Edit " is in columns 9 to 14.
  EXPECT_EQ(pc::TextAt(1, 3, 55), menuBar[kMainMenu]);
  for (int column = 3; column <= 57; ++column) {
    uint8_t expected = column >= 9 && column <= 14 ? kReverse : kNormal;
    EXPECT_EQ(pc::AttributeAt(1, column), expected) << "column " << column;
  }
  EXPECT_EQ(pc::TextAt(1, 1, 2), "\xDA\xC4");
  // The bar takes 55 columns, 3 to 57; behind it the border goes on with 22 line characters and
  // the corner in column 80.
  EXPECT_EQ(pc::TextAt(1, 58, 23), std::string(22, '\xC4') + "\xBF");
}

// The item of a key is the first blank followed by its letter, up to the next blank:
// a letter behind a hyphen ("Edit-Parameters", "Alignment-Pattern") is not an item.
TEST(RunMenu, HighlightsTheItemThatBeginsWithTheKeyLetter) {
  struct Case {
    MenuNumber menu;
    int rights;
    std::string item;
  };
  const Case cases[] = {
      {kPrintMenu, 2, " Print "},
      {kLabelsMenu, 3, " Print-Labels "},
      {kLabelsMenu, 1, " Alignment-Pattern "},
      {kSaveChangesMenu, 1, " No "},
      {kBudgetMenu, 1, " Summary "},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine& machine = StartScreenTest();
    DrawMenuBox();
    for (int i = 0; i < c.rights; ++i) machine.Press(pc::bios::kRight);
    EXPECT_FALSE(RunUntilScriptEnds([&c] { ShowMenu(c.menu); }));
    const std::string& bar = menuBar[c.menu];
    EXPECT_EQ(pc::TextAt(1, 3, bar.size()), bar);
    // Gathers just the reversed cells, so a second highlighted item or a missing blank beside the
    // word would change the string.
    std::string reversed;
    for (int column = 3; column < 3 + static_cast<int>(bar.size()); ++column)
      if (pc::AttributeAt(1, column) == kReverse) reversed += pc::TextAt(1, column, 1);
    EXPECT_EQ(reversed, c.item) << "menu " << c.menu;
  }
}

TEST(RunMenu, ShowsTheHelpLineOfTheHighlightedItem) {
  pc::HeadlessMachine& machine = StartScreenTest();
  DrawMenuBox();
  // No key is queued here: the first item's help must appear before anything is pressed.
  EXPECT_FALSE(RunUntilScriptEnds([] { ShowMenu(kMainMenu); }));
  EXPECT_EQ(HelpText(), "... Filing functions - Load Create Save Merge etc.");
  EXPECT_EQ(pc::TextAt(2, 1, 9), "\xB3        ");

  machine.Press(pc::bios::kLeft);
  EXPECT_FALSE(RunUntilScriptEnds([] { ShowMenu(kMainMenu); }));
  EXPECT_EQ(HelpText(), "... Exit from DARV program");

  // Left from the first item wraps to the last one, whose help line is the return to the main
  // menu.
  machine.Press(pc::bios::kLeft);
  EXPECT_FALSE(RunUntilScriptEnds([] { ShowMenu(kFileMenu); }));
  EXPECT_EQ(HelpText(), "... " + std::string("Return to the DARV main menu"));
  EXPECT_EQ(pc::TextAt(2, 80, 1), "\xB3");

  // A menu without help leaves the message line alone.
  ShowMessage("Loading...");
  // Moving the highlight must not touch the message either, so the menu gets a key before it runs
  // dry.
  machine.Press(pc::bios::kRight);
  EXPECT_FALSE(RunUntilScriptEnds([] { ShowMenu(kSaveChangesMenu); }));
  EXPECT_EQ(pc::TextAt(2, 4, 10), "Loading...");

  // Leaving a menu clears the message line and leaves the cursor at its start.
  RunMainMenu(machine, "a");
  EXPECT_EQ(pc::RowText(2), kMessageLine);
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 4);
}

TEST(RunMenu, AShorterBarRedrawsTheBorderBehindItOnlyWhenTheMenuChanges) {
  pc::HeadlessMachine& machine = StartScreenTest();
  DrawMenuBox();
  machine.Type("q");
  ShowMenu(kLabelsMenu);  // the longest bar
  machine.Type("o");
  ShowMenu(kOkayMenu);
  // Two border columns, six for " Okay ", 71 line characters and the corner add up to 80, so
  // nothing of the longer bar is left.
  EXPECT_EQ(pc::RowText(1), "\xDA\xC4 Okay " + std::string(71, '\xC4') + "\xBF");

  // The same menu again leaves the rest of the border as it is; another one redraws it.
  Locate(1, 70);
  // The X marks the border in column 70: it survives as long as the border is not redrawn.
  PrintText("X");
  machine.Type("o");
  ShowMenu(kOkayMenu);
  EXPECT_EQ(pc::TextAt(1, 70, 1), "X");
  machine.Type("y");
  ShowMenu(kSaveChangesMenu);
  // Columns 51 to 80 include the marked column 70, so this also shows that the X is gone.
  EXPECT_EQ(pc::TextAt(1, 51, 30), std::string(29, '\xC4') + "\xBF");
}

TEST(ShowTitle, CentresTheTitleAndErasesALongerOneFirst) {
  StartScreenTest();
  DrawMenuBox();
  ShowTitle("File Load:CUSTOMER.DAR");
  EXPECT_EQ(pc::RowText(3), BorderWithTitle("File Load:CUSTOMER.DAR"));
  EXPECT_EQ(shownTitle, "File Load:CUSTOMER.DAR");
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);

  // The 22-character title with its blanks began in column 28, while "File" begins in column 37;
  // without erasing first, the old start would remain.
  ShowTitle("File");
  EXPECT_EQ(pc::RowText(3), BorderWithTitle("File"));
  ShowTitle("File");
  EXPECT_EQ(pc::RowText(3), BorderWithTitle("File"));
  // An empty title must bring back the unbroken border, without the two blanks that
  // BorderWithTitle would put there.
  ShowTitle("");
  EXPECT_EQ(pc::RowText(3), kBottomBorder);
  EXPECT_EQ(shownTitle, "");

  // A title wider than the 40 middle columns (a search for 60 characters) is erased whole.
  const std::string search = "Search for : " + std::string(60, 'W');
  // 13 + 60 = 73 characters, 75 with the blanks, covering columns 3 to 77.
  ShowTitle(search);
  EXPECT_EQ(pc::RowText(3), BorderWithTitle(search));
  ShowTitle("Search");
  EXPECT_EQ(pc::RowText(3), BorderWithTitle("Search"));

  // Even a title too long for the box keeps both corners.
  ShowTitle(std::string(90, 'L'));
  EXPECT_EQ(pc::TextAt(3, 1, 1), "\xC0");
  EXPECT_EQ(pc::TextAt(3, 80, 1), "\xD9");
  ShowTitle("View");
  EXPECT_EQ(pc::RowText(3), BorderWithTitle("View"));
}

TEST(MessageLine, ALongTextIsCutInsideTheBox) {
  StartScreenTest();
  DrawMenuBox();
  const std::string longText(100, 'M');
  ShowMessage(longText);
  // Border, two blanks, 76 characters and border fill the 80 columns. The row 3 check below shows
  // that the cut text did not run on into the next row.
  EXPECT_EQ(pc::RowText(2), "\xB3  " + std::string(76, 'M') + "\xB3");
  EXPECT_EQ(pc::RowText(3), kBottomBorder);
  ShowHelpLine(longText);
  // The help line starts further right and has a prefix: 1 + 8 + 4 + 66 + 1 = 80.
  EXPECT_EQ(pc::RowText(2), "\xB3" + std::string(8, ' ') + "... " + std::string(66, 'M') + "\xB3");
  EXPECT_EQ(pc::RowText(3), kBottomBorder);
}

TEST(ShowError, BeepsShowsTheErrorAndWaitsForResume) {
  pc::HeadlessMachine& machine = StartScreenTest();
  DrawMenuBox();
  // None of these five keys may close the error, and together they must not add a second beep.
  machine.Type("x\x1b ");
  machine.Press(pc::bios::kUp);
  machine.Press(pc::bios::kRight);
  EXPECT_FALSE(RunUntilScriptEnds([] { ShowError("No data in memory!"); }));
  EXPECT_EQ(machine.beeps, 1);
  EXPECT_EQ(HelpText(), "... ERROR: No data in memory!");
  // The bar has two blanks on either side of the word and fills columns 3 to 12; the highlight
  // takes in one blank on either side, columns 4 to 11.
  EXPECT_EQ(pc::TextAt(1, 1, 14), "\xDA\xC4  Resume  \xC4\xC4");
  for (int column = 3; column <= 12; ++column) {
    uint8_t expected = column >= 4 && column <= 11 ? kReverse : kNormal;
    EXPECT_EQ(pc::AttributeAt(1, column), expected) << "column " << column;
  }

  for (const char* answer : {"r", "\r"}) {
    machine.Type(answer);
    // True means that ShowError returned; it must then have put back the plain top border and
    // emptied the message line.
    EXPECT_TRUE(RunUntilScriptEnds([] { ShowError("No data in memory!"); })) << answer;
    EXPECT_EQ(pc::RowText(1), kTopBorder);
    EXPECT_EQ(pc::RowText(2), kMessageLine);
  }
}

TEST(MenuTables, EveryKeyNamesAnItemOfItsBarAndHasItsHelpLine) {
  StartScreenTest();
  for (int menu = 0; menu < kMenuCount; ++menu) {
    const std::string& bar = menuBar[menu];
    // The bar starts in column 3, so 76 characters reach column 78 and leave the end of the border
    // visible.
    EXPECT_LE(bar.size(), 76u) << "menu " << menu;
    // Holds the last item's position plus one, so that 0 can stand for "none yet" even when an
    // item starts at position 0. In the main menu F gives 1 and E gives 7; the strict rise keeps
    // the keys in bar order and rules out two keys on one item.
    size_t lastItem = 0;
    for (char k : menuKeys[menu]) {
      size_t item = bar.find(std::string(" ") + k);
      ASSERT_NE(item, std::string::npos) << "menu " << menu << " key " << k;
      EXPECT_GT(item + 1, lastItem) << "menu " << menu << " key " << k;
      lastItem = item + 1;
    }
    if (!menuHelp[menu].empty()) {
      // A backslash ends a help line, and the last line may do without it: "a\\b" and "a\\b\\"
      // both count as two lines.
      size_t lines = std::count(menuHelp[menu].begin(), menuHelp[menu].end(), '\\');
      if (menuHelp[menu].back() != '\\') ++lines;
      EXPECT_EQ(lines, menuKeys[menu].size()) << "menu " << menu;
    }
  }
  EXPECT_EQ(menuHelp[kFillNoFormulaMenu] + "Use a formula to compute the field entry",
            menuHelp[kFillMenu]);
  for (int menu : {kFileMenu, kEditMenu, kRangeMenu, kSearchMenu, kRecordMenu, kChangeDataMenu,
                   kPrintMenu, kLabelsMenu}) {
    // The leading backslash makes sure that this is a whole last line and not the tail of a longer
    // one.
    const std::string back = "\\Return to the DARV main menu";
    EXPECT_EQ(menuHelp[menu].substr(menuHelp[menu].size() - back.size()), back) << menu;
  }
}
