// Evaluation of calculated fields from their postfix code, and time values.
// Nothing here allocates per token: operands are read from the cells in place.
#include <cmath>
#include <cstdio>
#include <string_view>

#include "console/number_text.h"
#include "formula/formula.h"

namespace {

const char kNonValid[] = "NONVALID";

bool IsOperatorToken(const std::string& token) {
  return token.size() == 1 &&
         (token[0] == '+' || token[0] == '-' || token[0] == '*' || token[0] == '/');
}

int Decimals(int kind) {
  switch (kind) {
    case kCurrency: return 2;
    case kInteger: return 0;
    default: return 4;
  }
}

}  // namespace

float ApplyOperator(float left, char op, float right) {
  switch (op) {
    case '+': return left + right;
    case '-': return left - right;
    case '*': return left * right;
    case '/': return right == 0 ? 0.0f : left / right;
    default: return kNoNumber;
  }
}

float OperandValue(int row, const std::string& token) {
  if (!token.empty() && static_cast<unsigned char>(token[0]) > '@') {
    int n = static_cast<unsigned char>(token[0]) - 64;
    if (n < 1 || n > kMaxFields || row < 0 || row > kMaxRecords) return kNoNumber;
    const std::string& cell = recordData[row][n];
    return FieldKind(recordData[0][n]) == kTime ? ParseTime(cell) : ParseNumber(cell);
  }
  return ParseNumber(token);
}

std::string EvaluateFormula(int row, int field) {
  if (field < 1 || field > kMaxFields || row < 0 || row > kMaxRecords) return kNonValid;
  float valueStack[kMaxFormulaTokens + 1];
  int top = 0;
  int length = formulaCodeLength[field];
  if (length > kMaxFormulaTokens) length = kMaxFormulaTokens;
  for (int p = 1; p <= length; ++p) {
    const std::string& token = formulaCode[field][p];
    if (IsOperatorToken(token)) {
      // Code that would pop an empty stack is no formula: never read below it.
      if (top < 2) return kNonValid;
      float right = valueStack[top--];
      float left = valueStack[top--];
      valueStack[++top] = (left == kNoNumber || right == kNoNumber)
                              ? kNoNumber
                              : ApplyOperator(left, token[0], right);
    } else {
      valueStack[++top] = OperandValue(row, token);  // one push per token: top <= 20
    }
  }
  if (top != 1) return kNonValid;
  float result = valueStack[1];
  // An overflow (1E30*1E30) has no text the program could read back.
  if (result == kNoNumber || !std::isfinite(result)) return kNonValid;

  int kind = FieldKind(recordData[0][field]);
  if (kind == kTime) return FormatTime(result);
  int decimals = Decimals(kind);
  float factor = std::pow(10.0f, static_cast<float>(decimals));
  // Beyond 3.4E+34 the scaled value overflows; such a value has no decimals to round.
  if (!std::isfinite(result * factor)) return ShortestText(result);
  return RoundText(ShortestText(result), decimals);
}

float ParseTime(const std::string& text) {
  std::string_view rest(text);
  float total = 0;
  int parts = 0;
  size_t start = 0;
  for (;;) {
    size_t colon = rest.find(':', start);
    if (colon == std::string_view::npos || colon == start) break;
    if (parts == 2) return kNoNumber;  // a third colon: more than hours, minutes and seconds
    float value = ParseNumber(rest.substr(start, colon - start));
    if (!(value >= 0 && value <= 60)) return kNoNumber;
    total = total * 60 + value;
    ++parts;
    start = colon + 1;
  }
  float value = ParseNumber(rest.substr(start));
  if (!(value >= 0 && value <= 60)) return kNoNumber;
  total = total * 60 + value;
  if (total > 86400) return kNoNumber;
  return total;
}

std::string FormatTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return kNonValid;
  // Rounded to hundredths before the split, so 59.999 seconds carry into the minute.
  double hundredths = std::floor(static_cast<double>(seconds) * 100.0 + 0.5);
  double withinHour = std::fmod(hundredths, 360000.0);
  double hours = (hundredths - withinHour) / 360000.0;
  int rest = static_cast<int>(withinHour);
  int minutes = rest / 6000;
  rest %= 6000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02.0f:%02d:%02d.%02d", hours, minutes, rest / 100,
                rest % 100);
  return buffer;
}
