// SUMMARY.DAR: written by a report with subtotals and "Store subtotals" 1, read
// back as a database file.
#include "report/summary_file.h"

#include <gtest/gtest.h>

#include "core/database_file.h"
#include "core/file_menu.h"
#include "tests/report/report_fixture.h"

namespace {

class SummaryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = &StartScreenTest();
    EnterScratchDirectory();
    reportClock = FixedTime;
  }
  pc::HeadlessMachine* headless = nullptr;
};

const Settings kStoreSubtotals = {{param::kTotals, 2}, {param::kBreakField, 2}, {param::kStoreSubtotals, 1}};

// Three groups give four records: each group's sums with the report's decimals,
// then TOTALS. Only the first of two copies writes it; the File menu loads it.
TEST_F(SummaryFile, ThreeGroupsGiveFourRecordsThatLoad) {
  MakeStockFile();
  Settings settings = kStoreSubtotals;
  settings.push_back({param::kCopies, 2});
  SetUpReport(settings);
  ASSERT_TRUE(RunUntilScriptEnds(PrintReport));
  ExpectGolden("SUMMARY.DAR", "SUBTOTALS_SUMMARY.DAR");

  StartScreenTest();
  headless = &pc::InstallHeadless();
  headless->Type("Lsummary\r");
  RunUntilScriptEnds(FileMenu);
  EXPECT_EQ(currentFileName, "SUMMARY.DAR");
  ASSERT_EQ(recordCount, 4);
  ASSERT_EQ(fieldCount, 4);
  EXPECT_EQ(FieldInOrder(2), (std::vector<std::string>{"A", "B", "C", "TOTALS"}));
  EXPECT_EQ(FieldInOrder(1), (std::vector<std::string>{"----", "----", "----", "----"}));  // cut to ITEM's 4
  EXPECT_EQ(FieldInOrder(4), (std::vector<std::string>{"3.75", "10.00", "0.50", "14.25"}));
}

// A break column narrower than the word still holds TOTALS whole.
TEST_F(SummaryFile, TotalsWordIsNeverCut) {
  MakeFile({{"G", ""}, {"N#", ""}}, {{"a", "1"}, {"b", "2"}});
  SetUpReport({{param::kTotals, 2}, {param::kBreakField, 1}, {param::kStoreSubtotals, 1}});
  ASSERT_TRUE(RunUntilScriptEnds(PrintReport));
  ASSERT_TRUE(LoadDatabase("SUMMARY.DAR"));
  EXPECT_EQ(FieldInOrder(1), (std::vector<std::string>{"a", "b", "TOTALS"}));
}

// A report stopped with S counts the records the file really holds.
TEST_F(SummaryFile, StoppedReportCountsTheRecordsWritten) {
  MakeStockFile();
  SetUpReport(kStoreSubtotals);
  headless->Type("S");  // after record 1: its group A is closed there
  ASSERT_TRUE(RunUntilScriptEnds(PrintReport));
  ASSERT_TRUE(LoadDatabase("SUMMARY.DAR"));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(FieldInOrder(2), (std::vector<std::string>{"A", "TOTALS"}));
  EXPECT_EQ(FieldInOrder(3), (std::vector<std::string>{"10", "10"}));
}

// Break values with a comma or a leading blank are quoted and load back as
// printed; a time column holds 0.
TEST_F(SummaryFile, BreakValuesComeBackAsPrinted) {
  MakeFile({{"WHO", ""}, {"AT@", ""}, {"N#", ""}},
           {{"Lee, A", "10:00:00.00", "1"}, {" lead", "11:00:00.00", "2"}, {"plain", "12:00:00.00", "4"}});
  SetUpReport({{param::kTotals, 2}, {param::kBreakField, 1}, {param::kStoreSubtotals, 1}});
  ASSERT_TRUE(RunUntilScriptEnds(PrintReport));
  std::vector<std::string> lines = ReportLines("SUMMARY.DAR");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 8),
            (std::vector<std::string>{"\"Lee, A\"", "          0", " 1"}));
  ASSERT_TRUE(LoadDatabase("SUMMARY.DAR"));
  EXPECT_EQ(FieldInOrder(1), (std::vector<std::string>{"Lee, A", " lead", "plain", "TOTALS"}));
  EXPECT_EQ(FieldInOrder(3), (std::vector<std::string>{"1", "2", "4", "7"}));
}

// SUMMARY.DAR open in memory is never written over: the report is refused.
TEST_F(SummaryFile, OpenSummaryFileIsNotReplaced) {
  MakeStockFile();
  WriteFileBytes("SUMMARY.DAR", "old");
  currentFileName = "summary.dar";
  SetUpReport(kStoreSubtotals);
  EXPECT_FALSE(RunUntilScriptEnds(PrintReport));  // waits at Resume
  EXPECT_TRUE(RowHas(2, "SUMMARY.DAR is the open file"));
  EXPECT_EQ(FileBytes("SUMMARY.DAR"), "old");
  EXPECT_EQ(FileBytes("REPORT.LIS"), "<missing>");
}

}  // namespace
