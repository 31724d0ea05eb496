// The formula prompt beside a field line: asks until a formula compiles.
#include "console/console.h"
#include "console/input.h"
#include "core/field_layout.h"
#include "formula/formula.h"
#include "menu/menu.h"

namespace {

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // A non-blank exists here, so last >= first: " A+B " gives 1 and 3, hence length 3.
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// Each rejected entry starts another pass, which clears the line and asks again; the accepted text
// is returned with its code already compiled for the field.
std::string PromptFormula(int field, int column, const std::string& promptText) {
  for (;;) {
    if (!promptText.empty()) ShowMessage(promptText);
    Locate(FieldRow(field), column + 2);
    ClearToLineEnd();
    std::string text = TrimBlanks(InputField("UPPERCASE", kMaxFormulaLength));
    CompileFormula(text, field);
    if (formulaError.empty()) return text;
  }
}
