#include <gtest/gtest.h>

#include "core/program_reset.h"
#include "record_fixture.h"
#include "report/print_parameters.h"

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

namespace {

struct ColumnCase {
  std::string name;
  std::vector<std::string> cells;
  std::string numberTemplate;
};

}  // namespace

TEST(BuildColumnFormats, WidthsComeFromNameCellsAndTheSum) {
  const ColumnCase cases[] = {
      // Currency values adding up to 1234.5: " 1234" is 5 long, so at least 7 columns.
      {"P$", {"1000", "234.5"}, "####.##"},
      {"PRICE$", {"1.5", "2.25"}, "###.##"},
      {"AMOUNT!", {"1"}, "##.####"},
      {"N$", {"12", "-31999", "x"}, "###.##"},  // the marker and a text add nothing
      {"QTY#", {"-5000"}, "#####"},          // "-5000" itself is 5 long
      {"NAME", {"Smith", "Lee"}, "#####"},
      {"A", {""}, "#"},
      {"T@", {"12:00:00.00"}, "###########"},
  };
  for (const ColumnCase& c : cases) {
    ResetProgramState();
    std::vector<std::vector<std::string>> records;
    for (const std::string& cell : c.cells) records.push_back({cell});
    MakeFile({{c.name, ""}}, records);
    BuildColumnFormats();
    EXPECT_EQ(columnNumberFormat[1], c.numberTemplate) << c.name;
    EXPECT_EQ(ColumnWidth(1), static_cast<int>(c.numberTemplate.size())) << c.name;
    EXPECT_EQ(recordData[0][0], "REC");
    EXPECT_EQ(columnNumberFormat[0], "###");
    EXPECT_EQ(ColumnWidth(0), 3);
  }
}

TEST(ComputeLineLength, AddsEachPrintedColumnAndItsSpacing) {
  ResetProgramState();
  MakeFile({{"NAME_OF_TEN", ""}, {"ABCDE", ""}, {"EIGHT_CH", ""}}, {{"a", "b", "c"}});
  recordData[0][1] = "NAMEOFTENX";
  for (int k = 1; k <= 18; ++k) printColumns[k] = static_cast<int16_t>(k);
  printParams[param::kFieldSpacing] = 2;
  BuildColumnFormats();
  EXPECT_EQ(printParams[param::kLineLength], 5 + 12 + 7 + 10);

  // A field in two columns counts twice; a 0 slot ends nothing by itself but adds nothing.
  printColumns[1] = 2;
  printColumns[2] = 2;
  printColumns[3] = 0;
  printParams[param::kFieldSpacing] = 1;
  ComputeLineLength();
  EXPECT_EQ(printParams[param::kLineLength], 5 + 6 + 6);
}
