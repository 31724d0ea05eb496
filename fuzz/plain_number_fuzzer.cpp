// Any text through the two number readings: where the fast reading of a plain
// number takes the text, its value is the full reading's bit for bit, and
// ParseNumber gives that value as a single; where it declines, the full reading
// alone decides.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/number_text.h"
#include "fuzz/fuzz_support.h"

namespace {

template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// As ParseNumber trims its text: blanks at either end.
std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = WithoutBlanks({reinterpret_cast<const char*>(data), size});
  if (text.empty()) {
    Require(SameBits(ParseNumber(text), 0.0f));
    return 0;
  }
  double fast = 0;
  if (!PlainNumberValue(text, fast)) return 0;
  Require(SameBits(fast, LeadingNumberValue(text)));
  // A zero is 0 or the marker, as the text reads; any other plain number fits a single.
  if (fast != 0) Require(SameBits(ParseNumber(text), static_cast<float>(fast)));
  return 0;
}
