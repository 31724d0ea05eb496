// Column reports: the bytes of REPORT.LIS against golden files (DARV_UPDATE_GOLDEN=1
// rewrites them), the refusals, the sums and the capital S.
#include "report/column_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "console/console.h"
#include "record_fixture.h"
#include "report/parameter_file.h"
#include "screen_test_support.h"
#include "tests/report/report_fixture.h"

namespace {

struct GoldenCase {
  const char* golden;
  std::string note;  // a NOTE column of this text, to reach a line length
  Settings settings;
  std::vector<std::string> titles;
};

// Each case is one report appended to an empty REPORT.LIS.
TEST_F(ColumnReport, WritesTheGoldenReport) {
  const GoldenCase cases[] = {
      // Titles centred with halves to the even number: over 32 columns, 3 letters
      // get 14.5 -> 14 blanks and 5 letters 13.5 -> 14; one longer than the line gets none.
      {"NO_TOTALS.LIS", "", {}, {"TOP", "STOCK", "", std::string(40, 'L')}},
      // Totals 1 with a break field: only the final total; the cell that is not a
      // number prints -31999 with the overflow mark and is left out of the sum.
      {"TOTALS.LIS", "", {{param::kTotals, 1}, {param::kBreakField, 2}}, {}},
      {"SUBTOTALS.LIS", "", {{param::kTotals, 2}, {param::kBreakField, 2}}, {"Stock by group"}},
      // Page breaks: every group and the final total start a page; PAGE at
      // column 70 for a line of 80, at 115 for 81.
      {"PAGES_80.LIS", std::string(46, 'n'), {{param::kTotals, 2}, {param::kBreakField, 2}, {param::kPageBreak, 1}}, {}},
      {"PAGES_81.LIS", std::string(47, 'n'), {{param::kTotals, 2}, {param::kBreakField, 2}, {param::kPageBreak, 1}}, {}},
      // Line spacing 9 fills the page of 50 lines after three records; the margin
      // moves every line and the PAGE text.
      {"SPACING_MARGIN.LIS", "", {{param::kLineSpacing, 9}, {param::kMargin, 3}, {param::kFieldSpacing, 1}}, {"Spaced"}},
      // Landscape with pitch 16: the codes in front of the heading, portrait and
      // 10 pitch again at the end (the last bytes have no line end).
      {"LANDSCAPE_16.LIS", "", {{param::kForm, 1}, {param::kPitch, 16}, {param::kTotals, 1}}, {}},
  };
  for (const GoldenCase& c : cases) {
    SetUp();
    MakeStockFile(c.note);
    SetUpReport(c.settings);
    for (size_t t = 0; t < c.titles.size(); ++t) reportTitles[t + 1] = c.titles[t];
    ASSERT_TRUE(Print()) << c.golden;
    ExpectGolden("REPORT.LIS", c.golden);
  }
}

TEST_F(ColumnReport, LineLengthOfThePageCasesIs80And81) {
  for (auto [length, expected] : {std::pair{46, 80}, std::pair{47, 81}}) {
    MakeStockFile(std::string(length, 'n'));
    SetUpReport({});
    EXPECT_EQ(printParams[param::kLineLength], expected);
  }
}

std::vector<std::string> TotalLines() {
  std::vector<std::string> totals;
  for (const std::string& line : ReportLines())
    if (line.rfind("---", 0) == 0 && line.rfind("----", 0) != 0) totals.push_back(line);
  return totals;
}

// A field chosen for two columns is added once per record, and both columns show its sum.
TEST_F(ColumnReport, AFieldInTwoColumnsIsSummedOnce) {
  MakeStockFile();
  SetUpReport({{param::kTotals, 2}, {param::kBreakField, 2}});
  printColumns[1] = 2;
  printColumns[2] = 4;
  printColumns[3] = 4;
  printColumns[4] = 0;
  ComputeLineLength();
  ASSERT_TRUE(Print());
  EXPECT_EQ(TotalLines(), (std::vector<std::string>{"---  -----    3.75    3.75", "---  -----   10.00   10.00",
                                                      "---  -----    0.50    0.50", "---  -----   14.25   14.25"}));
}

// A capital S after record 2 closes that record's group with its subtotal, and
// the total holds the records printed; no further copy is printed.
TEST_F(ColumnReport, CapitalSStopsAfterTheRecordWithItsSubtotal) {
  MakeFile({{"GROUP", ""}, {"N#", ""}}, {{"A", "1"}, {"A", "2"}, {"A", "4"}, {"B", "8"}});
  SetUpReport({{param::kTotals, 2}, {param::kBreakField, 1}, {param::kCopies, 3}});
  headless->Type("sS");  // read after records 1 and 2; a small s does not stop
  ASSERT_TRUE(Print());
  std::vector<std::string> lines = ReportLines();
  EXPECT_EQ(TotalLines(), (std::vector<std::string>{"---  -----   3", "---  -----   3"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1) << "one copy only";
  EXPECT_EQ(lines.back(), std::string(printParams[param::kLineLength], '='));
}

// Between copies, S or Escape ends the run; an Escape typed during a copy lets
// that copy end whole and stops the run before the next (the records read one
// key each: four, then the look between copies 1 and 2).
TEST_F(ColumnReport, SOrEscapeBetweenCopiesEndsTheRun) {
  MakeStockFile();
  SetUpReport({});
  ASSERT_TRUE(Print());
  const std::vector<std::string> oneCopy = ReportLines();
  struct Case {
    std::string keys;
    int copies;
  } cases[] = {{"xxxxS", 1}, {"xxxx\x1b", 1}, {"x\x1b", 1}, {"xxxxyxxxx", 3}};
  for (const Case& c : cases) {
    SetUp();
    MakeStockFile();
    SetUpReport({{param::kCopies, 3}});
    headless->Type(c.keys);
    ASSERT_TRUE(Print()) << c.keys;
    std::vector<std::string> lines = ReportLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), c.copies) << c.keys;
    if (c.copies == 1) {
      EXPECT_EQ(lines, oneCopy) << c.keys;
    }
  }
}

// The line length is added up wide: a cell of 33,000 characters from an
// outside file must not wrap it below the 256 that Print refuses.
TEST_F(ColumnReport, ALineLengthPastTheParameterIsRefusedNotWrapped) {
  MakeFile({{"NOTE", ""}}, {{std::string(33000, 'n')}});
  SetUpReport({});
  EXPECT_GE(printParams[param::kLineLength], 256);
  EXPECT_FALSE(Print());
  EXPECT_TRUE(RowHas(2, "Line length is too long... Change FIELD ORDER or SPACING"));
  EXPECT_EQ(FileBytes("REPORT.LIS"), "<missing>");
}

TEST_F(ColumnReport, SortKeysAndTheOpenFileNameInTheHeading) {
  MakeStockFile();
  SetUpReport({});
  sortKeys[0] = 2;
  sortKeys[1] = 2;
  sortKeys[2] = 1;
  ASSERT_TRUE(Print());
  EXPECT_EQ(ReportLines()[0],
            "REPORT AS OF 03-07-2026 AT 09:05:30  :  FILENAME IS STOCK.DAR  :  SORTED by:  GROUP within ITEM");
  EXPECT_EQ(pc::TextAt(1, 70, 7), "PRINTED");
  EXPECT_EQ(pc::AttributeAt(1, 70), 0x70) << "in reverse colours";
}

// Each refusal shows its message and writes nothing.
TEST_F(ColumnReport, RefusalsWriteNothing) {
  struct Case {
    Settings settings;
    const char* message;
  };
  const Case cases[] = {
      {{{param::kFirstRecord, 3}, {param::kLastRecord, 2}}, "Last Record is less than First!"},
      {{{param::kPageBreak, 1}}, "No FIELD # for subtotal or breakpoint!"},
      {{{param::kTotals, 2}}, "No FIELD # for subtotal or breakpoint!"},
      {{{param::kLineLength, 256}}, "Line length is too long... Change FIELD ORDER or SPACING"},
      {{{param::kStoreSubtotals, 1}, {param::kTotals, 1}}, "You must request subtotals in order to save them"},
  };
  for (const Case& c : cases) {
    SetUp();
    MakeStockFile();
    SetUpReport({});
    for (auto [k, value] : c.settings) printParams[k] = static_cast<int16_t>(value);
    EXPECT_FALSE(Print()) << c.message;  // waits at Resume
    EXPECT_TRUE(RowHas(2, c.message)) << c.message;
    EXPECT_EQ(FileBytes("REPORT.LIS"), "<missing>") << c.message;
  }
  SetUp();
  MakeStockFile();
  SetUpReport({});
  printColumns[1] = 0;
  EXPECT_FALSE(Print());
  EXPECT_TRUE(RowHas(2, "No fields to print... Set up field order!"));
  EXPECT_EQ(FileBytes("REPORT.LIS"), "<missing>");
}

}  // namespace
