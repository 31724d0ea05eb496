#include "report/templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

std::string TextTemplate(int width) { return std::string(std::max(width, 0), '_'); }

std::string FormatText(const std::string& tmpl, const std::string& text) {
  std::string cell;
  AppendFormattedText(cell, tmpl, text);
  return cell;
}

void AppendFormattedText(std::string& line, const std::string& tmpl, const std::string& text) {
  size_t shown = std::min(text.size(), tmpl.size());
  line.append(text, 0, shown);
  line.append(tmpl.size() - shown, ' ');
}

namespace {

// The digits of |value| x 10^decimals, rounded to a whole number, without a
// point ("123450" for 1234.5 to 2 places), written somewhere in `room`.
std::string_view ScaledDigits(double magnitude, int decimals, char (&room)[400]) {
  static constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000};
  double scale = decimals < 6 ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
  double scaled = std::round(magnitude * scale);
  // A whole number below 2^64 converts exactly as an integer, and far faster
  // than through the formatted print, which takes the rest.
  if (scaled < 18446744073709551616.0) {
    // Two digits per step, from the right.
    static constexpr auto kPairs = [] {
      std::array<char, 200> pairs{};
      for (int k = 0; k < 100; ++k) {
        pairs[2 * k] = static_cast<char>('0' + k / 10);
        pairs[2 * k + 1] = static_cast<char>('0' + k % 10);
      }
      return pairs;
    }();
    char* first = std::end(room);
    uint64_t n = static_cast<uint64_t>(scaled);
    for (; n >= 100; n /= 100) {
      first -= 2;
      std::memcpy(first, &kPairs[2 * (n % 100)], 2);
    }
    if (n >= 10) {
      first -= 2;
      std::memcpy(first, &kPairs[2 * n], 2);
    } else {
      *--first = static_cast<char>('0' + n);
    }
    return {first, static_cast<size_t>(std::end(room) - first)};
  }
  return {room, static_cast<size_t>(std::snprintf(room, sizeof room, "%.0f", scaled))};
}

}  // namespace

std::string FormatNumber(const std::string& tmpl, float value) {
  std::string cell;
  AppendFormattedNumber(cell, tmpl, value);
  return cell;
}

void AppendFormattedNumber(std::string& line, const std::string& tmpl, float value) {
  const int width = static_cast<int>(tmpl.size());
  size_t point = tmpl.find('.');
  const int decimals = point == std::string::npos ? 0 : width - static_cast<int>(point) - 1;
  if (!std::isfinite(value)) {
    line += value < 0 ? "%-INF" : (value > 0 ? "%INF" : "%NAN");
    return;
  }
  char room[400];
  const std::string_view digits = ScaledDigits(std::fabs(static_cast<double>(value)), decimals, room);
  const int count = static_cast<int>(digits.size());
  // The body: a minus unless it rounds to all zeros, the whole part (a 0 when
  // the digits are all decimals), the point and the decimals.
  const bool minus = value < 0 && !(count == 1 && digits[0] == '0');
  const bool wholeZero = count <= decimals;
  const int wholeDigits = wholeZero ? 1 : count - decimals;
  int length = minus + wholeDigits + (decimals > 0 ? 1 + decimals : 0);
  // Below 1 the 0 before the point is the first thing to give up for room.
  const bool dropZero = length > width && decimals > 0 && wholeZero && length - 1 <= width;
  if (dropZero) --length;
  const bool fits = length <= width;
  const size_t start = line.size();
  line.resize(start + (fits ? width : length + 1), ' ');
  char* out = line.data() + start + (fits ? width - length : 0);
  if (!fits) *out++ = '%';
  if (minus) *out++ = '-';
  if (!wholeZero) out = std::copy(digits.begin(), digits.begin() + wholeDigits, out);
  else if (!dropZero) *out++ = '0';
  if (decimals > 0) {
    *out++ = '.';
    if (wholeZero) out = std::fill_n(out, decimals - count, '0');
    std::copy(digits.end() - std::min(count, decimals), digits.end(), out);
  }
}
