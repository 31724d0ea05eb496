// Screen tests of Field Edit and of the four fills of a new field.
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/state.h"
#include "edit/field_commands.h"
#include "edit/record_commands.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

using Cells = std::vector<std::string>;

// --- Field Edit -------------------------------------------------------------

const std::vector<FieldSpec> kOrderFields = {
    {"QTY#", ""}, {"PRICE$", ""}, {"TOTAL$", "F1*F2"}, {"ITEM", ""}};
// TOTAL$ is QTY# * PRICE$ in each row, 2 * 3 = 6 for the pen, so a later change shows whether it
// was computed anew.
const std::vector<Cells> kOrders = {
    {"2", "3", "6", "pen"}, {"1", "5", "5", "ink"}, {"4", "2", "8", "cap"}};

// The user sees cap pen ink.
void MakeSortedOrders() {
  MakeFile(kOrderFields, kOrders);
  // recordOrder maps the place the user sees to the stored record: place 1 holds record 3, the
  // cap.
  recordOrder[1] = 3;
  recordOrder[2] = 1;
  recordOrder[3] = 2;
}

// A script that runs out stops the command where it waits for a key, and RunUntilScriptEnds gives
// false; true means the command returned by itself. Each block therefore builds the file anew and
// types its keys from the start.
TEST(FieldEdit, EditsOneFieldRecordByRecordAndRecomputesLaterFormulas) {
  auto& m = StartScreenTest();
  MakeSortedOrders();
  m.Type("R2\r3\r" "2\r");
  EXPECT_FALSE(RunUntilScriptEnds(FieldEdit));
  // Record # 2 is the second place in the user's order, the pen, which is stored as record 1.
  EXPECT_TRUE(RowHas(3, " Field Edit:Record # 2 "));
  EXPECT_EQ(ShownValue(4), "pen");
  EXPECT_EQ(ReversedLabelRows(6, 9), (std::vector<int>{7}));
  EXPECT_TRUE(RowHas(1, " No-Change  Change  Quit "));

  StartScreenTest().Type("R2\r3\r" "2\r" "C10\r");  // pen: 2 x 10
  MakeSortedOrders();
  EXPECT_FALSE(RunUntilScriptEnds(FieldEdit));
  EXPECT_TRUE(RowHas(3, " Field Edit:Record # 3 "));  // on to the next record
  EXPECT_EQ(ShownValue(4), "ink");
  // In the user's order the totals are the cap's 8, the pen's new 2 * 10 = 20 and the ink's 5.
  EXPECT_EQ(FieldInOrder(3), (Cells{"8", "20", "5"}));

  StartScreenTest().Type("R2\r3\r" "2\r" "C10\r" "Q");
  MakeSortedOrders();
  EXPECT_TRUE(RunUntilScriptEnds(FieldEdit));
  EXPECT_EQ(FieldInOrder(2), (Cells{"2", "10", "5"}));
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");

  // No Q is typed: after the last record the command returns by itself. N leaves the quantities of
  // pen and cap, and the ink's total becomes 7 * 5 = 35.
  StartScreenTest().Type("A" "1\r" "N" "C7\r" "N");  // only record 2 changes
  MakeFile(kOrderFields, kOrders);
  EXPECT_TRUE(RunUntilScriptEnds(FieldEdit));
  EXPECT_EQ(FieldInOrder(1), (Cells{"2", "7", "4"}));
  EXPECT_EQ(FieldInOrder(3), (Cells{"6", "35", "8"}));
}

// Field 3, TOTAL$, holds a formula. The three scripts stop at the error, then behind Resume at the
// repeated question, and last leave with an empty entry that changes nothing.
TEST(FieldEdit, RefusesAFormulaFieldAndAsksAgain) {
  auto& m = StartScreenTest();
  MakeFile(kOrderFields, kOrders);
  m.Type("A3\r");
  EXPECT_FALSE(RunUntilScriptEnds(FieldEdit));
  EXPECT_TRUE(RowHas(2, "ERROR: Formula field can't be altered!"));
  EXPECT_TRUE(RowHas(4, "Existing fields are..."));  // the list to choose from

  StartScreenTest().Type("A3\rR");
  MakeFile(kOrderFields, kOrders);
  EXPECT_FALSE(RunUntilScriptEnds(FieldEdit));
  EXPECT_TRUE(RowHas(2, "Which  FIELD # [ 1 .. 4 ] .. "));

  StartScreenTest().Type("A3\rR\r");  // an empty entry leaves
  MakeFile(kOrderFields, kOrders);
  EXPECT_TRUE(RunUntilScriptEnds(FieldEdit));
  EXPECT_EQ(dataChanged, 0);
}

TEST(FieldEdit, RefusesWithoutRecords) {
  StartScreenTest().Type("R");
  MakeFile(kOrderFields, {});
  EXPECT_TRUE(RunUntilScriptEnds(FieldEdit));
  // No Q was typed, so the command must set it itself in the shared menuChoice.
  EXPECT_EQ(menuChoice, "Q");
}

// --- The fill of a new field ------------------------------------------------

// A file whose field 2 was just added: every record holds one blank in it.
void MakeFileWithNewField(const std::string& newName, const Cells& firstField) {
  // The blank differs from an empty cell, so a test can tell a record the fill never reached from
  // one given an empty entry.
  std::vector<Cells> records;
  for (const std::string& cell : firstField) records.push_back({cell, " "});
  MakeFile({{"CODE", ""}, {newName, ""}}, records);
}

TEST(FillNewField, OffersAFormulaOnlyForANumericField) {
  struct Case {
    std::string name, bar;
  } cases[] = {
      {"NOTE", " Add_data  Constant_fill  If_use "},
      {"COST$", " Add_data  Constant_fill  If_use  Formula_calculation "},
      {"AT@", " Add_data  Constant_fill  If_use  Formula_calculation "},
  };
  // With no keys typed the run stops at the fill menu, so its bar is still on the screen. The last
  // character of the name decides: $ and @ bring the formula, a plain name does not.
  for (const Case& c : cases) {
    StartScreenTest();
    MakeFileWithNewField(c.name, {"a"});
    EXPECT_FALSE(RunUntilScriptEnds([] { FillNewField(2); }));
    // The whole bar, the border line behind it.
    EXPECT_EQ(pc::TextAt(1, 3, static_cast<int>(c.bar.size()) + 1), c.bar + "\xC4") << c.name;
  }
}

// The empty entry is itself stored: x, y and Enter alone give x, y and an empty cell, and only the
// fourth record keeps its blank. A single dot stores one blank. Four values fill the file, and the
// pass then ends without an empty entry.
TEST(AddData, AnEmptyEntryEndsThePassAndTheRestKeepOneBlank) {
  struct Case {
    std::string name, typed;
    Cells stored;
  } cases[] = {
      {"NOTE", "x\ry\r\r", {"x", "y", "", " "}},
      {"NOTE", ".\r\r", {" ", "", " ", " "}},
      // On a Time field the empty entry ends the pass too; it is no bad time.
      {"AT@", "1:30\r\r", {"00:01:30.00", "", " ", " "}},
      {"NOTE", "a\rb\rc\rd\r", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    StartScreenTest().Type(c.typed);
    MakeFileWithNewField(c.name, {"1", "2", "3", "4"});
    EXPECT_TRUE(RunUntilScriptEnds([] { AddData(2); })) << c.name << " " << c.typed;
    EXPECT_EQ(FieldInOrder(2), c.stored) << c.name << " " << c.typed;
    EXPECT_TRUE(RowHas(4, "Existing fields are...")) << c.typed;
  }
}

TEST(AddData, ShowsEachRecordWithTheNewFieldMarked) {
  auto& m = StartScreenTest();
  MakeFileWithNewField("NOTE", {"one", "two"});
  m.Type("x\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { AddData(2); }));
  EXPECT_EQ(MessageText(), "Record # 2");
  EXPECT_EQ(ShownValue(1), "two");
  EXPECT_EQ(ReversedLabelRows(6, 7), (std::vector<int>{7}));
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 20);
}

TEST(ConstantFill, StoresTheTextInEveryRecord) {
  for (const std::string value : {"Same for all", ""}) {
    auto& m = StartScreenTest();
    MakeFileWithNewField("COST$", {"1", "2", "3"});
    EXPECT_FALSE(RunUntilScriptEnds([] { ConstantFill(2); }));
    EXPECT_EQ(MessageText(), "Fill field 'COST$' in ALL records with the value:");
    m.Type(value + "\r");  // any text, whatever the kind
    EXPECT_TRUE(RunUntilScriptEnds([] { ConstantFill(2); }));
    EXPECT_EQ(FieldInOrder(2), Cells(3, value)) << '"' << value << '"';
  }
}

TEST(IfUse, AsksOnceForEachValueInTheOrderSeen) {
  auto& m = StartScreenTest();
  MakeFileWithNewField("NOTE", {"A", "B", "A", "C", "a"});
  m.Type("1\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { IfUse(2); }));
  EXPECT_EQ(MessageText(), "When CODE='A'use the value:");
  // IfUse starts over on every run, so each script repeats the choice of field 1 and the answers
  // given so far.
  m.Type("1\r" "first\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { IfUse(2); }));
  EXPECT_EQ(MessageText(), "When CODE='B'use the value:");
  m.Type("1\r" "first\r" "second\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { IfUse(2); }));
  EXPECT_EQ(MessageText(), "When CODE='C'use the value:");  // A is known by now

  m.Type("1\r" "first\r" "second\r" "third\r" "small\r");  // a differs from A
  EXPECT_TRUE(RunUntilScriptEnds([] { IfUse(2); }));
  EXPECT_EQ(FieldInOrder(2), (Cells{"first", "second", "first", "third", "small"}));
}

TEST(IfUse, GoesThroughTheRecordOrder) {
  auto& m = StartScreenTest();
  MakeFileWithNewField("NOTE", {"A", "B"});
  recordOrder[1] = 2;  // the user sees B first
  recordOrder[2] = 1;
  m.Type("1\r" "bee\r" "ay\r");
  EXPECT_TRUE(RunUntilScriptEnds([] { IfUse(2); }));
  // Checked by stored record: record 1 holds A and was asked about second.
  EXPECT_EQ(recordData[1][2], "ay");
  EXPECT_EQ(recordData[2][2], "bee");
}

TEST(IfUse, RefusesTheNewFieldItself) {
  auto& m = StartScreenTest();
  MakeFileWithNewField("NOTE", {"A"});
  m.Type("2\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { IfUse(2); }));
  EXPECT_TRUE(RowHas(2, "Selected values are based on field # [ 1 .. 2 ] .. "));
  m.Type("2\r1\rgot it\r");
  EXPECT_TRUE(RunUntilScriptEnds([] { IfUse(2); }));
  EXPECT_EQ(FieldInOrder(2), (Cells{"got it"}));
}

TEST(FormulaCalculation, ComputesTheNewFieldInEveryRecord) {
  auto& m = StartScreenTest();
  MakeFile({{"QTY#", ""}, {"HALF!", ""}}, {{"3", " "}, {"abc", " "}, {"10", " "}});
  // The first F picks Formula_calculation and F1/2 is the formula: 3/2 = 1.5, abc is no number and
  // gives NONVALID, 10/2 = 5.
  m.Type("FF1/2\r");
  EXPECT_TRUE(RunUntilScriptEnds([] { FillNewField(2); }));
  EXPECT_EQ(fieldFormula[2], "F1/2");
  EXPECT_EQ(FieldInOrder(2), (Cells{"1.5", "NONVALID", "5"}));
  EXPECT_EQ(MessageText().substr(0, 11), "Calculating");
  // The 16 blanks behind the 5 show that nothing of the longer NONVALID is left on the line.
  EXPECT_EQ(pc::TextAt(2, 20, 17), "5                ");  // the last value computed
}

TEST(FillNewField, AnEmptyFormulaReturnsToTheFillMenu) {
  auto& m = StartScreenTest();
  MakeFile({{"QTY#", ""}, {"HALF!", ""}}, {{"3", " "}});
  m.Type("F\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { FillNewField(2); }));
  EXPECT_TRUE(RowHas(1, " Add_data  Constant_fill  If_use  Formula_calculation "));
  EXPECT_EQ(fieldFormula[2], "");
  // The run starts again at the menu, and after the empty formula another fill can still be
  // chosen.
  m.Type("F\r" "Cx\r");
  EXPECT_TRUE(RunUntilScriptEnds([] { FillNewField(2); }));
  EXPECT_EQ(FieldInOrder(2), (Cells{"x"}));
}

}  // namespace
