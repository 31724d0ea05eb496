// The formula compiler: a recursive-descent parser over one character of
// look-ahead that writes postfix code into the formula table, and the
// renumbering of field references that reuses its scanner. Nothing here shows
// anything; the error line is the business of CompileFormula.
#include <cmath>
#include <cstdio>
#include <string_view>

#include "console/number_text.h"
#include "formula/formula.h"

int ClassifyChar(std::string_view text, int pos) {
  if (pos < 1 || pos > static_cast<int>(text.size())) return kEndOfText;
  char c = text[pos - 1];
  if ((c >= '0' && c <= '9') || c == '.') return '0';
  if (c == '+' || c == '-') return '+';
  if (c == '*' || c == '/') return '*';
  return static_cast<unsigned char>(c);
}

namespace {

constexpr int kNoClass = kEndOfText;
// Bracket nesting is bounded so that a formula read from a file cannot drive
// the recursion arbitrarily deep; a typed formula of 25 characters nests at most 12.
constexpr int kMaxNesting = 20;
constexpr int kMaxOperators = 20;

const char kLetters[] = "@ABCDEFGHIJKLMNOPQR";

// Compiler state of one compilation (or one renumbering scan).
std::string_view source;
int scanPos = 1;            // 1-based position of the next unread character
int lookKind = kNoClass;    // class of the character at scanPos
std::string_view tokenText; // the token read last
std::string_view operatorStack[kMaxOperators + 1];
int operatorTop = 0;
int compileField = 0;
int nesting = 0;
// Set when a limit was reached: nothing more is emitted and the message stays.
bool stopped = false;

int SourceLength() { return static_cast<int>(source.size()); }

int ClassifyChar(int pos) { return ::ClassifyChar(source, pos); }

void SetError(std::string message) {
  if (!stopped) formulaError = std::move(message);
}

void SetError(std::string_view quoted, const char* tail) {
  if (!stopped) formulaError.assign(quoted).append(tail);
}

void SkipToEnd() { scanPos = SourceLength() + 1; }

void Stop() {
  if (stopped) return;
  formulaError = kFormulaTooLong;
  stopped = true;
  SkipToEnd();
  lookKind = kNoClass;
}

std::string_view NextToken() {
  int i = scanPos;
  if (lookKind == '0') {
    while (ClassifyChar(i) == '0') ++i;
    --i;
  } else if (lookKind != kNoClass && lookKind != 'F' && lookKind != '+' && lookKind != '*' &&
             lookKind != '(' && lookKind != ')') {
    if (scanPos <= SourceLength()) SetError(source.substr(scanPos - 1, 1), " IS A BAD CHARACTER");
  }
  if (scanPos <= SourceLength() && i >= scanPos)
    tokenText = source.substr(scanPos - 1, i - scanPos + 1);
  else
    tokenText = {};
  scanPos = i + 1;
  lookKind = ClassifyChar(scanPos);
  return tokenText;
}

void Emit(std::string_view token) {
  if (stopped) return;
  int& length = formulaCodeLength[compileField];
  if (length >= kMaxFormulaTokens) {
    Stop();
    return;
  }
  formulaCode[compileField][++length].assign(token);
}

bool Push(std::string_view op) {
  if (stopped) return false;
  if (operatorTop >= kMaxOperators) {
    Stop();
    return false;
  }
  operatorStack[++operatorTop] = op;
  return true;
}

std::string_view Pop() { return operatorTop > 0 ? operatorStack[operatorTop--] : std::string_view{}; }

// The value of a field number as typed, rounded half to even.
float FieldNumberValue(std::string_view digits) { return std::nearbyint(ParseNumber(digits)); }

void ParseSignedExpression();

void ParseFieldRef() {
  std::string_view digits = NextToken();
  float n = FieldNumberValue(digits);
  if (n < 1 || n > compileField)
    SetError(digits, " IS A BAD FIELD NUMBER");
  else if (n == compileField)
    SetError(digits, " IS A CIRCULAR REFERENCE");
  else
    Emit(std::string_view(kLetters + static_cast<int>(n), 1));
}

void ParseFactor() {
  if (lookKind == kNoClass) {
    // The text ends where an operand is expected; an empty formula is valid.
    if (!source.empty()) SetError(kMissingOperand);
    return;
  }
  int kind = lookKind;
  std::string_view token = NextToken();
  switch (kind) {
    case '0':
      Emit(token);
      break;
    case 'F':
      if (lookKind != '0') {
        SetError("MISSING FIELD NUMBER");
        return;
      }
      ParseFieldRef();
      break;
    case '(':
      if (nesting >= kMaxNesting) {
        Stop();
        return;
      }
      ++nesting;
      ParseSignedExpression();
      --nesting;
      if (stopped) return;
      if (NextToken() != ")") {
        SkipToEnd();
        SetError("NO CLOSING BRACKETS");
      }
      break;
    case ')':
      NextToken();
      SkipToEnd();
      SetError("NO OPENING BRACKETS");
      break;
    case '+':
    case '*':
      SkipToEnd();
      lookKind = kNoClass;
      SetError(kMissingOperand);
      break;
    default:
      // A bad character: NextToken has set its message.
      SkipToEnd();
      lookKind = kNoClass;
      break;
  }
}

// operand { operator operand }, left-associative: each operator is stacked while
// its right operand is parsed, then emitted.
void ParseOperations(int operatorKind, void (*parseOperand)()) {
  parseOperand();
  while (!stopped && lookKind == operatorKind) {
    if (!Push(NextToken())) return;
    parseOperand();
    if (stopped) return;
    Emit(Pop());
  }
}

void ParseTerm() { ParseOperations('*', ParseFactor); }

void ParseExpression() { ParseOperations('+', ParseTerm); }

void ParseSignedExpression() {
  if (lookKind != '+') {
    ParseExpression();
    return;
  }
  Emit("0");
  if (!Push(NextToken())) return;
  ParseExpression();
  if (stopped) return;
  Emit(Pop());
}

void StartScan(std::string_view text) {
  source = text;
  scanPos = 1;
  lookKind = ClassifyChar(1);
  tokenText = {};
  operatorTop = 0;
  nesting = 0;
  stopped = false;
}

// Digits of a whole number, without blanks or leading zeros.
std::string WholeNumberText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
  return buffer;
}

}  // namespace

bool TranslateFormula(const std::string& text, int field) {
  formulaError.clear();
  if (field < 1 || field > kMaxFields) {
    formulaError = std::to_string(field) + " IS A BAD FIELD NUMBER";
    return false;
  }
  // The whole code is cleared, not only its length: FindFormulaUser reads every position.
  for (int p = 1; p <= kMaxFormulaTokens; ++p) formulaCode[field][p].clear();
  formulaCodeLength[field] = 0;
  compileField = field;
  StartScan(text);

  int balance = 0;
  for (char c : text) {
    if (c == ')') ++balance;
    else if (c == '(') --balance;
  }
  if (balance != 0) {
    formulaError = "MISMATCHED BRACKETS";
  } else {
    ParseSignedExpression();
    if (!stopped && lookKind != kNoClass) formulaError = "MISSING OPERATOR";
  }
  formulaCompiled[field] = formulaError.empty();
  return formulaCompiled[field];
}

bool RenumberedText(const std::string& formula, int threshold, int delta, std::string& newText) {
  // Scanning reports bad characters through formulaError; only a compilation may set it.
  std::string keptError = formulaError;
  StartScan(formula);
  std::string text;
  bool changed = false;
  while (lookKind != kNoClass) {
    std::string_view token = NextToken();
    text.append(token);
    // The token after an F is its field number whatever it is: in FF3 the second
    // F is that number (no reference), so the 3 is a plain number and stays.
    if (token == "F") {
      std::string_view digits = NextToken();
      float n = FieldNumberValue(digits);
      if (n >= threshold) {
        text += WholeNumberText(n + static_cast<float>(delta));
        changed = true;
      } else {
        text.append(digits);
      }
    }
  }
  formulaError = keptError;
  if (changed) newText = text;
  return changed;
}
