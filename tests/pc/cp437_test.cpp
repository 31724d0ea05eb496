/*
 * Checks the conversions between code page 437 and Unicode in both directions. Bytes going to the
 * screen must give distinct, printable characters, while typed characters give a byte or nothing.
 * The two directions are not mirror images: low bytes have glyphs on the screen that cannot be
 * typed.
 */
#include "console/pc/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pc {
namespace {

// Decodes one UTF-8 character (the whole text must be exactly one).
char32_t DecodeSingle(std::string_view text) {
  auto lead = static_cast<uint8_t>(text[0]);
  size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  EXPECT_EQ(text.size(), length);
  // Masks the length bits off the lead byte, then adds six bits for every further byte: E2 94 80
  // gives 2, 0x94 and finally 0x2500, the horizontal line.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
  return c;
}

TEST(Cp437, EveryByteShowsAsItsOwnPrintableCharacter) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    std::string_view utf8 = Cp437ToUtf8(static_cast<uint8_t>(byte));
    ASSERT_FALSE(utf8.empty()) << byte;
    char32_t shown = DecodeSingle(utf8);
    EXPECT_EQ(shown, Cp437ToUnicode(static_cast<uint8_t>(byte))) << byte;
    // Nothing sent to the terminal may act as a control code.
    EXPECT_FALSE(shown < 0x20 || (shown >= 0x7F && shown < 0xA0)) << byte;
    // Byte 0 shows as a blank, the same as byte 0x20, so it is left out of the uniqueness check.
    if (byte != 0) {
      EXPECT_TRUE(seen.insert(shown).second) << "byte " << byte << " shares its glyph";
    }
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0x00, " "},  {0x01, "☺"}, {0x0D, "♪"}, {0x1B, "←"}, {'A', "A"}, {0x7F, "⌂"},
      {0x82, "é"},  {0x9B, "¢"}, {0xB0, "░"}, {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"},
      {0xC4, "─"},  {0xC9, "╔"}, {0xCD, "═"}, {0xDA, "┌"}, {0xDB, "█"}, {0xE1, "ß"},
      {0xE3, "π"},  {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437, TypedCharactersRoundTripForTheUpperHalf) {
  for (int byte = 0x80; byte < 256; ++byte)
    EXPECT_EQ(TypedCharacterToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
}

TEST(Cp437, TypedCharactersOutsideTheCodePageOrDisplayOnlyGiveNothing) {
  for (char32_t c : {U'€', U'ő', U'☺', U'♪', U'⌂', U'😀'}) EXPECT_EQ(TypedCharacterToCp437(c), std::nullopt) << int(c);
  EXPECT_EQ(TypedCharacterToCp437(U'a'), 'a');
  // Byte 13 is shown as a note, but a typed carriage return keeps its control code.
  EXPECT_EQ(TypedCharacterToCp437(U'\r'), 13);
  EXPECT_EQ(TypedCharacterToCp437(U'β'), 0xE1);  // typed beta for the sharp s
}

}  // namespace
}  // namespace pc
