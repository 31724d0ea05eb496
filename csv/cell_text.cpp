#include "csv/cell_text.h"

#include <cstdio>

#include "console/pc/cp437.h"

namespace {

bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

// Byte 26 ends a database file wherever it stands, and the line ends end the
// cell's line: no cell holds them.
bool CellCanHold(uint8_t byte) { return byte != 26 && byte != '\n' && byte != '\r'; }

std::string CodePointName(char32_t character) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(character));
  return buffer;
}

// The next character of the text at pos as a code page 437 byte, pos moved
// past it; false with the message when there is none.
bool NextByte(std::string_view text, size_t& pos, bool asCp437, uint8_t& byte, std::string& fault) {
  byte = static_cast<uint8_t>(text[pos]);
  if (asCp437 || IsPrintableAscii(text[pos])) {
    ++pos;
    return true;
  }
  pc::Utf8Character decoded = pc::DecodeUtf8(text.substr(pos));
  if (decoded.character == pc::kNotUtf8 || decoded.character == pc::kUtf8Cut) {
    fault = "bytes that are not UTF-8 (a file in code page 437 is read with --cp437)";
    return false;
  }
  std::string_view shown = text.substr(pos, decoded.length);
  pos += decoded.length;
  auto found = pc::DisplayedCharacterToCp437(decoded.character);
  if (!found) {
    // A control character is named by its code point alone: shown, it would act.
    bool control = decoded.character < 0x20 || (decoded.character >= 0x7F && decoded.character < 0xA0);
    fault = "the character " + (control ? "" : std::string(shown) + " ") + "(" +
            CodePointName(decoded.character) + ") has no code page 437 form";
    return false;
  }
  byte = *found;
  return true;
}

}  // namespace

std::optional<std::string_view> CellInCsv(std::string_view cell, bool asCp437, std::string& scratch,
                                          std::string& fault) {
  size_t plain = 0;
  while (plain < cell.size() && IsPrintableAscii(cell[plain])) ++plain;
  if (asCp437 || plain == cell.size()) return cell;
  // Runs of printable ASCII go as they are; every other byte as its character.
  scratch.assign(cell.substr(0, plain));
  for (size_t pos = plain; pos < cell.size(); ++pos) {
    auto byte = static_cast<uint8_t>(cell[pos]);
    if (byte == 0) {
      fault = "a NUL byte, which has no character (--cp437 writes the bytes as they are)";
      return std::nullopt;
    }
    if (IsPrintableAscii(cell[pos])) scratch += cell[pos];
    else scratch.append(pc::Cp437ToUtf8(byte));
  }
  return scratch;
}

bool CellFromCsv(std::string_view text, bool asCp437, std::string& cell, CellFixes* fixes,
                 std::string& fault) {
  cell.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    // A run of printable ASCII but the double quote goes as it is.
    size_t run = pos;
    while (run < text.size() && IsPrintableAscii(text[run]) && text[run] != '"') ++run;
    if (run > pos) {
      cell.append(text.substr(pos, run - pos));
      pos = run;
      if (cell.size() > kLongestCell) break;
      continue;
    }
    char c = text[pos];
    if (!fixes && (c == '\r' || c == '\n' || c == '"')) {
      ++pos;
      cell += c;
    } else if (c == '\r' || c == '\n') {
      pos += c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
      cell += ' ';
      ++fixes->lineEnds;
    } else if (c == '"') {
      ++pos;
      cell += '\'';
      ++fixes->quotes;
    } else {
      uint8_t byte = 0;
      if (!NextByte(text, pos, asCp437, byte, fault)) return false;
      if (!CellCanHold(byte)) {
        fault = asCp437 ? "byte 26, which ends a database file, cannot be stored in a cell"
                        : "the character " + std::string(pc::Cp437ToUtf8(byte)) + " cannot be stored in a cell";
        return false;
      }
      cell += static_cast<char>(byte);
    }
    if (cell.size() > kLongestCell) break;
  }
  if (cell.size() <= kLongestCell) return true;
  fault = "a cell longer than 255 characters";
  return false;
}
