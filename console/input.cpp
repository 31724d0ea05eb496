// The line editor with its input filters, the bounded number prompt, the
// Yes/No prompts and the one-key chooser.
#include "console/input.h"

#include "console/console.h"

namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool FilterUpperCases(const std::string& filter) {
  return filter == "UPPERCASE" || filter == "NOPUNC" || filter == "NOCOMMA";
}

bool FilterAllows(const std::string& filter, char key, const std::string& typed) {
  unsigned char c = static_cast<unsigned char>(key);
  if (c < 32 || c == '"') return false;
  bool letter = IsLetter(c), digit = IsDigit(c), blank = c == ' ', comma = c == ',';
  bool sign = c == '+' || c == '-', point = c == '.';
  bool other = !letter && !digit && !blank && !comma && !sign && !point;
  bool first = typed.empty();
  bool noPointYet = typed.find('.') == std::string::npos;
  if (filter == "UPPERCASE" || filter == "LOWERCASE" || filter == "NOFEED") return true;
  if (filter == "LETTERS") return letter || blank || sign || other;
  if (filter == "NUMERIC") return digit || (sign && first) || (point && noPointYet);
  if (filter == "DOLLARS")
    return letter || digit || blank || other || (sign && first) || (point && noPointYet);
  if (filter == "WHOLE") return digit;
  if (filter == "INTEGER") return digit || sign;
  if (filter == "NOPUNC") return letter || digit;
  if (filter == "NOCOMMA") return !comma;
  if (filter == "NOSPACE") return !blank && !comma;
  return filter.find(key) != std::string::npos;
}

std::string InputField(const std::string& filter, int maxLength) {
  ShowCursor(true);
  const bool noFeed = filter == "NOFEED";
  const std::string rules = noFeed ? "LOWERCASE" : filter;
  const bool upper = FilterUpperCases(rules);
  const int row = CursorRow();
  const int start = CursorColumn();
  std::string typed;
  for (;;) {
    std::string code = NextKey();
    char key = code[0];
    if (key == key::kEnter) break;
    if (upper) key = UpperCaseLetter(key);
    if (key == key::kBackspace) {
      if (typed.empty()) continue;
      typed.pop_back();
      int column = start + static_cast<int>(typed.size());
      if (column <= 80) {
        Locate(row, column);
        PrintText(" ");
        Locate(row, column);
      }
      continue;
    }
    if (static_cast<int>(typed.size()) >= maxLength || !FilterAllows(rules, key, typed)) continue;
    // The character goes where the text ends; behind column 80 it is kept but not shown.
    int column = start + static_cast<int>(typed.size());
    typed += key;
    if (column <= 80) {
      Locate(row, column);
      PrintText(std::string(1, key));
    }
  }
  if (!noFeed) PrintLine();
  return typed;
}

float InputNumber(const std::string& prompt, float lowest, float highest, int maxLength,
                  const std::string& filter, int mode) {
  if (!prompt.empty())
    PrintText(prompt + " [" + NumberText(lowest) + " .." + NumberText(highest) + " ] .. ");
  const int row = CursorRow(), column = CursorColumn();
  float result = kNoNumber;
  for (bool accepted = false; !accepted;) {
    // Each pass starts with no number, so a refused entry is never returned later.
    result = kNoNumber;
    Locate(row, column);
    BlankField(maxLength);
    std::string text = InputField(filter, maxLength);
    if (text.empty()) {
      accepted = mode == -1;
      continue;
    }
    result = ParseNumber(text);
    accepted = InRange(lowest, result, highest);
    if (!accepted && mode == 999 && result > highest) {
      Beep();
      std::string answer = AskYesNo("EXCEEDS MAXIMUM - ACCEPT?");
      Locate(row + 1, 1);
      BlankField(37);
      accepted = answer == "Y";
    }
  }
  return result;
}

namespace {

// The Yes/No prompts: the offer starts at N, arrows and the right button turn it
// over, Enter takes it, and the letters of `answers` are taken as typed.
std::string AskLetter(const std::string& prompt, const std::string& choices,
                      const std::string& answers) {
  if (!prompt.empty()) PrintText(prompt + choices);
  ClearToLineEnd();
  const int row = CursorRow(), column = CursorColumn();
  std::string offer = "N";
  std::string answer;
  while (answer.empty()) {
    Locate(row, column);
    PrintText(offer);
    Locate(row, column);
    std::string code = WaitKey();
    char key = code[0];
    if (key == key::kEnter) {
      answer = offer;
    } else if (key == key::kUp || key == key::kDown || key == key::kLeft || key == key::kRight ||
               key == key::kRightButton) {
      offer = offer == "N" ? "Y" : "N";
    } else if (answers.find(key) != std::string::npos) {
      answer = code;
    } else {
      Beep();
    }
  }
  PrintLine(answer);
  return answer;
}

}  // namespace

std::string AskYesNo(const std::string& prompt) { return AskLetter(prompt, " [Y/N] .. ", "YN"); }

std::string AskYesNoQuit(const std::string& prompt) {
  return AskLetter(prompt, " [Y/N/Quit] .. ", "YNQ");
}

int PickNumber(const std::string& prompt, int lowest, int highest, int kind) {
  const int base = kind == 1 ? '0' : 'A';
  // Values below 0 have no character; the top is kept within the character set.
  if (lowest < 0) lowest = 0;
  if (lowest > 255 - base) lowest = 255 - base;
  if (highest > 255 - base) highest = 255 - base;
  if (highest < lowest) highest = lowest;
  auto shown = [base](int value) { return std::string(1, static_cast<char>(base + value)); };
  PrintText(prompt + " [" + shown(lowest) + " .. " + shown(highest) + "] .. ");
  ClearToLineEnd();
  const int row = CursorRow(), column = CursorColumn();
  int offer = lowest;
  for (;;) {
    Locate(row, column);
    PrintText(shown(offer));
    Locate(row, column);
    std::string code = WaitKey();
    int key = static_cast<unsigned char>(code[0]);
    if (key == key::kEnter) break;
    if (key == key::kUp || key == key::kLeft) {
      offer = offer == lowest ? highest : offer - 1;
    } else if (key == key::kDown || key == key::kRight || key == key::kRightButton) {
      offer = offer == highest ? lowest : offer + 1;
    } else if (key >= base + lowest && key <= base + highest) {
      offer = key - base;
      break;
    } else {
      Beep();
    }
  }
  PrintLine(shown(offer));
  return offer;
}
