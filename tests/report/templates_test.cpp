/*
 * Checks the two cell formatters against tables of template, value and expected cell. Text is cut
 * to its width without a mark, while a number too wide for its template comes out whole behind a
 * percent sign.
 */
#include <gtest/gtest.h>

#include "report/templates.h"

TEST(FormatText, CutsOrPadsToTheTemplateWidth) {
  struct Case { int width; const char* text; const char* cell; };
  const Case cases[] = {
      {5, "ab", "ab   "}, {5, "abcde", "abcde"}, {5, "abcdefg", "abcde"},
      {3, "", "   "}, {1, "xyz", "x"}, {4, "  a ", "  a "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatText(TextTemplate(c.width), c.text), c.cell) << c.width << " [" << c.text << "]";
}

TEST(FormatNumber, RoundsAndRightAlignsOrMarksWhatDoesNotFit) {
  struct Case { const char* tmpl; float value; const char* cell; };
  // The minus sign takes a position, so -99 fills ### but -100 overflows. Halves round away from
  // zero; 1.005f gives 1.00 because the stored float lies just below 1.005.
  const Case cases[] = {
      {"###", 5, "  5"},        {"###", -5, " -5"},          {"###", 2.5f, "  3"},
      {"###", -2.5f, " -3"},    {"###", .4f, "  0"},         {"###", -.4f, "  0"},
      {"###", 999, "999"},      {"###", -99, "-99"},         {"###", -100, "%-100"},
      {"###", 12345, "%12345"}, {"##.##", 1.5f, " 1.50"},   {"##.##", 2.25f, " 2.25"},
      {"##.##", 3.75f, " 3.75"}, {"##.##", .25f, " 0.25"},  {"#.##", .25f, "0.25"},
      {"#.##", -.25f, "-.25"},  {"##.##", -.25f, "-0.25"},   {"#.##", 1.005f, "1.00"},
      {"#.##", .125f, "0.13"},  {"##.##", 1234.5f, "%1234.50"}, {"#.####", 1.0f / 3, "0.3333"},
      {"#.####", -2.0f / 3, "-.6667"}, {"#.##", -1.5f, "%-1.50"}, {"####.##", 0, "   0.00"}, {"###", 0, "  0"},
      {"#.##", -.001f, "0.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.tmpl, c.value), c.cell) << c.tmpl << " " << c.value;
}
