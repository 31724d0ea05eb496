/*
 * Checks how formula text becomes postfix code, or a message when it is refused. Compile hands the
 * text to TranslateFormula, and the outcome is read from globals of the formula engine: the
 * message, the compiled flag, the tokens and their count. CodeOf joins the tokens into one text
 * for comparison. A later compilation into the same field replaces the earlier one.
 */
#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"
#include "tests/formula/formula_test_support.h"
#include "screen_test_support.h"

namespace {

// The message of the compilation; empty when the formula was accepted.
std::string Compile(const std::string& text, int field) {
  bool accepted = TranslateFormula(text, field);
  // The return value, formulaError and formulaCompiled must agree, so each call also checks that
  // an accepted formula leaves no message behind.
  EXPECT_EQ(accepted, formulaError.empty()) << "[" << text << "]";
  EXPECT_EQ(formulaCompiled[field], accepted) << "[" << text << "]";
  return formulaError;
}

class FormulaCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreenTest();
    fieldCount = 18;
  }
  void Define(int field, const std::string& formula) {
    fieldFormula[field] = formula;
    // A fatal assertion leaves only this helper; the calling test runs on.
    ASSERT_EQ(Compile(formula, field), "") << formula;
  }
};

TEST_F(FormulaCompiler, AcceptsOrRejectsWithTheProgramsMessages) {
  // A refused formula has a null code, which skips the token check. Field n appears in the code as
  // the nth letter, so F4 is D. In -F1+F2 the leading minus becomes a 0 and is applied last: 0 A B
  // + - means 0-(F1+F2).
  struct Case { const char* text; int field; const char* message; const char* code; };
  const Case cases[] = {
      {"", 5, "", ""},
      {"F1+.3*(F2+F3)", 5, "", "A .3 B C + * +"},
      {"F1-F2-F3", 5, "", "A B - C -"},
      {"2*(F1+F2)/4", 5, "", "2 A B + * 4 /"},
      {"-F1+F2", 5, "", "0 A B + -"},
      {"(-F1)*2", 5, "", "0 A - 2 *"},
      {"F01+F2", 5, "", "A B +"},
      {"F5", 5, "5 IS A CIRCULAR REFERENCE", nullptr},
      {"F07", 7, "07 IS A CIRCULAR REFERENCE", nullptr},
      {"F6", 5, "6 IS A BAD FIELD NUMBER", nullptr},
      {"F0", 5, "0 IS A BAD FIELD NUMBER", nullptr},
      {"F", 5, "MISSING FIELD NUMBER", nullptr},
      {"F+F2", 5, "MISSING FIELD NUMBER", nullptr},
      {"FX", 5, "MISSING OPERATOR", nullptr},
      {"F1 F2", 5, "MISSING OPERATOR", nullptr},
      {"F1F2", 5, "MISSING OPERATOR", nullptr},
      {"3F1", 5, "MISSING OPERATOR", nullptr},
      {"F1(F2)", 5, "MISSING OPERATOR", nullptr},
      {")F1(", 5, "MISSING OPERATOR", nullptr},
      {"F 1", 5, "MISSING OPERATOR", nullptr},
      {"F1+X", 5, "X IS A BAD CHARACTER", nullptr},
      {"X", 5, "X IS A BAD CHARACTER", nullptr},
      {" ", 5, "  IS A BAD CHARACTER", nullptr},
      {"(F1", 5, "MISMATCHED BRACKETS", nullptr},
      {"F1)", 5, "MISMATCHED BRACKETS", nullptr},
      {"(F1+)", 5, "NO CLOSING BRACKETS", nullptr},
      {"F1+)(", 5, "NO OPENING BRACKETS", nullptr},
      {"F1+", 5, "MISSING OPERAND", nullptr},
      {"F1*-F2", 5, "MISSING OPERAND", nullptr},
      {"F1++F2", 5, "MISSING OPERAND", nullptr},
      // The later finding overwrites the earlier one.
      {"F1+.3*(F2+F3)", 4, "", "A .3 B C + * +"},
      {"F1+.3*(F2+F3)", 3, "3 IS A CIRCULAR REFERENCE", nullptr},
      {"F1+.3*(F2+F3)", 2, "3 IS A BAD FIELD NUMBER", nullptr},
      // Field numbers are rounded half to even.
      {"F4.5", 5, "", "D"},
      {"F3.5", 5, "", "D"},
      {"F.5", 5, ".5 IS A BAD FIELD NUMBER", nullptr},
      // Postfix code of binary operators has an odd length: 19 tokens fit, 21 are refused.
      {"-1+1+1+1+1+1+1+1+1", 18, "", "0 1 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + -"},
      {"-1+1+1+1+1+1+1+1+1+1", 18, "FORMULA TOO LONG", nullptr},
      {"1+1+1+1+1+1+1+1+1+1+1", 18, "FORMULA TOO LONG", nullptr},
      {"1+1+1+1+1+1+1+1+1+1+1+1+1", 18, "FORMULA TOO LONG", nullptr},
  };
  for (const Case& c : cases) {
    std::string message = Compile(c.text, c.field);
    EXPECT_EQ(message, c.message) << "[" << c.text << "] in field " << c.field;
    if (c.code) {
      EXPECT_EQ(CodeOf(c.field), c.code) << "[" << c.text << "] in field " << c.field;
    }
    // Checked after refusals too, since the length must stay within the token table.
    EXPECT_LE(formulaCodeLength[c.field], kMaxFormulaTokens);
  }
}

TEST_F(FormulaCompiler, FormulasFromFilesOfAnyLengthStopAtTheLimits) {
  std::string nestedOperators, deepBrackets, longSum;
  // Each text passes a limit in its own way: operators piled up inside brackets, 1000 brackets
  // round a single operand, and a sum of 5001 operands. The second would need just one token, so
  // the nesting has to be limited as well as the code.
  for (int i = 0; i < 21; ++i) nestedOperators += "F*(";
  nestedOperators += "1" + std::string(21, ')');
  deepBrackets = std::string(1000, '(') + "F1" + std::string(1000, ')');
  for (int i = 0; i < 5000; ++i) longSum += "F1+";
  longSum += "F1";
  for (const std::string& text : {nestedOperators, deepBrackets, longSum}) {
    EXPECT_EQ(Compile(text, 18), "FORMULA TOO LONG") << text.substr(0, 30);
    EXPECT_LE(formulaCodeLength[18], kMaxFormulaTokens);
  }
  // Twelve brackets deep is what a typed formula can reach; it compiles.
  EXPECT_EQ(Compile(std::string(11, '(') + "F1" + std::string(11, ')'), 18), "");
  EXPECT_EQ(CodeOf(18), "A");
}

TEST_F(FormulaCompiler, ClearsTheWholeCodeSoNoStaleTokenMarksAUser) {
  fieldCount = 5;
  Define(5, "F1*F2+F3*F4");
  // D is the fifth of these seven tokens. The next formula has only one token, so a D left behind
  // it could still report field 5 as a user of field 4.
  ASSERT_EQ(CodeOf(5), "A B * C D * +");
  EXPECT_EQ(FindFormulaUser(4), 5);
  Define(5, "F1");
  EXPECT_EQ(FindFormulaUser(4), 0);
  EXPECT_EQ(FindFormulaUser(2), 0);
  EXPECT_EQ(FindFormulaUser(1), 5);
}

TEST_F(FormulaCompiler, OnlyAnAcceptedNonEmptyFormulaMakesACalculatedField) {
  fieldFormula[3] = "F1+F2";
  Compile(fieldFormula[3], 3);
  EXPECT_TRUE(IsCalculatedField(3));
  // Refused because 9 is above 3: a formula refers only to fields before its own, although
  // eighteen exist here.
  fieldFormula[3] = "F1+F9";
  Compile(fieldFormula[3], 3);
  EXPECT_FALSE(IsCalculatedField(3));
  // An empty formula is accepted without a message, yet the field does not count as calculated.
  fieldFormula[3] = "";
  Compile(fieldFormula[3], 3);
  EXPECT_FALSE(IsCalculatedField(3));
  fieldFormula[3] = "F1";
  Compile(fieldFormula[3], 3);
  ClearFormula(3);
  EXPECT_FALSE(IsCalculatedField(3));
  EXPECT_EQ(fieldFormula[3], "");
  EXPECT_EQ(formulaCodeLength[3], 0);
  EXPECT_EQ(formulaCode[3][1], "");
}

TEST_F(FormulaCompiler, FindFormulaUserReturnsTheHighestUser) {
  fieldCount = 5;
  Define(4, "F2+F1");
  Define(5, "F2*2");
  // Both formulas use field 2 and the higher one is reported; 0 means that no formula uses the
  // field.
  EXPECT_EQ(FindFormulaUser(2), 5);
  EXPECT_EQ(FindFormulaUser(1), 4);
  EXPECT_EQ(FindFormulaUser(3), 0);
  EXPECT_EQ(FindFormulaUser(5), 0);
}

}  // namespace
