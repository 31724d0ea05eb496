// What the formula tests read back: a field's postfix code as one text.
#pragma once

#include <string>

#include "formula/formula.h"

// The tokens of field's code, separated by blanks ("A .3 B C + * +").
inline std::string CodeOf(int field) {
  std::string code;
  for (int p = 1; p <= formulaCodeLength[field]; ++p) code += (p > 1 ? " " : "") + formulaCode[field][p];
  return code;
}
