// The MATHTOOL module: the formula table, the compiler from formula text to
// postfix code, evaluation of calculated fields, and time values.
#pragma once

#include <string>

#include "core/state.h"

constexpr int kMaxFormulaTokens = 20;
constexpr int kMaxFormulaLength = 25;

// formulaCode[f][1..20]: postfix tokens of field f; formulaCodeLength[f] of them are used.
extern std::string formulaCode[kMaxFields + 1][kMaxFormulaTokens + 1];
extern int formulaCodeLength[kMaxFields + 1];
// Message of the last compilation; empty when it succeeded.
extern std::string formulaError;

void CompileFormula(const std::string& text, int field);
std::string PromptFormula(int field, int column, const std::string& promptText);
void ShiftFormulaDown(int j, int k);
void ShiftFormulaUp(int j, int k);
void RenumberFieldRefs(int field, int threshold, int delta);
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
