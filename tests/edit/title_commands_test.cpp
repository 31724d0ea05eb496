// Screen tests of Title Edit: the field cursor, renaming, deleting and adding
// fields with their data and formulas, and changing a formula.
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/field_list.h"
#include "core/state.h"
#include "edit/title_commands.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

using Cells = std::vector<std::string>;

// Five fields, two calculated: TOTAL$ uses QTY# and PRICE$, TAX$ uses TOTAL$.
const std::vector<FieldSpec> kShopFields = {
    {"QTY#", ""}, {"PRICE$", ""}, {"ITEM", ""}, {"TOTAL$", "F1*F2"}, {"TAX$", "F4/10"}};
const std::vector<Cells> kShop = {
    {"2", "3", "pen", "6", ".6"}, {"1", "5", "ink", "5", ".5"}, {"4", "2", "cap", "8", ".8"}};

// The shop in the order cap pen ink, as a Re-Sort leaves it.
void MakeSortedShop() {
  MakeFile(kShopFields, kShop);
  recordOrder[1] = 3;
  recordOrder[2] = 1;
  recordOrder[3] = 2;
}

Cells Names() {
  Cells names;
  for (int f = 1; f <= fieldCount; ++f) names.push_back(recordData[0][f]);
  return names;
}

Cells Formulas() {
  Cells formulas;
  for (int f = 1; f <= fieldCount; ++f) formulas.push_back(fieldFormula[f]);
  return formulas;
}

// Runs a Title Edit command on the field list as Title Edit shows it.
bool RunOnFieldList(void (*command)()) {
  return RunUntilScriptEnds([command] {
    ShowFieldList();
    command();
  });
}

// --- The field cursor ---------------------------------------------------------

TEST(FieldCursor, WrapsFromTheLastFieldToTheFirstAndBack) {
  const pc::KeyStroke next = Key('N'), down = pc::bios::kDown, up = pc::bios::kUp;
  struct Case {
    std::vector<pc::KeyStroke> keys;
    int field;  // whose label is in reverse colours
  } cases[] = {
      {{}, 1},
      {{next}, 2},
      {{down, down}, 3},
      {{up}, 5},  // from the first to the last
      {{up, up}, 4},
      {{next, next, next, next, down}, 1},  // from the last to the first
      {{next, Key('X')}, 2},               // no item: the menu stays
  };
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeFile(kShopFields, kShop);
    for (pc::KeyStroke k : c.keys) m.Press(k);
    EXPECT_FALSE(RunOnFieldList(ChangeFieldname)) << c.keys.size();
    EXPECT_EQ(ReversedLabelRows(6, 10), (std::vector<int>{c.field + 5})) << c.keys.size();
    EXPECT_EQ(pc::TextAt(c.field + 5, 1, 12), FieldNumberLabel(c.field));
  }
  StartScreenTest().Type("NQ");
  MakeFile(kShopFields, kShop);
  EXPECT_TRUE(RunOnFieldList(ChangeFieldname));
  EXPECT_EQ(ReversedLabelRows(6, 10), std::vector<int>{});
  EXPECT_TRUE(RowHas(4, "Existing fields are..."));
}

// --- Change Fieldname -------------------------------------------------------

TEST(ChangeTitle, RenamesAndKeepsNumericWhereFormulasNeedIt) {
  struct Case {
    std::string keys;  // from the cursor on field 1
    Cells names;
    Cells formulas;
  } cases[] = {
      {"NNCARTICLE\r", {"QTY#", "PRICE$", "ARTICLE", "TOTAL$", "TAX$"}, {}},
      {"NNC\r", {"QTY#", "PRICE$", "ITEM", "TOTAL$", "TAX$"}, {}},  // empty: unchanged
      // TOTAL$ uses PRICE$: a Text name gets "#".
      {"NCPRICE\rR", {"QTY#", "PRICE#", "ITEM", "TOTAL$", "TAX$"}, {}},
      {"NNNCSUM\rR", {"QTY#", "PRICE$", "ITEM", "SUM#", "TAX$"}, {}},
      // TAX$ carries a formula nobody uses: the suffix or no formula.
      {"NNNNCTAX\rA", {"QTY#", "PRICE$", "ITEM", "TOTAL$", "TAX#"}, {}},
      {"NNNNCTAX\rR", {"QTY#", "PRICE$", "ITEM", "TOTAL$", "TAX"}, {"", "", "", "F1*F2", ""}},
  };
  for (const Case& c : cases) {
    StartScreenTest().Type(c.keys + "Q");
    MakeFile(kShopFields, kShop);
    EXPECT_TRUE(RunOnFieldList(ChangeFieldname)) << c.keys;
    EXPECT_EQ(Names(), c.names) << c.keys;
    Cells formulas = c.formulas.empty() ? Cells{"", "", "", "F1*F2", "F4/10"} : c.formulas;
    EXPECT_EQ(Formulas(), formulas) << c.keys;
    EXPECT_EQ(FieldInOrder(5), (Cells{".6", ".5", ".8"})) << c.keys;  // values stay
    EXPECT_EQ(dataChanged, c.keys == "NNC\r" ? 0 : 1) << c.keys;
    EXPECT_EQ(MessageText(), "");
  }
}

TEST(ChangeTitle, ShowsTheOldTitleAndTheWarnings) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  m.Type("NC");
  EXPECT_FALSE(RunOnFieldList(ChangeFieldname));
  EXPECT_EQ(MessageText(), "Old title was: PRICE$");
  EXPECT_EQ(Trimmed(pc::TextAt(7, 14, 30)), "");  // the old name is blanked for the new one
  EXPECT_EQ(CursorColumn(), 14);

  m.Type("NCPRICE\r");
  EXPECT_FALSE(RunOnFieldList(ChangeFieldname));
  EXPECT_TRUE(RowHas(2, "ERROR: Numeric suffix will be added"));

  m.Type("NNNNCTAX\r");
  const int beeps = m.beeps;
  EXPECT_FALSE(RunOnFieldList(ChangeFieldname));
  EXPECT_TRUE(RowHas(1, " Add_numeric_suffix  Remove_formula "));
  EXPECT_EQ(m.beeps, beeps + 1);

  m.Type("NNNNCTAX\rAQ");
  EXPECT_TRUE(RunOnFieldList(ChangeFieldname));
  EXPECT_EQ(Trimmed(pc::TextAt(10, 14, 30)), "TAX#");  // the field line shows the result
}

// A name is at most 30 characters: one of 30 that must take the "#" is asked
// again, saying why, whether a formula forces the suffix or the user chose it.
TEST(ChangeTitle, AsksAgainForANameTheSuffixWouldTakePastThirtyCharacters) {
  const std::string thirty(30, 'P'), twentyNine(29, 'Q');
  struct Case {
    std::string keys;  // from the cursor on field 1, up to the new name
    std::string choice;  // after the long name: the suffix menu's letter, or none
    std::string shorter;  // after the name that fits
    int row;
  } cases[] = {
      {"NC", "", "R", 7},        // PRICE$: TOTAL$ uses it, the suffix is forced (and told)
      {"NNNNC", "A", "A", 10},  // TAX$: a formula nobody uses, Add_numeric_suffix chosen
  };
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeFile(kShopFields, kShop);
    m.Type(c.keys + thirty + "\r" + c.choice);
    EXPECT_FALSE(RunOnFieldList(ChangeFieldname)) << c.keys;
    EXPECT_TRUE(RowHas(2, "ERROR: No room for the numeric suffix - 29 characters at most!")) << c.keys;

    StartScreenTest().Type(c.keys + thirty + "\r" + c.choice + "R");
    MakeFile(kShopFields, kShop);
    EXPECT_FALSE(RunOnFieldList(ChangeFieldname)) << c.keys;
    EXPECT_EQ(Trimmed(pc::TextAt(c.row, 14, 30)), "") << c.keys;  // asked again
    EXPECT_EQ(CursorRow(), c.row) << c.keys;
    EXPECT_EQ(dataChanged, 0) << c.keys;

    StartScreenTest().Type(c.keys + thirty + "\r" + c.choice + "R" + twentyNine + "\r" + c.shorter + "Q");
    MakeFile(kShopFields, kShop);
    EXPECT_TRUE(RunOnFieldList(ChangeFieldname)) << c.keys;
    EXPECT_EQ(recordData[0][c.row - 5], twentyNine + "#") << c.keys;
  }
}

TEST(ChangeTitle, RefusesANameWithTwoExclamationMarks) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  m.Type("CA!!B\r");
  EXPECT_FALSE(RunOnFieldList(ChangeFieldname));
  EXPECT_TRUE(RowHas(2, "ERROR: !! cannot be used in a FIELD name!"));
  m.Type("CA!!B\rRAB!\rQ");
  EXPECT_TRUE(RunOnFieldList(ChangeFieldname));
  EXPECT_EQ(recordData[0][1], "AB!");
}

// --- Delete Title -----------------------------------------------------------

TEST(DeleteTitle, RefusesAFieldThatAFormulaUses) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  m.Type("ND");  // PRICE$: TOTAL$ in field 4 uses it
  EXPECT_FALSE(RunOnFieldList(DeleteTitle));
  EXPECT_TRUE(RowHas(3, " Delete Title "));
  EXPECT_TRUE(RowHas(2, "ERROR: Data is used by formulas - To delete, first delete fld # 4"));
  m.Type("NDR");
  EXPECT_FALSE(RunOnFieldList(DeleteTitle));
  EXPECT_EQ(ReversedLabelRows(6, 10), (std::vector<int>{7}));  // still on PRICE$
  EXPECT_TRUE(RowHas(1, " Next  Delete  Quit "));
  EXPECT_EQ(fieldCount, 5);
  EXPECT_EQ(dataChanged, 0);
}

TEST(DeleteTitle, MovesTheLaterFieldsDownInEveryRecord) {
  auto& m = StartScreenTest();
  MakeFile({{"A#", ""}, {"B", ""}, {"C#", ""}, {"D#", "F1*F3"}, {"E#", "F1"}},
           {{"1", "b1", "3", "3", "1"}, {"2", "b2", "4", "8", "2"}, {"3", "b3", "5", "15", "3"}});
  recordOrder[1] = 2;  // sorted: the cells move in every row all the same
  recordOrder[2] = 3;
  recordOrder[3] = 1;
  sortKeys[0] = 1;
  sortKeys[1] = 3;
  m.Type("ND" "Q");
  EXPECT_TRUE(RunOnFieldList(DeleteTitle));
  EXPECT_EQ(fieldCount, 4);
  EXPECT_EQ(Names(), (Cells{"A#", "C#", "D#", "E#"}));
  EXPECT_EQ(Formulas(), (Cells{"", "", "F1*F2", "F1"}));
  EXPECT_EQ(FieldInOrder(2), (Cells{"4", "5", "3"}));
  EXPECT_EQ(FieldInOrder(3), (Cells{"8", "15", "3"}));
  for (int r = 0; r <= 3; ++r) EXPECT_EQ(recordData[r][5], "") << r;
  EXPECT_EQ(fieldFormula[5], "");
  EXPECT_EQ(sortKeys[0], 0);  // the key list named fields by their old numbers
  EXPECT_EQ(dataChanged, 1);
  // The list shows the new structure, and the walk starts again at field 1.
  EXPECT_EQ(Trimmed(pc::TextAt(8, 14, 30)), "D#");
  EXPECT_EQ(Trimmed(pc::TextAt(8, 47, 25)), "F1*F2");
  EXPECT_EQ(Trimmed(pc::RowText(10)), "");

  // The moved formula computes from its new field numbers.
  recordData[recordOrder[1]][2] = "10";
  EXPECT_EQ(EvaluateFormula(recordOrder[1], 3), "20");
}

TEST(DeleteTitle, DeletingTheLastFieldLeavesNoDataInMemory) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}}, {{"ann"}, {"bob"}});
  m.Type("D");
  EXPECT_FALSE(RunOnFieldList(DeleteTitle));
  EXPECT_TRUE(RowHas(2, "ERROR: No data in memory!"));
  m.Type("DR");
  EXPECT_TRUE(RunOnFieldList(DeleteTitle));
  EXPECT_EQ(menuChoice, "X");  // Title Edit ends with it
  EXPECT_EQ(currentFileName, "");
  EXPECT_EQ((std::vector<int>{fieldCount, recordCount, dataChanged}), (std::vector<int>{0, 0, 0}));
  for (int r = 0; r <= 2; ++r) EXPECT_EQ(recordData[r][1], "") << r;

  StartScreenTest().Type("DDR");
  MakeFile({{"NAME", ""}}, {{"ann"}});
  EXPECT_TRUE(RunUntilScriptEnds(TitleEdit));
}

// --- Add Title --------------------------------------------------------------

TEST(AddTitle, InsertsAtAPositionAndMovesNamesCellsAndFormulas) {
  auto& m = StartScreenTest();
  MakeSortedShop();
  sortKeys[0] = 1;
  sortKeys[1] = 3;
  m.Type("NOTE\r" "2\r");
  EXPECT_FALSE(RunOnFieldList(AddTitle));
  EXPECT_TRUE(RowHas(3, " Add Title "));
  EXPECT_EQ(Names(), (Cells{"QTY#", "NOTE", "PRICE$", "ITEM", "TOTAL$", "TAX$"}));
  EXPECT_EQ(Formulas(), (Cells{"", "", "", "", "F1*F3", "F5/10"}));
  EXPECT_EQ(FieldInOrder(2), (Cells{" ", " ", " "}));
  EXPECT_EQ(FieldInOrder(3), (Cells{"2", "3", "5"}));
  EXPECT_EQ(FieldInOrder(6), (Cells{".8", ".6", ".5"}));
  EXPECT_EQ(sortKeys[0], 0);
  EXPECT_EQ(dataChanged, 1);
  EXPECT_TRUE(RowHas(1, " Add_data  Constant_fill  If_use "));  // the fill follows
  EXPECT_EQ(Trimmed(pc::TextAt(7, 14, 30)), "NOTE");
  EXPECT_EQ(Trimmed(pc::TextAt(11, 47, 25)), "F5/10");
  EXPECT_TRUE(RowHas(4, "End FIELD with # for an integer field."));

  // The raised references compute as before.
  EXPECT_EQ(EvaluateFormula(recordOrder[1], 5), "8");
  EXPECT_EQ(EvaluateFormula(recordOrder[1], 6), ".8");

  m.Type("NOTE\r" "2\r" "Cnew\r");
  EXPECT_TRUE(RunOnFieldList(AddTitle));
  EXPECT_EQ(FieldInOrder(2), (Cells{"new", "new", "new"}));
  EXPECT_TRUE(RowHas(4, "Existing fields are..."));
  EXPECT_EQ(MessageText(), "");
}

TEST(AddTitle, AsksTheNameAndThePlace) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  EXPECT_FALSE(RunOnFieldList(AddTitle));
  EXPECT_EQ(MessageText(), "Enter new field name:");
  m.Type("note\r");
  EXPECT_FALSE(RunOnFieldList(AddTitle));
  EXPECT_TRUE(RowHas(2, "Place NOTE at FIELD # [ 1 .. 6 ] .. "));

  m.Type("A!!\r");
  EXPECT_FALSE(RunOnFieldList(AddTitle));
  EXPECT_TRUE(RowHas(2, "ERROR: !! cannot be used in a FIELD name!"));
  m.Type("A!!\rR");
  EXPECT_FALSE(RunOnFieldList(AddTitle));
  EXPECT_EQ(MessageText(), "Enter new field name:");

  m.Type("\r");  // no name: nothing is added
  EXPECT_TRUE(RunOnFieldList(AddTitle));
  EXPECT_EQ(fieldCount, 5);
  EXPECT_EQ(dataChanged, 0);
  EXPECT_TRUE(RowHas(4, "Existing fields are..."));
}

TEST(AddTitle, AppendingMovesNothing) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  sortKeys[0] = 1;
  sortKeys[1] = 3;
  m.Type("LATER#\r" "6\r" "FF4*2\r");
  EXPECT_TRUE(RunOnFieldList(AddTitle));
  EXPECT_EQ(Names(), (Cells{"QTY#", "PRICE$", "ITEM", "TOTAL$", "TAX$", "LATER#"}));
  EXPECT_EQ(Formulas(), (Cells{"", "", "", "F1*F2", "F4/10", "F4*2"}));
  EXPECT_EQ(FieldInOrder(6), (Cells{"12", "10", "16"}));
  EXPECT_EQ(sortKeys[0], 1);  // the field numbers stand
}

TEST(AddTitle, RefusesANineteenthField) {
  StartScreenTest();
  std::vector<FieldSpec> fields;
  for (int f = 1; f <= kMaxFields; ++f) fields.push_back({"F" + std::to_string(f), ""});
  MakeFile(fields, {});
  EXPECT_FALSE(RunOnFieldList(AddTitle));
  EXPECT_TRUE(RowHas(2, "ERROR: No more fields allowed!"));
}

// --- Change Formula ---------------------------------------------------------

TEST(ChangeFieldFormula, RecomputesTheFieldAndLaterFormulasInEveryRecord) {
  auto& m = StartScreenTest();
  MakeFile({{"A#", ""}, {"B#", "F1*2"}, {"C#", ""}, {"D#", "F2+F3"}, {"E#", ""}},
           {{"1", "old", "10", "old", "x"}, {"2", "old", "20", "old", "y"}});
  m.Type("NC");
  EXPECT_FALSE(RunOnFieldList(ChangeFormula));
  EXPECT_TRUE(RowHas(3, " Change Formula "));
  EXPECT_EQ(MessageText(), "Old formula was: F1*2");
  EXPECT_EQ(CursorColumn(), 47);

  m.Type("NCF1*3\r");
  EXPECT_FALSE(RunOnFieldList(ChangeFormula));
  EXPECT_EQ(fieldFormula[2], "F1*3");
  EXPECT_EQ(FieldInOrder(2), (Cells{"3", "6"}));
  EXPECT_EQ(FieldInOrder(4), (Cells{"13", "26"}));
  EXPECT_EQ(FieldInOrder(3), (Cells{"10", "20"}));  // plain fields untouched
  EXPECT_EQ(FieldInOrder(5), (Cells{"x", "y"}));
  EXPECT_EQ(FieldInOrder(1), (Cells{"1", "2"}));
  EXPECT_EQ(dataChanged, 1);
  EXPECT_TRUE(RowHas(4, "Existing fields are..."));
  EXPECT_EQ(ReversedLabelRows(6, 10), (std::vector<int>{7}));  // the cursor stays on field 2

  // An empty formula makes it a plain field and keeps the stored values.
  StartScreenTest().Type("NC\rQ");
  MakeFile({{"A#", ""}, {"B#", "F1*2"}}, {{"1", "old"}});
  EXPECT_TRUE(RunOnFieldList(ChangeFormula));
  EXPECT_EQ(fieldFormula[2], "");
  EXPECT_FALSE(IsCalculatedField(2));
  EXPECT_EQ(FieldInOrder(2), (Cells{"old"}));
  EXPECT_EQ(dataChanged, 1);
}

TEST(ChangeFieldFormula, RefusesATextField) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  m.Type("NNC");
  EXPECT_FALSE(RunOnFieldList(ChangeFormula));
  EXPECT_TRUE(RowHas(2, "ERROR: Title must end in # or $"));
  m.Type("NNCR" "Q");
  EXPECT_TRUE(RunOnFieldList(ChangeFormula));
  EXPECT_EQ(dataChanged, 0);
}

TEST(ChangeFieldFormula, AFieldWithoutAFormulaGetsOne) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  m.Type("C");
  EXPECT_FALSE(RunOnFieldList(ChangeFormula));
  EXPECT_EQ(MessageText(), "Enter formula:");
  m.Type("NCF1+1\rQ");  // PRICE$ = QTY# + 1, and TOTAL$ and TAX$ follow
  EXPECT_TRUE(RunOnFieldList(ChangeFormula));
  EXPECT_EQ(FieldInOrder(2), (Cells{"3", "2", "5"}));
  EXPECT_EQ(FieldInOrder(4), (Cells{"6", "2", "20"}));
  EXPECT_EQ(FieldInOrder(5), (Cells{".6", ".2", "2"}));
}

// --- Title Edit -------------------------------------------------------------

TEST(TitleEdit, DispatchesUntilQuit) {
  auto& m = StartScreenTest();
  MakeFile(kShopFields, kShop);
  EXPECT_FALSE(RunUntilScriptEnds(TitleEdit));
  EXPECT_TRUE(RowHas(1, " Change  Delete  Add  Formula_change  Quit "));
  EXPECT_TRUE(RowHas(3, " Title Edit "));
  EXPECT_EQ(Trimmed(pc::TextAt(6, 14, 30)), "QTY#");

  m.Type("CQ" "DQ" "A\r" "FQ");  // each command comes back to the menu
  EXPECT_FALSE(RunUntilScriptEnds(TitleEdit));
  EXPECT_TRUE(RowHas(3, " Title Edit "));
  m.Type("Q");
  EXPECT_TRUE(RunUntilScriptEnds(TitleEdit));
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");
}

}  // namespace
