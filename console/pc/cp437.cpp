#include "console/pc/cp437.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace pc {

namespace {

constexpr char32_t kUnicodeOf[256] = {
    // 0x00: blank for NUL, then the glyphs the PC shows for the control codes.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20..0x7E: ASCII.
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
    0x2302,  // 0x7F: the house
    // 0x80: accented letters and currency.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0: shades and line drawing.
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: Greek letters and mathematics; 0xFF is the no-break space.
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters people type for a CP437 glyph that has another code point in
// Unicode (the Greek beta for the sharp s, the micro sign's Greek twin ...).
constexpr std::pair<char32_t, uint8_t> kTypedAliases[] = {
    {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2211, 0xE4}, {0x220A, 0xEE}, {0x2208, 0xEE},
};

struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
  Utf8Table() {
    for (int i = 0; i < 256; ++i) {
      std::string text;
      AppendUtf8(kUnicodeOf[i], text);
      std::copy(text.begin(), text.end(), bytes[i].begin());
      length[i] = static_cast<uint8_t>(text.size());
    }
  }
};

const Utf8Table& utf8Table() {
  static const Utf8Table table;
  return table;
}

// Code points with their bytes, sorted for a binary search back to CP437.
template <size_t size>
using ReverseTable = std::array<std::pair<char32_t, uint8_t>, size>;

template <size_t size>
std::optional<uint8_t> ByteOf(const ReverseTable<size>& table, char32_t character) {
  auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, uint8_t>{character, 0});
  if (it != table.end() && it->first == character) return it->second;
  return std::nullopt;
}

// Typed input: 0x80..0xFF and the aliases.
ReverseTable<128 + std::size(kTypedAliases)> TypedTable() {
  ReverseTable<128 + std::size(kTypedAliases)> entries{};
  size_t n = 0;
  for (int i = 0x80; i < 0x100; ++i) entries[n++] = {kUnicodeOf[i], static_cast<uint8_t>(i)};
  for (const auto& alias : kTypedAliases) entries[n++] = alias;
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Every display form but ASCII's: the glyphs of the control positions 1..31,
// the house (127) and 0x80..0xFF.
ReverseTable<31 + 1 + 128> DisplayTable() {
  ReverseTable<31 + 1 + 128> entries{};
  size_t n = 0;
  for (int i = 1; i < 0x100; ++i)
    if (i < 0x20 || i >= 0x7F) entries[n++] = {kUnicodeOf[i], static_cast<uint8_t>(i)};
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kUnicodeOf[byte]; }

std::string_view Cp437ToUtf8(uint8_t byte) {
  const Utf8Table& table = utf8Table();
  return {table.bytes[byte].data(), table.length[byte]};
}

std::optional<uint8_t> TypedCharacterToCp437(char32_t character) {
  if (character < 0x80) return static_cast<uint8_t>(character);
  static const auto table = TypedTable();
  return ByteOf(table, character);
}

std::optional<uint8_t> DisplayedCharacterToCp437(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<uint8_t>(character);
  if (character < 0x80) return std::nullopt;
  static const auto table = DisplayTable();
  return ByteOf(table, character);
}

Utf8Character DecodeUtf8(std::string_view bytes) {
  auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return {kNotUtf8, 1};
  char32_t character = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {kUtf8Cut, i};
    auto byte = static_cast<uint8_t>(bytes[i]);
    if ((byte & 0xC0) != 0x80) return {kNotUtf8, i};
    character = (character << 6) | (byte & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = character >= kSmallest[length] && character <= 0x10FFFF && !(character >= 0xD800 && character <= 0xDFFF);
  return {valid ? character : kNotUtf8, length};
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace pc
