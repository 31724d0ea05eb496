/*
 * Checks the conversions between text and numbers in both directions, mostly from tables of cases.
 * Parsed values are compared for exact equality, with kNoNumber expected where the text gives no
 * usable number. LeadingNumberValue is the reference for the fast PlainNumberValue, and the last
 * tests cover writing and rounding.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ParseNumber, ReadsTheLeadingNumberOrGivesTheMarker) {
  struct Case { const char* text; float value; };
  // Blank text and a lone "." count as 0, but a wrong first character gives the marker. D works
  // like E: "2.5d-1" is 2.5 / 10 = .25. An exponent without digits is dropped, so "1E" is 1.
  const Case cases[] = {
      {"", 0}, {"  ", 0}, {"abc", kNoNumber}, {"0", 0}, {"-.0", 0}, {"12abc", 12},
      {" 3.5 ", 3.5f}, {"-2", -2}, {"+.25", .25f}, {"1E3", 1000}, {"1e3x", 1000},
      {"0abc", 0}, {"a0", kNoNumber}, {"-x", kNoNumber}, {"1 2", 1}, {"1E", 1},
      {"1E99", kNoNumber}, {".", 0}, {"..5", kNoNumber},
      {"1D3", 1000}, {"2.5d-1", .25f}, {"+1D+2", 100}, {"1D", 1}, {"1E-400", kNoNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << "text: [" << c.text << "]";
}

// Cells read from files have no length limit: the whole text counts.
TEST(ParseNumber, ReadsTextsOfAnyLength) {
  const std::string zeros(400, '0');
  struct Case { std::string text; float value; };
  // Digits and exponent must be weighed together: 1 with 400 zeros overflows a double by itself,
  // yet E-400 brings it back to 1. Likewise 80 zeros behind the point and a 5 make 5E-81, and E81
  // gives 5.
  const Case cases[] = {
      {zeros.substr(0, 64) + "12", 12},
      {"-" + zeros + "3.5D2", -350},
      {"." + zeros.substr(0, 80) + "5E81", 5},
      {"1" + zeros + "E-400", 1},
      {"01" + zeros, kNoNumber},             // far too large, though it starts with a 0
      {"1" + zeros + "E-800", kNoNumber},    // too small for a double, as 1E-400 is
      {"." + zeros + "1", 0},
      {std::string(100, ' ') + "7" + std::string(100, ' '), 7},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << "text: [" << c.text << "]";
}

// The fast reading takes only what it reads exactly as the full reading does.
TEST(PlainNumberValue, TakesPlainNumbersWithTheFullReadingsValue) {
  struct Case { const char* text; bool taken; };
  // The limit lies at 15 digits, which a double holds exactly; zeros behind the point count too.
  const Case cases[] = {
      {"12.5", true}, {"-0", true}, {"+7.", true}, {"12.5.3", true}, {"3 ", true},
      {"123456789012345", true}, {".123456789012345", true}, {"99999999999999.9", true},
      {"1234567890123456", false}, {"-.0000000000000001", false}, {"1E5", false},
      {"2.5d", false}, {"+", false}, {".", false}, {"-+1", false},
  };
  for (const Case& c : cases) {
    double fast = 0;
    ASSERT_EQ(PlainNumberValue(c.text, fast), c.taken) << "text: [" << c.text << "]";
    double full = LeadingNumberValue(c.text);
    if (c.taken) {
      // Compares the bytes because == takes -0 and 0 as equal, and "-0" must keep its sign.
      EXPECT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << "text: [" << c.text << "]";
    }
  }
}

TEST(ShortestText, WritesUpToSevenDigitsWithoutLeadingZero) {
  struct Case { float value; const char* text; };
  // 10000000 has eight digits, so it needs an exponent although 1 digit would describe it.
  const Case cases[] = {
      {3, "3"}, {2.5f, "2.5"}, {.25f, ".25"}, {-.5f, "-.5"}, {0, "0"}, {-0.0f, "0"},
      {1.0f / 3, ".3333333"}, {2.0f / 3, ".6666667"}, {3.3333f, "3.3333"}, {1234567, "1234567"},
      {10000000, "1E+07"}, {12345678, "1.234568E+07"}, {.0001f, ".0001"}, {.00001f, "1E-05"},
      {-1234.5f, "-1234.5"}, {300000, "300000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestText(c.value), c.text) << "value " << c.value;
}

TEST(NumberText, PutsABlankForTheSign) {
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(-2.5f), "-2.5");
  EXPECT_EQ(NumberText(0), " 0");
}

TEST(RoundText, TakesTheFloorOfValueTimesFactorPlusHalf) {
  struct Case { const char* text; int decimals; const char* rounded; };
  // For -2.5 the floor of -2.5 + .5 is -2; for -2.7 it is floor(-2.2) = -3. In plain double
  // arithmetic 1.005 * 100 falls just below 100.5 and would give 1, not 1.01.
  const Case cases[] = {
      {"2.5", 0, "3"}, {"-2.5", 0, "-2"}, {"-2.7", 0, "-3"}, {"-.4", 0, "0"},
      {"3.333333", 4, "3.3333"}, {"3.333333", 2, "3.33"}, {"12.5", 2, "12.5"},
      {"300000.7", 0, "300001"}, {"-.001", 2, "0"}, {"1.005", 2, "1.01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundText(c.text, c.decimals), c.rounded) << c.text << " to " << c.decimals;
}
