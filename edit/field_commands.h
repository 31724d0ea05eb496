// Field Edit (one field across a range of records) and the fill commands that
// give a newly added field its values: Add_data, Constant_fill, If_use and
// Formula_calculation.
#pragma once

#include <string>

#include "core/state.h"

// The formula prompt stands beside the field line: PromptFormula types it two
// columns further, where the field line shows the formula.
constexpr int kFormulaPromptColumn = 45;

// If_use: the distinct values met in the selecting field (1..n, in order of
// first appearance) and the value typed for each.
extern std::string whenValues[kMaxRecords + 1];
extern std::string useValues[kMaxRecords + 1];

// The field number prompt on the message line: 1 to highest, two digits. With
// emptyQuits an empty entry returns 0; otherwise it is asked again.
int AskFieldNumber(const std::string& prompt, int highest, bool emptyQuits);

void FieldEdit();
// Gives the new field its values; every record holds one blank in it.
void FillNewField(int field);
void AddData(int field);
void ConstantFill(int field);
void IfUse(int field);
void FormulaCalculation(int field);

void ResetFieldCommandState();
