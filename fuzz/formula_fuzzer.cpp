// Any text as the formula of any field, as a damaged database file can hold it:
// compilation never crashes and never writes past 20 tokens; an accepted formula
// is well-formed postfix code over earlier fields and evaluates over a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formula/formula.h"

namespace {

void SetUpRecord() {
  static const char* const names[kMaxFields + 1] = {
      "", "A!", "B#", "C$", "D@", "E", "F!", "G#", "H$", "I@",
      "J!", "K!", "L#", "M$", "N@", "O", "P!", "Q#", "R$"};
  static const char* const cells[kMaxFields + 1] = {
      "", "3", "", "12.5", "01:02:05.5", "abc", "0", "-2.5", "1E30", "24:00:00",
      "NONVALID", ".25", "-31999", " ", "25:00:00", "7", "1E-30", "999999", "2"};
  fieldCount = kMaxFields;
  recordCount = 1;
  recordOrder[1] = 1;
  for (int f = 1; f <= kMaxFields; ++f) {
    recordData[0][f] = names[f];
    recordData[1][f] = cells[f];
  }
}

bool IsOperator(const std::string& token) {
  return token == "+" || token == "-" || token == "*" || token == "/";
}

// Every token an operator, a number or a reference to an earlier field, and the
// stack never short: one value left at the end.
void CheckWellFormed(int field) {
  int depth = 0;
  for (int p = 1; p <= formulaCodeLength[field]; ++p) {
    const std::string& token = formulaCode[field][p];
    if (token.empty()) std::abort();
    if (IsOperator(token)) {
      if (depth < 2) std::abort();
      --depth;
    } else {
      if (token[0] > '@' && (token.size() != 1 || token[0] - 64 >= field)) std::abort();
      ++depth;
    }
  }
  if (formulaCodeLength[field] > 0 && depth != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SetUpRecord(), true);
  (void)ready;
  if (size == 0) return 0;
  int field = 1 + data[0] % kMaxFields;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  bool accepted = TranslateFormula(text, field);
  if (formulaCodeLength[field] < 0 || formulaCodeLength[field] > kMaxFormulaTokens) std::abort();
  for (int p = formulaCodeLength[field] + 1; p <= kMaxFormulaTokens; ++p)
    if (!formulaCode[field][p].empty()) std::abort();
  if (accepted != formulaError.empty()) std::abort();

  if (accepted) {
    CheckWellFormed(field);
    if (formulaCodeLength[field] > 0 && EvaluateFormula(1, field).empty()) std::abort();
  } else {
    // Code left by a failed compilation is never evaluated, but must not break the evaluator.
    EvaluateFormula(1, field);
  }
  std::string renumbered;
  RenumberedText(text, 1 + data[0] % 7, data[0] & 1 ? 1 : -1, renumbered);
  ParseTime(text);
  return 0;
}
