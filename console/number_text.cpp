#include "console/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Length of the leading number: optional sign, digits and one point, and an
// exponent (E or D, optional sign, digits) when digits follow it.
size_t LeadingNumberLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') point = true; else digits = true;
    ++i;
  }
  if (!digits) return 0;
  if (i < text.size() && IsExponentLetter(text[i])) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// True when a number too large or too small for a double is the large kind: the
// place of its first significant digit, moved by its exponent, lies before the
// point. (Out of range means a decimal exponent beyond 300 either way.)
bool TooLarge(std::string_view number) {
  long place = 0;  // integer digits from the first significant one, or minus the zeros behind the point
  bool point = false, significant = false;
  size_t i = number[0] == '-' ? 1 : 0;
  for (; i < number.size() && !IsExponentLetter(number[i]); ++i) {
    if (number[i] == '.') {
      point = true;
      continue;
    }
    if (number[i] != '0') significant = true;
    if (significant && !point) ++place;
    else if (!significant && point) --place;
  }
  if (!significant) return false;
  bool negative = i + 1 < number.size() && number[i + 1] == '-';
  long exponent = 0;
  for (; i < number.size(); ++i)
    if (IsDigit(number[i])) exponent = std::min(exponent * 10 + (number[i] - '0'), 1L << 40);
  return place + (negative ? -exponent : exponent) > 0;
}

// The value of a leading number already delimited, however long; an exponent D
// is read as E. Beyond the range of a double: infinity, or 0 for a tiny value.
double ValueOf(std::string_view number) {
  if (number.front() == '+') number.remove_prefix(1);  // from_chars takes no plus sign
  std::string withE;
  if (size_t d = number.find_first_of("Dd"); d != std::string_view::npos) {
    withE = number;
    withE[d] = 'E';
    number = withE;
  }
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range)
    return TooLarge(number) ? std::numeric_limits<double>::infinity() : 0.0;
  return value;
}

// A text whose leading number is 0 is a zero only when it reads as one:
// a sign first, a point in position 1 or 2, and then a "0".
bool ReallyZero(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '0') return true;
    if ((c == '+' || c == '-') && i == 0) continue;
    if (c == '.' && i <= 1) continue;
    return false;
  }
  return true;
}

// The fast reading (PlainNumberValue). The digits make an integer a double
// holds exactly, and one division by an exact power of ten rounds once, so the
// value is the one the full reading gives. Inlined into ParseNumber, whose
// common case it is.
[[gnu::always_inline]] inline bool ReadPlainNumber(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  // The digits make one integer; past 15 of them it may wrap, but is not used.
  uint64_t digits = 0;
  const char* first = p;
  while (p < end && IsDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
  long count = p - first, decimals = 0;
  if (p < end && *p == '.') {
    first = ++p;
    while (p < end && IsDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    decimals = p - first;
    count += decimals;
  }
  if (count == 0 || count > 15 || (p < end && IsExponentLetter(*p))) return false;
  value = static_cast<double>(digits);
  if (decimals > 0) value /= kPowersOfTen[decimals];
  if (negative) value = -value;
  return true;
}

}  // namespace

bool PlainNumberValue(std::string_view text, double& value) { return ReadPlainNumber(text, value); }

double LeadingNumberValue(std::string_view text) {
  size_t length = LeadingNumberLength(text);
  return length ? ValueOf(text.substr(0, length)) : 0.0;
}

float ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return 0.0f;
  double value = 0.0;
  if (!ReadPlainNumber(text, value)) value = LeadingNumberValue(text);
  if (value == 0.0) return ReallyZero(text) ? 0.0f : kNoNumber;
  float single = static_cast<float>(value);
  if (!std::isfinite(single)) return kNoNumber;
  return single;
}

bool InRange(float lowest, float value, float highest) { return lowest <= value && value <= highest; }

std::string ShortestText(float value) {
  if (value == 0.0f || !std::isfinite(value)) return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string text = buffer;
  std::string exponent;
  if (auto e = text.find('e'); e != std::string::npos) {
    // e+07 -> E+07: sign and at least two digits, as printed by the PC.
    int power = std::atoi(text.c_str() + e + 1);
    char tail[16];  // room for any int, though a float's exponent has two digits
    std::snprintf(tail, sizeof tail, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
    exponent = tail;
    text.erase(e);
  }
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text.compare(0, 2, "0.") == 0) text.erase(0, 1);
  else if (text.compare(0, 3, "-0.") == 0) text.erase(1, 1);
  return text + exponent;
}

std::string NumberText(float value) { return (value < 0 ? "" : " ") + ShortestText(value); }

std::string RoundText(std::string_view text, int decimals) {
  float factor = std::pow(10.0f, static_cast<float>(decimals));
  float value = ParseNumber(text);
  float rounded = std::floor(value * factor + 0.5f) / factor;
  if (rounded == 0.0f) rounded = 0.0f;  // no "-0"
  return ShortestText(rounded);
}
