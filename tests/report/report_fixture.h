// The stock file and the report set-up that the report tests share.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "record_fixture.h"
#include "report/column_report.h"
#include "report/parameter_file.h"
#include "report/report_output.h"
#include "screen_test_support.h"

inline const std::filesystem::path kReportDataDir = std::filesystem::path(__FILE__).parent_path() / "data";

// The bytes of a written file against its golden file; DARV_UPDATE_GOLDEN=1 rewrites it.
inline void ExpectGolden(const std::string& written, const std::string& goldenName) {
  std::string path = (kReportDataDir / goldenName).string();
  if (getenv("DARV_UPDATE_GOLDEN")) WriteFileBytes(path, FileBytes(written));
  EXPECT_EQ(FileBytes(written), FileBytes(path)) << goldenName;
}

inline ReportTime FixedTime() { return {2026, 3, 7, 9, 5, 30}; }

// Four stock items in three groups; a quantity that is not a number.
inline void MakeStockFile(const std::string& note = "") {
  std::vector<FieldSpec> fields = {{"ITEM", ""}, {"GROUP", ""}, {"QTY#", ""}, {"PRICE$", ""}};
  std::vector<std::vector<std::string>> records = {
      {"Bolt", "A", "10", "1.5"}, {"Nut", "A", "5", "2.25"}, {"Gear", "B", "2", "10"}, {"Cog", "C", "n/a", ".5"}};
  if (!note.empty()) {
    fields.push_back({"NOTE", ""});
    for (auto& record : records) record.push_back(note);
  }
  MakeFile(fields, records);
  currentFileName = "STOCK.DAR";
  loadFileName = "typed-at-a-failed-load";
}

using Settings = std::vector<std::pair<int, int>>;

// The Print menu's entry as it leaves the tables, then the settings.
inline void SetUpReport(const Settings& settings) {
  SetDefaultPrintParameters();
  printParams[param::kFirstRecord] = 1;
  printParams[param::kLastRecord] = static_cast<int16_t>(recordCount);
  BuildColumnFormats();
  for (auto [k, value] : settings) printParams[k] = static_cast<int16_t>(value);
  ComputeLineLength();
}

// The lines of REPORT.LIS, without their CR LF.
inline std::vector<std::string> ReportLines(const std::string& path = "REPORT.LIS") {
  std::vector<std::string> lines;
  std::string bytes = FileBytes(path);
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A report test: the headless console in a fresh directory, the fixed clock.
class ColumnReport : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = &StartScreenTest();
    EnterScratchDirectory();
    reportClock = FixedTime;
  }

  // Runs the Print command with no key waiting; true when it returned by itself.
  bool Print() { return RunUntilScriptEnds(PrintReport); }

  pc::HeadlessMachine* headless = nullptr;
};
