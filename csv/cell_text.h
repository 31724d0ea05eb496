// Cell text between the CSV file and the database file: code page 437 in the
// database, UTF-8 in the CSV (or the bytes as they are with --cp437), and the
// fixes a cell of the database needs on the way in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The longest cell, name or field line that comes in: the longest text of the PC.
constexpr size_t kLongestCell = 255;

// A cell of the database as the CSV file holds it: UTF-8 (each byte's display
// form, as the screen shows it), or the bytes as they are. The cell itself when
// it is plain ASCII, else its text in `scratch`. Nothing, with the message, for
// a byte that has no character (NUL) in UTF-8.
std::optional<std::string_view> CellInCsv(std::string_view cell, bool asCp437, std::string& scratch,
                                          std::string& fault);

// What was fixed in the cells that came in.
struct CellFixes {
  int quotes = 0;    // double quotes made apostrophes
  int lineEnds = 0;  // line ends made blanks
};

// A cell of the CSV file as the database holds it: UTF-8 converted to code
// page 437 (or the bytes as they are), a double quote made an apostrophe and a
// line end (CR LF, LF or CR) a blank, each counted in `fixes`. Without fixes
// (a field line) both are kept as they are, for the name check to refuse.
// False, with the message, for bytes that are not UTF-8, a character with no
// code page 437 form, one a cell cannot hold, or more than 255 characters.
bool CellFromCsv(std::string_view text, bool asCp437, std::string& cell, CellFixes* fixes,
                 std::string& fault);
