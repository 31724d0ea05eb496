// The report output channel: the separator of a second output, the printer
// codes, the destinations of Where (REPORT.LIS, the quick look through the
// pager, the printer) and their failures, seen through the column report.
#include "report/report_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "record_fixture.h"
#include "screen_test_support.h"
#include "tests/report/report_fixture.h"

namespace {

using ReportOutput = ColumnReport;

// A second output of the run starts with a form feed line; so does a second copy.
TEST_F(ReportOutput, SecondOutputOfTheRunStartsWithAFormFeedLine) {
  MakeStockFile();
  SetUpReport({{param::kTotals, 1}});
  ASSERT_TRUE(Print());
  printParams[param::kCopies] = 2;
  ASSERT_TRUE(Print());
  ExpectGolden("REPORT.LIS", "THREE_OUTPUTS.LIS");
  std::string bytes = FileBytes("REPORT.LIS");
  EXPECT_EQ(bytes.find("\f\r\nREPORT AS OF"), bytes.find("\r\n\f\r\n") + 2);
}

// The bytes in front of the heading and behind the closing rule, for every form and pitch.
TEST_F(ReportOutput, PrinterCodesForFormAndPitch) {
  struct Case {
    int form, pitch;
    std::string before, after;
  };
  const std::string e = "\x1b";
  const Case cases[] = {
      {0, 0, "", ""},
      {0, 10, e + "(s0p10H\r\n", e + "(s0p10H"},
      {0, 12, e + "(s0p12H\r\n", e + "(s0p10H"},
      {0, 16, e + "(s0p16.66H\r\n", e + "(s0p10H"},
      {1, 0, e + "&l1O" + e + "(s0p12H", e + "&l0O\r\n"},
      {1, 12, e + "&l1O" + e + "(s0p12H" + e + "(s0p12H\r\n", e + "&l0O\r\n" + e + "(s0p10H"},
  };
  for (const Case& c : cases) {
    SetUp();
    MakeStockFile();
    SetUpReport({{param::kForm, c.form}, {param::kPitch, c.pitch}});
    ASSERT_TRUE(Print());
    std::string bytes = FileBytes("REPORT.LIS");
    std::string rule = std::string(printParams[param::kLineLength], '=') + "\r\n";
    EXPECT_EQ(bytes.substr(0, bytes.find("REPORT AS OF")), c.before) << c.form << " " << c.pitch;
    EXPECT_EQ(bytes.substr(bytes.rfind(rule) + rule.size()), c.after) << c.form << " " << c.pitch;
  }
}

// A REPORT.LIS that cannot be opened is told on the error line (here: it is a
// directory, which is no file to append to); no second copy is tried.
TEST_F(ReportOutput, ReportFileThatCannotBeOpenedIsTold) {
  MakeStockFile();
  SetUpReport({{param::kCopies, 2}});
  std::filesystem::create_directory("REPORT.LIS");
  EXPECT_FALSE(Print());  // waits at Resume
  EXPECT_TRUE(RowHas(2, "REPORT.LIS is not a regular file"));
  SetUp();
  MakeStockFile();
  SetUpReport({{param::kCopies, 2}});
  std::filesystem::create_directory("REPORT.LIS");
  headless->Type("\r");  // Resume: then the command ends
  EXPECT_TRUE(Print());
  EXPECT_EQ(headless->beeps, 1);
}

void WriteScript(const std::string& name, const std::string& body) {
  WriteFileBytes(name, "#!/bin/sh\n" + body);
  chmod(name.c_str(), 0755);
}

// The report as REPORT.LIS gets it, for comparing the other destinations.
std::string ReportFileBytes(const Settings& settings) {
  MakeStockFile();
  SetUpReport(settings);
  PrintReport();
  std::string bytes = FileBytes("REPORT.LIS");
  std::filesystem::remove("REPORT.LIS");
  outputOpened = false;
  return bytes;
}

// The quick look: FASTLOOK.$$$ is in place when the pager starts with the name
// as its one argument; the landscape end code is left out, 24 empty lines added.
TEST_F(ReportOutput, QuickLookRunsThePagerOnTheFile) {
  std::string expected = ReportFileBytes({{param::kForm, 1}, {param::kTotals, 1}});
  std::string endCode = "\x1b&l0O\r\n";
  expected.replace(expected.rfind(endCode), endCode.size(), "");
  for (int k = 0; k < 24; ++k) expected += "\r\n";
  WriteScript("pager.sh", "printf '%s|' \"$#\" \"$@\" > pager.args\ncp \"$1\" pager.saw\n");
  ScopedVariable pager("PAGER", "./pager.sh");
  printParams[param::kWhere] = 1;
  headless->Type("xxxx\r");  // read by the four records, then Okay after the pager
  EXPECT_TRUE(Print());
  EXPECT_EQ(FileBytes("pager.args"), "1|FASTLOOK.$$$|");
  EXPECT_EQ(FileBytes("pager.saw"), expected);
  EXPECT_EQ(headless->children, 1);
}

// Copies of a quick look: after each but the last, a wait where Enter shows
// the next and S or Escape ends the run; the last waits for Okay. (The records
// read one key each.)
TEST_F(ReportOutput, QuickLookCopiesCanBeStoppedBetweenCopies) {
  struct Case {
    std::string keys;
    int shown;
  } cases[] = {
      {"xxxxS", 1},
      {"xxxx\rxxxx\x1b", 2},
      {"xxxxqw\rxxxx\rxxxx\r", 3},  // other keys wait on; the last copy's Okay
  };
  ScopedVariable pager("PAGER", "./pager.sh");
  for (const Case& c : cases) {
    SetUp();
    WriteScript("pager.sh", "true\n");
    MakeStockFile();
    SetUpReport({{param::kWhere, 1}, {param::kCopies, 3}});
    headless->Type(c.keys);
    EXPECT_TRUE(Print()) << c.keys;
    EXPECT_EQ(headless->children, c.shown) << c.keys;
  }
  SetUp();
  WriteScript("pager.sh", "true\n");
  MakeStockFile();
  SetUpReport({{param::kWhere, 1}, {param::kCopies, 3}});
  headless->Type("xxxx");
  EXPECT_FALSE(Print());
  EXPECT_TRUE(RowHas(2, "Copy # 1 shown | <ENTER> for copy # 2 | <S> or <ESC> to stop")) << pc::RowText(2);
}

// The quick look is for the screen: in a UTF-8 locale FASTLOOK.$$$ holds the
// characters as UTF-8; elsewhere, and in REPORT.LIS always, the code page's bytes stay.
TEST_F(ReportOutput, QuickLookIsInTheTerminalsCharacterSet) {
  const std::string note = "K\x81hn \xcd";  // Kühn ═
  struct Case {
    const char* locale;
    std::string shown;
  } cases[] = {{"C.UTF-8", "K\xc3\xbchn \xe2\x95\x90"}, {"C", note}};
  for (const Case& c : cases) {
    SetUp();
    ScopedVariable locale("LC_ALL", c.locale);
    WriteScript("pager.sh", "cp \"$1\" pager.saw\n");
    ScopedVariable pager("PAGER", "./pager.sh");
    MakeStockFile(note);
    SetUpReport({{param::kWhere, 1}});
    headless->Type("xxxx\r");
    EXPECT_TRUE(Print()) << c.locale;
    EXPECT_NE(FileBytes("pager.saw").find(" " + c.shown + "\r\n"), std::string::npos) << c.locale;
    printParams[param::kWhere] = 0;
    EXPECT_TRUE(Print()) << c.locale;
    EXPECT_NE(FileBytes("REPORT.LIS").find(" " + note + "\r\n"), std::string::npos) << c.locale;
  }
}

// An old quick-look file under another spelling is written over; the pager is
// given the file that was written, and afterwards the screen is as it was
// before the look, with " Okay " in the menu bar.
TEST_F(ReportOutput, QuickLookShowsTheFileWrittenAndThenTheScreenAsItWas) {
  WriteFileBytes("fastlook.$$$", "old quick look");
  WriteScript("pager.sh", "printf '%s' \"$1\" > pager.args\ncp \"$1\" pager.saw\n");
  ScopedVariable pager("PAGER", "./pager.sh");
  MakeStockFile();
  SetUpReport({{param::kWhere, 1}});
  Locate(10, 5);
  PrintText("BEFORE THE LOOK");
  headless->Type("xxxx");  // read by the four records; the run ends waiting at Okay
  EXPECT_FALSE(Print());
  EXPECT_NE(FileBytes("pager.saw").find("REPORT AS OF"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(FileBytes("pager.args"))) << FileBytes("pager.args");
  EXPECT_TRUE(RowHas(10, "    BEFORE THE LOOK"));
  EXPECT_TRUE(RowHas(1, " Okay "));
}

TEST_F(ReportOutput, PagerThatCannotStartIsTold) {
  MakeStockFile();
  SetUpReport({{param::kWhere, 1}});
  ScopedVariable pager("PAGER", "./no-such-pager");
  EXPECT_FALSE(Print());
  EXPECT_TRUE(RowHas(2, "The pager could not be started"));
}

// Where 2: LPT1 as a file, as a command, and failures told on the error line.
TEST_F(ReportOutput, PrinterGetsTheSameBytes) {
  std::string expected = ReportFileBytes({{param::kPitch, 12}});
  {
    ScopedVariable lpt("LPT1", "printer.out");
    printParams[param::kWhere] = 2;
    ASSERT_TRUE(Print());
    EXPECT_EQ(FileBytes("printer.out"), expected);
  }
  {
    ScopedVariable lpt("LPT1", "|cat > piped.out");
    outputOpened = false;
    ASSERT_TRUE(Print());
    EXPECT_EQ(FileBytes("piped.out"), expected);
  }
  EXPECT_EQ(headless->beeps, 0);
}

TEST_F(ReportOutput, PrinterFailuresAreTold) {
  struct Case {
    const char* lpt1;
    const char* comspec;
    const char* message;
  };
  const Case cases[] = {
      {"|echo out of paper >&2; exit 1", nullptr, "Printer: out of paper"},
      {"|exit 3", nullptr, "The printer command failed"},
      {"|cat", "/no/such/shell", "Printer command /no/such/shell not started"},
      {"no-such-directory/lpt", nullptr, "LPT1 cannot be opened: No such file or directory"},
  };
  for (const Case& c : cases) {
    SetUp();
    MakeStockFile();
    SetUpReport({{param::kWhere, 2}});
    ScopedVariable lpt("LPT1", c.lpt1);
    ScopedVariable comspec("COMSPEC", c.comspec);
    EXPECT_FALSE(Print()) << c.lpt1;  // waits at Resume
    EXPECT_TRUE(RowHas(2, c.message)) << c.lpt1 << ": " << pc::RowText(2);
  }
}

}  // namespace
