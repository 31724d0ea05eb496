// The formula table of the open file structure: which fields are calculated,
// clearing a formula, and the search for a field's users.
#include "formula/formula.h"

// Compiled tokens, their count and an accepted flag are kept per field beside the formula text in
// fieldFormula, and a field counts as calculated only while its text is non-empty and its flag is
// set.
std::string formulaCode[kMaxFields + 1][kMaxFormulaTokens + 1];
int formulaCodeLength[kMaxFields + 1];
std::string formulaError;
bool formulaCompiled[kMaxFields + 1];

namespace {

bool IsField(int field) { return field >= 1 && field <= kMaxFields; }

}  // namespace

bool IsCalculatedField(int field) {
  return IsField(field) && !fieldFormula[field].empty() && formulaCompiled[field];
}

void ClearFormula(int field) {
  if (!IsField(field)) return;
  // All 20 slots are emptied because FindFormulaUser scans them without looking at the length.
  for (int p = 1; p <= kMaxFormulaTokens; ++p) formulaCode[field][p].clear();
  formulaCodeLength[field] = 0;
  formulaCompiled[field] = false;
  fieldFormula[field].clear();
}

// Leaves fieldFormula alone.
void ResetFormulaTable() {
  for (int f = 0; f <= kMaxFields; ++f) {
    for (auto& token : formulaCode[f]) token.clear();
    formulaCodeLength[f] = 0;
    formulaCompiled[f] = false;
  }
  formulaError.clear();
}

// Returns the highest-numbered user, or 0 for none; k = 3 looks for tokens starting with 'C' (67).
int FindFormulaUser(int k) {
  if (!IsField(k)) return 0;
  const unsigned char letter = static_cast<unsigned char>(k + 64);
  int last = fieldCount < kMaxFields ? fieldCount : kMaxFields;
  int user = 0;
  for (int m = k; m <= last; ++m)
    for (int p = 1; p <= kMaxFormulaTokens; ++p) {
      const std::string& token = formulaCode[m][p];
      if (!token.empty() && static_cast<unsigned char>(token[0]) == letter) user = m;
    }
  return user;
}
