// Compilation with its message on the error line, as the prompt, the file
// reader and the renumbering need it, and the upkeep of the formula table when
// fields are deleted or inserted.
#include "formula/formula.h"
#include "menu/menu.h"

void CompileFormula(const std::string& text, int field) {
  if (!TranslateFormula(text, field)) ShowError(formulaError);
}

void RenumberFieldRefs(int field, int threshold, int delta) {
  if (field < 1 || field > kMaxFields) return;
  std::string newText;
  if (!RenumberedText(fieldFormula[field], threshold, delta, newText)) return;
  fieldFormula[field] = newText;
  CompileFormula(newText, field);
}

namespace {

void MoveFormula(int from, int to) {
  fieldFormula[to] = fieldFormula[from];
  for (int p = 1; p <= kMaxFormulaTokens; ++p) formulaCode[to][p] = formulaCode[from][p];
  formulaCodeLength[to] = formulaCodeLength[from];
  formulaCompiled[to] = formulaCompiled[from];
}

bool IsSlotPair(int j) { return j >= 1 && j + 1 <= kMaxFields; }

}  // namespace

void ShiftFormulaDown(int j, int k) {
  if (!IsSlotPair(j)) return;
  MoveFormula(j + 1, j);
  if (!fieldFormula[j].empty()) RenumberFieldRefs(j, k, -1);
}

void ShiftFormulaUp(int j, int k) {
  if (!IsSlotPair(j)) return;
  MoveFormula(j, j + 1);
  if (!fieldFormula[j + 1].empty()) RenumberFieldRefs(j + 1, k, +1);
}
