// The parts of the formula engine that use the error line and the input editor:
// CompileFormula's message, the renumbering when fields move, the formula prompt.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "formula/formula.h"
#include "tests/formula/formula_test_support.h"
#include "screen_test_support.h"

namespace {

class FormulaUpkeep : public ::testing::Test {
 protected:
  void SetUp() override { StartScreenTest(); }
  void Define(int field, const std::string& formula) {
    fieldFormula[field] = formula;
    ASSERT_TRUE(TranslateFormula(formula, field)) << formula;
  }
};

TEST_F(FormulaUpkeep, CompileFormulaShowsARejectionOnTheErrorLineAndReturns) {
  // As the file reader calls it: the message is shown, acknowledged, and the call returns.
  pc::HeadlessMachine& headless = pc::InstallHeadless();
  EXPECT_FALSE(RunUntilScriptEnds([] { CompileFormula("F1+X", 5); }));
  EXPECT_EQ(pc::TextAt(2, 10, 31), "... ERROR: X IS A BAD CHARACTER");
  headless.Type("R");
  EXPECT_TRUE(RunUntilScriptEnds([] { CompileFormula("F1+X", 5); }));
  EXPECT_EQ(formulaError, "X IS A BAD CHARACTER");
  // An accepted formula waits for nothing.
  EXPECT_TRUE(RunUntilScriptEnds([] { CompileFormula("F1+F2", 5); }));
  EXPECT_EQ(CodeOf(5), "A B +");
}

TEST_F(FormulaUpkeep, DeleteAndInsertRewriteOnlyTheFormulasThatChange) {
  fieldCount = 5;
  Define(3, "F1");
  Define(4, "F1*F3");
  Define(5, "F01*F03+F4");
  // A token past the code marks a formula that was not compiled again.
  formulaCode[3][2] = "marker";
  ASSERT_EQ(FindFormulaUser(2), 0);

  // Delete field 2 of five, as Title Edit does it.
  for (int j = 2; j <= fieldCount - 1; ++j) ShiftFormulaDown(j, 2);
  ClearFormula(fieldCount);
  --fieldCount;
  EXPECT_EQ(fieldFormula[2], "F1");
  EXPECT_EQ(formulaCode[2][2], "marker");
  EXPECT_EQ(fieldFormula[3], "F1*F2");
  EXPECT_EQ(CodeOf(3), "A B *");
  EXPECT_TRUE(IsCalculatedField(3));
  EXPECT_EQ(fieldFormula[4], "F01*F2+F3");
  EXPECT_EQ(CodeOf(4), "A B * C +");
  EXPECT_EQ(fieldFormula[5], "");

  // Insert a field at position 2 again.
  ++fieldCount;
  for (int j = fieldCount - 1; j >= 2; --j) ShiftFormulaUp(j, 2);
  ClearFormula(2);
  EXPECT_EQ(fieldFormula[3], "F1");
  EXPECT_EQ(formulaCode[3][2], "marker");
  EXPECT_EQ(fieldFormula[4], "F1*F3");
  EXPECT_EQ(CodeOf(4), "A C *");
  EXPECT_EQ(fieldFormula[5], "F01*F3+F4");
  EXPECT_EQ(CodeOf(5), "A C * D +");
  EXPECT_FALSE(IsCalculatedField(2));
  EXPECT_TRUE(IsCalculatedField(5));
}

TEST_F(FormulaUpkeep, KeepsBadCharactersAndTheLastMessageOfAnUnchangedText) {
  fieldCount = 6;
  fieldFormula[6] = "F1+X";  // stored in a file; it did not compile
  TranslateFormula(fieldFormula[6], 6);
  formulaError = "earlier";
  RenumberFieldRefs(6, 2, -1);
  EXPECT_EQ(fieldFormula[6], "F1+X");
  EXPECT_EQ(formulaError, "earlier");
  // A changed text is compiled again, and fails again with its message.
  fieldFormula[6] = "F3+X";
  pc::InstallHeadless().Type("R");
  RenumberFieldRefs(6, 2, -1);
  EXPECT_EQ(fieldFormula[6], "F2+X");
  EXPECT_EQ(formulaError, "X IS A BAD CHARACTER");
  EXPECT_FALSE(IsCalculatedField(6));
}

TEST(RenumberedText, TheTokenAfterEachFIsItsFieldNumber) {
  struct Case { const char* formula; int threshold; int delta; const char* text; };
  const Case cases[] = {
      {"F1*F3", 2, -1, "F1*F2"},
      {"F1*F2", 2, +1, "F1*F3"},
      {"F1", 2, +1, nullptr},
      {"F2.5", 2, +1, "F3"},      // the rounded value, written without the point
      {"F+F3", 2, -1, "F+F2"},    // the + after F is its (bad) number
      {"FF3", 2, +1, nullptr},    // the second F is the number, so 3 is a plain number
      {"FF3+F3", 2, +1, "FF3+F4"},
      {"F3F", 2, +1, "F4F"},
      {"F", 1, +1, nullptr},
  };
  for (const Case& c : cases) {
    std::string text = "unchanged";
    EXPECT_EQ(RenumberedText(c.formula, c.threshold, c.delta, text), c.text != nullptr) << c.formula;
    EXPECT_EQ(text, c.text ? c.text : "unchanged") << c.formula;
  }
}


class FormulaPrompt : public FormulaUpkeep {};

TEST_F(FormulaPrompt, AsksAgainAtTheSamePlaceUntilTheFormulaCompiles) {
  pc::HeadlessMachine& headless = pc::InstallHeadless();
  fieldCount = 5;
  Locate(10, 47);
  PrintText("old formula");
  std::string result = "unset";
  auto prompt = [&] { result = PromptFormula(5, 45, "Formula for AMOUNT$"); };

  headless.Type("f1+x\r");
  EXPECT_FALSE(RunUntilScriptEnds(prompt));  // waits on the error line
  EXPECT_EQ(pc::TextAt(2, 10, 31), "... ERROR: X IS A BAD CHARACTER");
  EXPECT_EQ(pc::TextAt(10, 47, 11), "F1+X       ");

  pc::InstallHeadless().Type("f1+x\rR");
  EXPECT_FALSE(RunUntilScriptEnds(prompt));  // asks again, the row cleared
  EXPECT_EQ(pc::TextAt(2, 4, 19), "Formula for AMOUNT$");
  EXPECT_EQ(pc::TextAt(10, 47, 11), std::string(11, ' '));
  EXPECT_EQ(pc::video.cursorRow + 1, 10);
  EXPECT_EQ(pc::video.cursorColumn + 1, 47);

  pc::InstallHeadless().Type("f1+x\rR  f1*2 \r");
  EXPECT_TRUE(RunUntilScriptEnds(prompt));
  EXPECT_EQ(result, "F1*2");
  EXPECT_EQ(CodeOf(5), "A 2 *");
}

TEST_F(FormulaPrompt, AnEmptyEntryIsTheEmptyFormula) {
  pc::InstallHeadless().Type("   \r");
  std::string result = "unset";
  EXPECT_TRUE(RunUntilScriptEnds([&] { result = PromptFormula(3, 45, ""); }));
  EXPECT_EQ(result, "");
  EXPECT_EQ(formulaError, "");
  EXPECT_EQ(formulaCodeLength[3], 0);
}

}  // namespace
