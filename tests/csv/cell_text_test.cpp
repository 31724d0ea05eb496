// Cells between code page 437 and the CSV file: the conversion both ways and
// the fixes and refusals on the way in.
#include "csv/cell_text.h"

#include <gtest/gtest.h>

namespace {

std::string ToCsv(std::string_view cell, bool asCp437 = false) {
  std::string scratch, fault;
  std::optional<std::string_view> text = CellInCsv(cell, asCp437, scratch, fault);
  EXPECT_TRUE(text) << fault;
  return std::string(text.value_or(""));
}

TEST(CellText, EveryByteACellCanHoldComesBackFromItsUtf8Form) {
  for (int b = 1; b < 256; ++b) {
    if (b == 10 || b == 13 || b == 26 || b == '"') continue;  // no stored cell holds them
    std::string cell(1, static_cast<char>(b)), back, fault;
    CellFixes fixes;
    ASSERT_TRUE(CellFromCsv(ToCsv(cell), false, back, &fixes, fault)) << b << ": " << fault;
    EXPECT_EQ(back, cell) << b;
  }
  EXPECT_EQ(ToCsv(" M\x81ller \xB3 \x01"), " Müller │ ☺");
  EXPECT_EQ(ToCsv(" M\x81ller", true), " M\x81ller");
}

TEST(CellText, ANulByteHasNoUtf8FormButPassesAsCp437) {
  std::string scratch, fault;
  EXPECT_FALSE(CellInCsv(std::string("a\0b", 3), false, scratch, fault));
  EXPECT_NE(fault.find("NUL"), std::string::npos);
  EXPECT_EQ(ToCsv(std::string("a\0b", 3), true), std::string("a\0b", 3));
}

TEST(CellText, FixesQuotesAndLineEndsAndCountsThem) {
  struct Case {
    const char* text;
    const char* cell;
    int quotes, lineEnds;
  } cases[] = {
      {"say \"hi\"", "say 'hi'", 2, 0},
      {"two\r\nlines", "two lines", 0, 1},  // CR LF is one line end
      {"a\nb\rc", "a b c", 0, 2},
      {"\r\n\r\n", "  ", 0, 2},
      {"plain", "plain", 0, 0},
  };
  for (const auto& c : cases) {
    for (bool asCp437 : {false, true}) {
      std::string cell, fault;
      CellFixes fixes;
      ASSERT_TRUE(CellFromCsv(c.text, asCp437, cell, &fixes, fault)) << c.text << ": " << fault;
      EXPECT_EQ(cell, c.cell);
      EXPECT_EQ(fixes.quotes, c.quotes) << c.text;
      EXPECT_EQ(fixes.lineEnds, c.lineEnds) << c.text;
    }
  }
}

TEST(CellText, RefusesWhatNoCellCanHold) {
  struct Case {
    std::string text;
    bool asCp437;
    const char* fault;  // a part of the message
  } cases[] = {
      {"caf\xC3", false, "not UTF-8"},             // cut short
      {"\xC0\xAF", false, "not UTF-8"},            // over-long
      {"\xED\xA0\x80", false, "not UTF-8"},        // a surrogate
      {"\x81", false, "not UTF-8"},                // code page 437 read as UTF-8
      {"5 €", false, "€ (U+20AC) has no code page 437 form"},
      {"a\tb", false, "the character (U+0009) has no code page 437 form"},
      {"→", false, "→ cannot be stored"},         // the glyph of byte 26
      {"♪", false, "♪ cannot be stored"},         // the glyph of byte 13
      {"\x1a", true, "byte 26"},
      {std::string(256, 'x'), false, "longer than 255"},
      {std::string(128, '\xE9'), true, ""},       // 128 bytes as they are: taken
  };
  for (const auto& c : cases) {
    std::string cell, fault;
    CellFixes fixes;
    bool taken = CellFromCsv(c.text, c.asCp437, cell, &fixes, fault);
    if (*c.fault == '\0') {
      EXPECT_TRUE(taken) << fault;
      continue;
    }
    EXPECT_FALSE(taken) << c.text;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << ": " << fault;
  }
}

TEST(CellText, TheLimitIs255CharactersNotBytes) {
  std::string accented;
  for (int i = 0; i < 255; ++i) accented += "é";  // two bytes of UTF-8 each
  std::string cell, fault;
  CellFixes fixes;
  ASSERT_TRUE(CellFromCsv(accented, false, cell, &fixes, fault)) << fault;
  EXPECT_EQ(cell, std::string(255, '\x82'));
  EXPECT_FALSE(CellFromCsv(accented + "e", false, cell, &fixes, fault));
}

}  // namespace
