/*
 * Drives the print screen, the parameter editor, the column order entry and the whole Print menu
 * with scripted keys, then checks the screen, the globals and STOCK.PRN. The stock file has three
 * fields and three records. Tests that call an editor directly draw the screen with
 * ShowPrintScreen first, which PrintMenu otherwise sees to. RunUntilScriptEnds returns true when
 * the function came back and false when it still waited for a key; a second run enters the
 * function from its start, but globals and screen keep what the first run left.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/print_menu.h"
#include "stock_fixture.h"

namespace {

// The vertical line of code page 437, which divides the three areas of the screen.
const std::string kV = "\xB3";

// Expected rows are trimmed the same way, so blanks at the end of a row do not count.
std::string Row(int row) { return Trimmed(pc::RowText(row)); }
// Takes the cell at row 25, column 1 as the normal attribute and reports a difference from it, so
// that corner must not be highlighted itself.
bool Reversed(int row, int column) { return pc::AttributeAt(row, column) != pc::AttributeAt(25, 1); }

// A row of the screen laid out from its pieces: text placed at 1-based columns.
std::string Laid(std::initializer_list<std::pair<int, std::string>> pieces) {
  // Starts from 80 blanks and overwrites them, so a piece must end by column 80 or the row would
  // grow.
  std::string row(80, ' ');
  for (const auto& [column, text] : pieces) row.replace(column - 1, text.size(), text);
  return Trimmed(row);
}

}  // namespace

TEST(ShowPrintScreen, LaysOutNamesOrderAndParameters) {
  StartWithStock();
  reportTitles[1] = "Stock list of the whole warehouse";
  ShowPrintScreen();
  const std::string border(78, '\xC4');
  std::string row3 = "\xC0" + border + "\xD9";
  // These offsets count from 0, unlike the columns of Laid: offset 22 is column 23. Each text is
  // as long as the part it replaces, so the row stays 80 wide and the junctions stand above the
  // vertical lines.
  row3.replace(4, 13, " FIELD NAMES ");
  row3.replace(22, 20, "\xC2 FIELD PRINT ORDER ");
  row3.replace(42, 1, "\xC2");
  row3.replace(49, 18, " PRINT PARAMETERS ");
  EXPECT_EQ(pc::RowText(3), row3);
  EXPECT_EQ(Row(4), Laid({{23, kV}, {43, kV}}));
  // Line length 5 + (5 + 2) + (22 + 2) + (4 + 2) = 42.
  EXPECT_EQ(Row(5), Laid({{1, " 1 "}, {5, "ITEM"}, {23, kV + " ITEM"}, {43, kV},
                          {44, " 42 "}, {49, "| Current line length"}}));
  // A long name is shown as 14 characters and three dots, yet its column counts with its full
  // width of 22 in the line length.
  EXPECT_EQ(Row(6), Laid({{1, " 2 "}, {5, "A_VERY_LONG_FI..."}, {23, kV + " A_VERY_LONG_FI..."},
                          {43, kV}, {44, " 2 "}, {49, "| Field spacing  1..9"}}));
  // Parameter k stands in row k + 4, so totals, parameter 4, is in row 8 and the form, parameter
  // 18, in row 22.
  EXPECT_EQ(Row(8), Laid({{23, kV}, {43, kV}, {44, " 0 "}, {49, "| Totals  0=NO 1=YES 2=Subtotal"}}));
  EXPECT_EQ(Row(12), Laid({{23, kV}, {43, kV}, {44, " 1 "}, {49, "| First record   :  You have"}}));
  EXPECT_EQ(Row(13), Laid({{23, kV}, {43, kV}, {44, " 3 "}, {49, "| Last record    : 3 Records"}}));
  // The title begins at column 59; 18 characters and three dots take it to column 79.
  EXPECT_EQ(Row(16), Laid({{23, kV}, {43, kV}, {49, "| TITLE1= Stock list of the ..."}}));
  EXPECT_EQ(Row(17), Laid({{23, kV}, {43, kV}, {49, "| TITLE2="}}));
  EXPECT_EQ(Row(22), Laid({{23, kV}, {43, kV}, {44, " 0 "}, {49, "| Form: 0=PORTRAIT, 1=LANDSCAPE"}}));
  std::string rule(80, '\xC4');
  // Offsets 22 and 42 are columns 23 and 43, where the vertical lines end.
  rule[22] = rule[42] = '\xC1';
  EXPECT_EQ(pc::RowText(23), rule);
  EXPECT_EQ(Row(24), "");
  // Drawing the screen highlights no parameter; that is left to the editor.
  EXPECT_FALSE(Reversed(16, 51));
}

TEST(WarnWraparound, WarnsFrom81AndAbove132) {
  struct Case { int total; std::string text; };
  const Case cases[] = {
      {80, ""},
      {81, "WARNING -- WRAPAROUND WILL OCCUR WHEN USING NARROW PAPER"},
      {132, "WARNING -- WRAPAROUND WILL OCCUR WHEN USING NARROW PAPER"},
      {133, "WARNING -- WRAPAROUND WILL OCCUR -- FIX SPACING OR # OF FIELDS"},
      {80, ""},  // a shorter line clears the warning again
  };
  // Started once for the whole table, so that the last case has a warning on the screen to clear.
  StartScreenTest();
  for (const Case& c : cases) {
    WarnWraparound(c.total);
    EXPECT_EQ(Trimmed(pc::TextAt(24, 8, 73)), c.text) << c.total;
    EXPECT_EQ(pc::TextAt(24, 1, 7), std::string(7, ' ')) << c.total;
    // The highlight has to go together with the text, or an empty bar would remain.
    EXPECT_EQ(Reversed(24, 8), !c.text.empty()) << c.total;
  }
  // The narrow-paper warning is padded to the width of the other one.
  WarnWraparound(133);
  WarnWraparound(81);
  // The longer warning has 62 characters and ends at column 69, the shorter 56 and ends at column
  // 63. Without the padding the tail of the longer one would stay on the screen.
  EXPECT_TRUE(Reversed(24, 8 + 61));
  EXPECT_EQ(pc::TextAt(24, 8 + 57, 6), "      ");
}

TEST(ShowPrintScreen, WarnsForLineLengthPlusMargin) {
  StartWithStock();
  // Set directly, past the 20 the editor allows, because 42 + 20 would still fit in 80 columns.
  printParams[param::kMargin] = 40;  // 42 + 40
  ShowPrintScreen();
  EXPECT_EQ(Trimmed(pc::TextAt(24, 8, 73)), "WARNING -- WRAPAROUND WILL OCCUR WHEN USING NARROW PAPER");
}

TEST(EditParameters, MovesOverParameters2To18AndWraps) {
  pc::HeadlessMachine& machine = StartWithStock();
  ShowPrintScreen();
  machine.Press(pc::bios::kUp);  // from 2 to 18
  EXPECT_FALSE(RunUntilScriptEnds(EditParameters));
  // Row 22 is parameter 18 and row 6 is parameter 2. Parameter 1, the line length, is worked out
  // and cannot be reached.
  EXPECT_TRUE(Reversed(22, 51));
  EXPECT_FALSE(Reversed(6, 51));
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kChangeDataMenu].size()), menuBar[kChangeDataMenu]);

  pc::HeadlessMachine& again = StartWithStock();
  ShowPrintScreen();
  again.Press(pc::bios::kUp);
  again.Type("n");                 // 18 wraps to 2
  again.Press(pc::bios::kDown);    // 3
  again.Type("q");
  EXPECT_TRUE(RunUntilScriptEnds(EditParameters));
  // Leaving the editor takes the highlight off again, and moving about alone does not count as a
  // change.
  for (int row = 6; row <= 22; ++row) EXPECT_FALSE(Reversed(row, 51)) << row;
  EXPECT_FALSE(printParamsChanged);
}

TEST(ChangeParameter, StoresTheValueAndUpdatesLineLengthAndWarning) {
  pc::HeadlessMachine& machine = StartWithStock();
  ShowPrintScreen();
  machine.Type("c9\r");  // spacing 9: 5 + 3 x 9 + 31 = 63
  machine.Type("n");     // line spacing
  machine.Type("n");     // totals
  // The cursor went from 2 to 4 by the two n keys, so this changes the totals.
  machine.Type("c5\r2\r");  // 5 is above 2: asked again
  EXPECT_FALSE(RunUntilScriptEnds(EditParameters));
  EXPECT_EQ(printParams[param::kFieldSpacing], 9);
  // The widths 5 + 22 + 4 make the 31; the new length is stored and shown at once, without leaving
  // the editor.
  EXPECT_EQ(printParams[param::kLineLength], 63);
  EXPECT_EQ(pc::TextAt(5, 44, 4), " 63 ");
  EXPECT_EQ(pc::TextAt(6, 44, 3), " 9 ");
  EXPECT_EQ(printParams[param::kTotals], 2);
  EXPECT_EQ(pc::TextAt(8, 44, 3), " 2 ");
  EXPECT_TRUE(printParamsChanged);
  EXPECT_TRUE(Reversed(8, 51));  // the cursor stays on the changed parameter

  // A margin of 20 takes the line past 80.
  for (int k = 2; k < 10; ++k) machine.Type("n");  // from parameter 2 again
  // Eight n keys lead from parameter 2 to 10, the margin. Spacing 9 is still in force, so the
  // total is 63 + 20 = 83.
  machine.Type("c20\r");
  EXPECT_FALSE(RunUntilScriptEnds(EditParameters));
  EXPECT_EQ(printParams[param::kMargin], 20);
  EXPECT_EQ(Trimmed(pc::TextAt(24, 8, 73)), "WARNING -- WRAPAROUND WILL OCCUR WHEN USING NARROW PAPER");
}

TEST(ChangeParameter, PitchTakesOnly0_10_12_16) {
  pc::HeadlessMachine& machine = StartWithStock();
  ShowPrintScreen();
  // 11 and 13 lie between allowed values, so a plain range check would take them; each must bring
  // the question back until 12 is typed.
  machine.Type("11\r13\r12\r");
  EXPECT_TRUE(RunUntilScriptEnds([] { ChangeParameter(param::kPitch); }));
  EXPECT_EQ(printParams[param::kPitch], 12);
  EXPECT_EQ(pc::TextAt(20, 44, 4), " 12 ");
  EXPECT_EQ(machine.beeps, 0);
}

TEST(ChangeParameter, ATitleIsTypedWholeAndShownCut) {
  pc::HeadlessMachine& machine = StartWithStock();
  ShowPrintScreen();
  machine.Type("Sales, North and South\r");
  // Parameters 12 to 15 are the four titles, so 13 is reportTitles[2] and 15 is reportTitles[4].
  EXPECT_TRUE(RunUntilScriptEnds([] { ChangeParameter(13); }));
  EXPECT_EQ(reportTitles[2], "Sales, North and South");
  ShowParameter(13, true);
  EXPECT_EQ(Row(17), Laid({{23, kV}, {43, kV}, {49, "| TITLE2= Sales, North and S..."}}));
  EXPECT_TRUE(Reversed(17, 51));
  // Column 79 is the last one a cut title can fill, and the highlight reaches that far.
  EXPECT_TRUE(Reversed(17, 80 - 1));
  EXPECT_EQ(pc::TextAt(2, 80, 1), kV);  // the message line's border is whole again

  // Sixty characters are taken, though the line has room to show only the first 57.
  const std::string typed = std::string(30, 'a') + std::string(35, 'b');
  machine.Type(typed + "\r");
  EXPECT_TRUE(RunUntilScriptEnds([] { ChangeParameter(15); }));
  // Of the 65 characters typed the last five are dropped, which leaves 30 a and 30 b.
  EXPECT_EQ(reportTitles[4], typed.substr(0, 60));
  EXPECT_EQ(pc::TextAt(2, 80, 1), kV);
}

TEST(ChangeColumnOrder, TakesFieldsUntilABlankEntry) {
  pc::HeadlessMachine& machine = StartWithStock();
  ShowPrintScreen();
  machine.Type("3\r4\r1\r\r");  // 4 is not a field: asked again
  EXPECT_TRUE(RunUntilScriptEnds(ChangeColumnOrder));
  // The elements not listed are 0: the blank entry clears slots 3 to 18, including those past the
  // three fields.
  const int16_t expected[19] = {0, 3, 1};
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(printColumns[k], expected[k]) << "slot " << k;
  EXPECT_EQ(Trimmed(pc::TextAt(5, 23, 20)), kV + " QTY#");
  EXPECT_EQ(Trimmed(pc::TextAt(6, 23, 20)), kV + " ITEM");
  EXPECT_EQ(Trimmed(pc::TextAt(7, 23, 20)), kV);
  // QTY# takes 4 + 2 and ITEM 5 + 2, which with the leading 5 makes 18.
  EXPECT_EQ(printParams[param::kLineLength], 5 + 6 + 7);
  EXPECT_EQ(pc::TextAt(5, 44, 4), " 18 ");
  EXPECT_TRUE(printParamsChanged);

  // The prompt names the column; a field may be chosen twice; an empty first entry leaves none.
  pc::HeadlessMachine& twice = StartWithStock();
  ShowPrintScreen();
  twice.Type("2\r");
  EXPECT_FALSE(RunUntilScriptEnds(ChangeColumnOrder));
  EXPECT_EQ(Trimmed(pc::TextAt(2, 4, 76)), "At column 2, print FIELD #  [ 1 .. 3 ] ..");
  // The new run asks for column 1 again, so three entries are needed although one was typed
  // before.
  twice.Type("2\r2\r2\r");  // the third column ends the entry by itself
  EXPECT_TRUE(RunUntilScriptEnds(ChangeColumnOrder));
  EXPECT_EQ(printColumns[1], 2);
  EXPECT_EQ(printColumns[3], 2);
  EXPECT_EQ(printColumns[4], 4);  // slots past fieldCount keep what they held
  // The second field is 22 wide with spacing 2, so three of them make 5 + 72 = 77.
  EXPECT_EQ(printParams[param::kLineLength], 5 + 3 * 24);

  pc::HeadlessMachine& none = StartWithStock();
  ShowPrintScreen();
  none.Type("\r");
  EXPECT_TRUE(RunUntilScriptEnds(ChangeColumnOrder));
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(printColumns[k], 0) << "slot " << k;
  // With no column chosen, the fixed 5 is all that is left.
  EXPECT_EQ(printParams[param::kLineLength], 5);
}

namespace {

// The stock file with a stored STOCK.PRN (columns from field 3, first and last
// record 2, copies 3, title "Stock"), and copies left at 7 from before.
pc::HeadlessMachine& StartWithStoredParameters() {
  pc::HeadlessMachine& machine = StartWithStock();
  loadFileName = "OTHER.DAR";  // a name typed at a failed Load is not the open file's
  std::string stored = "18\r\n3\r\n";
  for (int k = 2; k <= 18; ++k) stored += std::to_string(k) + "\r\n";
  stored += "18\r\n";
  // Parameters 2, 8 and 9 become 2 and parameter 7, the copies, becomes 3; the rest are 0,
  // including the stored line length.
  for (int k = 1; k <= 18; ++k)
    stored += (k == 8 || k == 9 || k == 2 ? "2" : k == 7 ? "3" : "0") + std::string("\r\n");
  stored += "4\r\nStock\r\n\r\n\r\n\r\n";
  WriteFileBytes("STOCK.PRN", stored);
  // A leftover that differs from both the default 1 and the stored 3, so the tests can tell where
  // the value came from.
  printParams[param::kCopies] = 7;
  return machine;
}

}  // namespace

TEST(PrintMenu, SetsDefaultsReadsTheOpenFilesParametersAndOffersToSave) {
  // The keys are e for the parameter editor, c and 4 for the field spacing, then q out of the
  // editor and q out of the menu. The run stops at the question whether to save.
  StartWithStoredParameters().Type("ec4\rqq");  // spacing changed to 4
  EXPECT_FALSE(RunUntilScriptEnds(PrintMenu));
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kSaveParametersMenu].size()), menuBar[kSaveParametersMenu]);
  EXPECT_EQ(printColumns[1], 3);
  EXPECT_EQ(printParams[param::kFieldSpacing], 4);  // as changed
  EXPECT_EQ(printParams[param::kCopies], 3);        // as stored
  // The file holds 2 for both; the menu sets the range to the whole file, 1 to 3.
  EXPECT_EQ(printParams[param::kFirstRecord], 1);   // never the stored ones
  EXPECT_EQ(printParams[param::kLastRecord], 3);
  EXPECT_EQ(reportTitles[1], "Stock");

  pc::HeadlessMachine& machine = StartWithStoredParameters();
  machine.Type("ec4\rqqy");
  EXPECT_TRUE(RunUntilScriptEnds(PrintMenu));
  const std::string saved = FileBytes("STOCK.PRN");
  // Slot 2 is 2 and slot 3 is 3, so field 3 is printed twice.
  EXPECT_EQ(saved.substr(0, 13), "18\r\n3\r\n2\r\n3\r\n");
  // The 18 is the parameter count. The line length is 5 + (4 + 4) + (22 + 4) + (4 + 4) = 47, which
  // takes the place of the stored 0.
  EXPECT_NE(saved.find("18\r\n47\r\n4\r\n"), std::string::npos);  // line length, spacing
  EXPECT_NE(saved.find("\r\n4\r\nStock\r\n\r\n\r\n\r\n"), std::string::npos);
  // The name for saving comes from the open file and not from loadFileName.
  EXPECT_EQ(FileBytes("OTHER.PRN"), "<missing>");
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(machine.beeps, 0);
}

TEST(PrintMenu, LeavesWithoutAskingWhenNothingChanged) {
  pc::HeadlessMachine& machine = StartWithStock();
  machine.Type("q");
  EXPECT_TRUE(RunUntilScriptEnds(PrintMenu));
  // Without a change nothing is written, so no file of defaults appears.
  EXPECT_EQ(FileBytes("STOCK.PRN"), "<missing>");
  EXPECT_EQ(Row(5), "");
  // The headings and junctions in row 3 are gone and the border is a plain line again.
  EXPECT_EQ(pc::TextAt(3, 2, 78), std::string(78, '\xC4'));
}

TEST(PrintMenu, RefusesAnEmptyFile) {
  pc::HeadlessMachine& machine = StartWithStock();
  recordCount = 0;
  printParams[param::kCopies] = 7;
  // The error message waits for a key, so the menu does not come back by itself.
  EXPECT_FALSE(RunUntilScriptEnds(PrintMenu));
  EXPECT_EQ(ErrorLine(), "... ERROR: No records exist!");
  EXPECT_EQ(printParams[param::kCopies], 7);  // refused before any default is set
  EXPECT_EQ(machine.beeps, 1);
}
