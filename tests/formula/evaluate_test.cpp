/*
 * Checks how compiled formulas are worked out for a record, and the arithmetic and time
 * conversions beneath. The fixture writes field names, cells and a formula into the global tables,
 * compiles the formula, and compares the text EvaluateFormula returns. Another test bypasses the
 * compiler and plants broken postfix code in the table, to show that evaluation ends in NONVALID
 * instead of leaving its stack. The last tests call ApplyOperator, ParseTime and FormatTime
 * directly, without the tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/formula.h"
#include "screen_test_support.h"

namespace {

class FormulaEvaluation : public ::testing::Test {
 protected:
  void SetUp() override { StartScreenTest(); }

  // Fields 1 and 2 with their names and the cells of record row 1, and field 3
  // named `target` with the formula.
  std::string Evaluate(const std::string& name1, const std::string& cell1,
                       const std::string& name2, const std::string& cell2,
                       const std::string& target, const std::string& formula) {
    fieldCount = 3;
    recordCount = 1;
    // Row 0 holds the field names, whose last character decides how a cell is read and how a
    // result is rounded.
    recordData[0][1] = name1;
    recordData[0][2] = name2;
    recordData[0][3] = target;
    recordData[1][1] = cell1;
    recordData[1][2] = cell2;
    fieldFormula[3] = formula;
    // Evaluation works from the stored code, not from the text, so the formula has to be compiled
    // first.
    TranslateFormula(formula, 3);
    EXPECT_TRUE(IsCalculatedField(3)) << formula;
    return EvaluateFormula(1, 3);
  }
};

TEST_F(FormulaEvaluation, StoresTheResultRoundedByTheFieldsKind) {
  // The target's name sets the rounding: 10/3 is stored as 3.3333 for !, 3.33 for $ and 3 for #.
  // Halves go upwards, so 2.5 becomes 3 but -2.5 becomes -2. An empty or blank cell counts as 0,
  // while text that is no number makes the result NONVALID. A time cell of 25:00:00 is refused,
  // yet a computed sum may pass a day: 20 and 8 hours give 28:00:00.00.
  struct Case {
    const char* name1; const char* cell1; const char* name2; const char* cell2;
    const char* target; const char* formula; const char* stored;
  };
  const Case cases[] = {
      {"A!", "3", "B!", "", "C!", "F1*F2", "0"},
      {"A!", "3", "B!", " ", "C!", "F1*F2", "0"},
      {"A!", "3", "B!", "abc", "C!", "F1*F2", "NONVALID"},
      {"A!", "NONVALID", "B!", "1", "C!", "F1+F2", "NONVALID"},
      {"A!", "1", "B!", "0", "C!", "F1/F2", "0"},
      {"A!", "10", "B!", "", "C!", "F1/3", "3.3333"},
      {"A!", "10", "B!", "", "C$", "F1/3", "3.33"},
      {"A!", "10", "B!", "", "C#", "F1/3", "3"},
      {"A!", "5", "B!", "", "C#", "F1/2", "3"},
      {"A!", "-5", "B!", "", "C#", "F1/2", "-2"},
      {"A!", "-.1", "B!", "", "C#", "F1*1", "0"},
      {"A$", "12.5", "B!", "", "C$", "F1*1", "12.5"},
      {"A!", ".5", "B!", "", "C!", "F1/2", ".25"},
      {"A!", "1", "B!", "2", "C!", "-F1+F2", "-3"},
      {"A!", "2", "B!", "3", "C", "F1*F2+.123456", "6.1235"},  // a Text name that kept its formula
      // No 32-bit integer in the rounding.
      {"A!", "50000", "B!", "60000", "C#", "F1*F2", "3E+09"},
      {"A!", "50000", "B!", "60000", "C!", "F1*F2", "3E+09"},
      {"A!", "150000.3", "B!", "", "C#", "F1*2", "300001"},
      {"A!", "123456.7", "B!", "", "C!", "F1*1", "123456.7"},
      {"A!", "1E+07", "B!", "", "C!", "F1*1.5", "1.5E+07"},
      {"A!", "1E30", "B!", "", "C!", "F1*F1", "NONVALID"},
      {"A!", "1E30", "B!", "", "C#", "F1*1000", "1E+33"},
      {"A!", "1E38", "B!", "", "C!", "F1*1", "1E+38"},
      // Time fields are read as seconds and written as HH:MM:SS.DD.
      {"T@", "00:01:00.00", "B!", "", "U@", "F1+60", "00:02:00.00"},
      {"T@", "01:02:05.5", "B!", "", "U@", "F1*1", "01:02:05.50"},
      {"T@", "20:00:00", "B@", "8:00:00", "U@", "F1+F2", "28:00:00.00"},
      {"T@", "00:00:30", "B!", "", "U@", "F1-60", "NONVALID"},
      {"T@", "25:00:00", "B!", "", "U@", "F1+1", "NONVALID"},
      {"T@", "1:30", "B!", "", "U!", "F1*1", "90"},
      {"T@", "", "B!", "", "U@", "F1", "00:00:00.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Evaluate(c.name1, c.cell1, c.name2, c.cell2, c.target, c.formula), c.stored)
        << c.formula << " over [" << c.cell1 << "] [" << c.cell2 << "] into " << c.target;
}

TEST_F(FormulaEvaluation, ANonvalidResultPropagatesToLaterFormulas) {
  fieldCount = 3;
  recordData[0][1] = "A!";
  recordData[0][2] = "B!";
  recordData[0][3] = "C!";
  recordData[1][1] = "x";
  // Ascending order matters: field 3 reads the result just stored in field 2. The x in field 1
  // spoils field 2, and the word NONVALID found there spoils field 3.
  for (int f : {2, 3}) {
    fieldFormula[f] = "F" + std::to_string(f - 1) + "+1";
    TranslateFormula(fieldFormula[f], f);
    ASSERT_TRUE(IsCalculatedField(f));
    recordData[1][f] = EvaluateFormula(1, f);
  }
  EXPECT_EQ(recordData[1][2], "NONVALID");
  EXPECT_EQ(recordData[1][3], "NONVALID");
}

TEST_F(FormulaEvaluation, MalformedCodeNeverReadsOutsideTheStack) {
  recordData[0][5] = "E!";
  // The codes lack operands, leave more than one value, hold empty tokens, or hold a character
  // that stands for no field. A sound code ends with exactly one value on the stack.
  const std::vector<std::vector<std::string>> codes = {
      {}, {"+"}, {"1", "-"}, {"1", "2"}, {"1", "2", "+", "*"}, {"", "", ""},
      {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
      {"z"}, {"\xff"},
  };
  for (const auto& code : codes) {
    // Clearing first keeps the tokens of the previous, perhaps longer, code out of this one.
    ClearFormula(5);
    for (size_t p = 0; p < code.size(); ++p) formulaCode[5][p + 1] = code[p];
    formulaCodeLength[5] = static_cast<int>(code.size());
    EXPECT_EQ(EvaluateFormula(1, 5), "NONVALID") << code.size() << " tokens";
  }
  // A length past the table is read only up to position 20.
  for (int p = 1; p <= kMaxFormulaTokens; ++p) formulaCode[5][p] = p == 1 ? "7" : p % 2 ? "+" : "1";
  formulaCodeLength[5] = 1000;
  EXPECT_EQ(EvaluateFormula(1, 5), "NONVALID");  // 20 positions end on an operand: two values left
  // Nineteen positions hold the 7, nine ones and nine plus signs, so the result is 7+9=16.
  formulaCodeLength[5] = 19;
  EXPECT_EQ(EvaluateFormula(1, 5), "16");
}

TEST(ApplyOperator, DividesByZeroToZero) {
  EXPECT_EQ(ApplyOperator(6, '+', 2), 8);
  EXPECT_EQ(ApplyOperator(6, '-', 2), 4);
  EXPECT_EQ(ApplyOperator(6, '*', 2), 12);
  EXPECT_EQ(ApplyOperator(6, '/', 2), 3);
  // Dividing by zero gives 0 and no error, which is why 1/0 is stored as 0 in the cases above.
  EXPECT_EQ(ApplyOperator(6, '/', 0), 0);
}

TEST(ParseTime, ReadsUpToThreePartsEachFrom0To60) {
  // The last part is always seconds, so 1:30 is 90. Each part may be 60 itself: 00:60:60 is
  // 3600+60=3660. The total may not pass 86400, so 24:00:00 is read and 24:00:00.01 is not. An
  // empty last part counts as 0, but an empty first or middle part is refused.
  struct Case { const char* text; float seconds; };
  const Case cases[] = {
      {"1:30", 90}, {"5", 5}, {"01:02:05.5", 3725.5f}, {"00:60:60", 3660}, {"24:00:00", 86400},
      {"25:00:00", kNoNumber}, {"1:2:3:4", kNoNumber}, {"61", kNoNumber}, {"", 0}, {" ", 0},
      {"1:-1", kNoNumber}, {"abc", kNoNumber}, {"1::2", kNoNumber}, {":5", kNoNumber},
      {"1:2:", 3720}, {"00:01:00.00", 60}, {"24:00:00.01", kNoNumber}, {"1.5:0", 90},
  };
  // Compared with ==, so kNoNumber has to equal itself and cannot be a NaN.
  for (const Case& c : cases) EXPECT_EQ(ParseTime(c.text), c.seconds) << "[" << c.text << "]";
}

TEST(FormatTime, RoundsToHundredthsBeforeSplitting) {
  // Rounding comes first so that 59.999 carries into the minutes as 00:01:00.00 instead of showing
  // 60 seconds. Hours have no upper limit, but a negative time is NONVALID.
  struct Case { float seconds; const char* text; };
  const Case cases[] = {
      {3725.5f, "01:02:05.50"}, {0, "00:00:00.00"}, {59.999f, "00:01:00.00"},
      {86399.999f, "24:00:00.00"}, {3599.996f, "01:00:00.00"}, {59.994f, "00:00:59.99"},
      {86400, "24:00:00.00"}, {360000, "100:00:00.00"}, {.25f, "00:00:00.25"},
      {-1, "NONVALID"}, {kNoNumber, "NONVALID"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
