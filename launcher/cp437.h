// Code page 437, the character set of the PC screen, shown on a UTF-8 terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace darvrun {

// The Unicode character that shows the CP437 byte on screen (line drawing included;
// 0 shows as a blank, the control range as the PC's glyphs).
char32_t Cp437ToUnicode(uint8_t byte);

// Appends the UTF-8 form of the CP437 byte's character.
void AppendCp437AsUtf8(std::string& out, uint8_t byte);

// The CP437 byte of a Unicode character typed at the keyboard, when the set has one.
std::optional<uint8_t> UnicodeToCp437(char32_t character);

}  // namespace darvrun
