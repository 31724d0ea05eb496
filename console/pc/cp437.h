// Code page 437, the character set of the PC text screen, and its Unicode
// equivalents: the display form of every byte (the glyphs the PC showed for the
// control codes included) and the way back for typed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character the PC shows for a CP437 byte. 0x00 shows as a blank,
// 0x01..0x1F and 0x7F as their glyphs (smileys, arrows, the house).
char32_t Cp437ToUnicode(uint8_t byte);

// The same character as UTF-8 (one to three bytes), for output to a terminal.
std::string_view Cp437ToUtf8(uint8_t byte);

// The CP437 byte of a typed character: ASCII (controls included) stands for
// itself, the accented letters, symbols and line drawing for their byte in
// 0x80..0xFF. The glyphs of the control positions (☺, ♪, ⌂ ...) are display
// forms only: typed, they would arrive as keys (♪ as Enter), so they give
// nothing, like every character the code page lacks.
std::optional<uint8_t> TypedCharacterToCp437(char32_t character);

// The CP437 byte whose display form (Cp437ToUnicode) is the character: the
// glyphs of the control positions give their bytes 1..31 and 127, the blank
// gives 32 (never 0). Nothing for a character the code page lacks, the ASCII
// control characters included. Used where text comes back in the form it was
// shown in (a CSV file), not typed.
std::optional<uint8_t> DisplayedCharacterToCp437(char32_t character);

// Appends the UTF-8 encoding of a character.
void AppendUtf8(char32_t character, std::string& out);

// One UTF-8 character at the start of bytes (which are not empty): the
// character and the number of its bytes. A malformed start (a stray
// continuation byte, an over-long form, a surrogate, past U+10FFFF) gives
// kNotUtf8 and the bytes to pass over; a character cut short by the end of
// bytes gives kUtf8Cut.
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
constexpr char32_t kUtf8Cut = 0xFFFFFFFE;
struct Utf8Character {
  char32_t character;
  size_t length;
};
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace pc
