// The MATHTOOL module: the formula table, the compiler from formula text to
// postfix code, evaluation of calculated fields, and time values.
#pragma once

#include <string>
#include <string_view>

#include "console/number_text.h"
#include "core/state.h"

constexpr int kMaxFormulaTokens = 20;
constexpr int kMaxFormulaLength = 25;

// formulaCode[f][1..20]: postfix tokens of field f; formulaCodeLength[f] of them are used.
extern std::string formulaCode[kMaxFields + 1][kMaxFormulaTokens + 1];
extern int formulaCodeLength[kMaxFields + 1];
// Message of the last compilation; empty when it succeeded.
extern std::string formulaError;
// formulaCompiled[f]: the last compilation of field f's formula was accepted.
extern bool formulaCompiled[kMaxFields + 1];

// Message of a formula that needs more than 20 tokens, 20 stacked operators or
// 20 nested brackets (possible only for a formula read from a file or a long sum).
inline constexpr char kFormulaTooLong[] = "FORMULA TOO LONG";
// Message of an operator where an operand is expected, or at the end (F1+, F1*-F2).
inline constexpr char kMissingOperand[] = "MISSING OPERAND";

// The class of the character at 1-based position pos of text: '0' for digits and
// the point, '+' for + and -, '*' for * and /, the character itself otherwise,
// and kEndOfText past the end.
constexpr int kEndOfText = -1;
int ClassifyChar(std::string_view text, int pos);

// Compiles text as the formula of field into formulaCode without showing the
// message: sets formulaError (empty when accepted) and formulaCompiled, and
// returns whether the formula was accepted. The whole code of the field is cleared first.
bool TranslateFormula(const std::string& text, int field);
// CompileFormula is TranslateFormula with a rejection shown on the error line.
void CompileFormula(const std::string& text, int field);
std::string PromptFormula(int field, int column, const std::string& promptText);
void ShiftFormulaDown(int j, int k);
void ShiftFormulaUp(int j, int k);
void RenumberFieldRefs(int field, int threshold, int delta);
// The text of formula with every field number not below threshold moved by delta;
// returns false (and leaves newText alone) when no reference changes.
bool RenumberedText(const std::string& formula, int threshold, int delta, std::string& newText);
int FindFormulaUser(int k);
void ClearFormula(int field);

// True when field f has a formula whose code compiled: only such a field is
// calculated. A field whose stored formula failed to compile behaves as a plain field.
bool IsCalculatedField(int field);

std::string EvaluateFormula(int row, int field);
float OperandValue(int row, const std::string& token);
float ApplyOperator(float left, char op, float right);
float ParseTime(const std::string& text);
std::string FormatTime(float seconds);

void ResetFormulaTable();
