// Mailing labels: the printer bytes against golden files (DARV_UPDATE_GOLDEN=1
// rewrites them), the layout lines and the layout file, and the Labels screens.
#include "report/labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "edit/record_commands.h"
#include "menu/menu_tables.h"
#include "record_fixture.h"
#include "report/print_menu.h"
#include "report/parameter_file.h"
#include "screen_test_support.h"
#include "tests/report/report_fixture.h"

namespace {

constexpr char kPrinterFile[] = "labels.out";

// Four addresses; the last has a name and a street longer than any label, and
// a city that fills a one-up label all but the two blanks.
const std::string kLongName = "Dee " + std::string(34, 'n');      // 38
const std::string kLongStreet = std::string(30, 's') + " Apt 5";  // 36
const std::string kCityOf33 = std::string(33, 'c');

void MakeAddressFile() {
  MakeFile({{"NAME", ""}, {"STREET", ""}, {"CITY", ""}, {"STATE", ""}, {"ZIP", ""}},
           {{"Ann Smith", "12 Oak Lane", "Springfield", "IL", "62701"},
            {"Bob Jones", "4 Elm St", "Shelbyville", "IL", "62565"},
            {"Cy Young", "99 Pine Rd", "Capital City Heights", "IL", "62702"},
            {kLongName, kLongStreet, kCityOf33, "IL", "62999"}});
  currentFileName = "ADDRESS.DAR";
}

class Labels : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = &StartScreenTest();
    EnterScratchDirectory();
    MakeAddressFile();
  }

  // The layout of the format's lines, decoded as the Print-Labels command does.
  static void UseLayout(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_TRUE(DecodeLayoutLine(lines[i], static_cast<int>(i + 1)));
  }

  // Prints records first..last with no key waiting; true when it returned by itself.
  static bool Print(int format, int first, int last, int copies = 1) {
    labelFormat = format;
    firstRecord = first;
    lastRecord = last;
    labelCopies = copies;
    return RunUntilScriptEnds([] { EXPECT_TRUE(PrintLabels()); });
  }

  pc::HeadlessMachine* headless = nullptr;
  ScopedVariable lpt1{"LPT1", kPrinterFile};
};

int LineCount(const std::string& bytes) {
  int count = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++count;
  return count;
}

// --- The printer bytes ---------------------------------------------------------

struct GoldenCase {
  const char* golden;
  int format;
  std::vector<std::string> layout;
  int first, last, copies;
  int printerLines;  // every label line, the empty line of each row, the form feed line
};

TEST_F(Labels, PrintsTheGoldenLabels) {
  const GoldenCase cases[] = {
      // Field 1; fields 2 and 3 side by side; an empty line; fields 4 and 5;
      // then the empty line: 6 printer lines per label, from print column 1.
      {"LABELS_ONE_UP_5.LPT", 1, {"1", "2,3", "", "4", "5"}, 1, 2, 1, 2 * 6},
      {"LABELS_EIGHT_LINES.LPT", 3, {"1", "2", "3,4", "5", "", "", "", "2"}, 1, 2, 1, 2 * 9},
      // Three up from a margin of 10, which printing sets to 2: labels 26 columns
      // apart; the last row has only record 4, where the name and street are cut
      // to 24 and the city is left out behind a street that fills the label.
      // The form feed line ends the run.
      {"LABELS_THREE_UP.LPT", 2, {"1", "2,3", "4,5", "", "5,1"}, 1, 4, 1, 2 * 6 + 1},
      // One up: cut to 35; a first field that leaves no room behind the two
      // blanks (35 with the cut, 33) leaves the second out; a short one does not.
      {"LABELS_CUT.LPT", 1, {"1,5", "2,3", "3,4", "3,1", ""}, 3, 4, 1, 2 * 6},
      // The copies repeat the whole run: 1, 2, 3, then 1, 2, 3 again.
      {"LABELS_COPIES.LPT", 1, {"1", "", "", "", ""}, 1, 3, 2, 6 * 6},
  };
  for (const GoldenCase& c : cases) {
    SetUp();
    labelMargin = 10;
    UseLayout(c.layout);
    ASSERT_TRUE(Print(c.format, c.first, c.last, c.copies)) << c.golden;
    ExpectGolden(kPrinterFile, c.golden);
    EXPECT_EQ(LineCount(FileBytes(kPrinterFile)), c.printerLines) << c.golden;
    EXPECT_EQ(MessageText(), "Finished preparing mailing labels!") << c.golden;
  }
}

TEST_F(Labels, ThreeUpEndsWithAFormFeedAndLeavesTheMarginAt2) {
  UseLayout({"1", "", "", "", ""});
  labelMargin = 10;
  ASSERT_TRUE(Print(1, 1, 3, 2));
  EXPECT_EQ(FileBytes(kPrinterFile).find('\f'), std::string::npos);
  EXPECT_EQ(labelMargin, 10);  // one up keeps the margin and begins at column 1

  ASSERT_TRUE(Print(2, 1, 3, 2));
  std::string bytes = FileBytes(kPrinterFile);
  EXPECT_EQ(bytes.find('\f'), bytes.size() - 3) << "one form feed, after the last copy";
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
  EXPECT_EQ(labelMargin, 2);
}

// A capital S ends the labels after the row being printed and skips the other
// copies; a small s does not.
TEST_F(Labels, CapitalSStopsAfterTheRow) {
  UseLayout({"1", "", "", "", ""});
  headless->Type("S");
  ASSERT_TRUE(Print(2, 1, 4, 3));
  std::string names = "Ann Smith";
  names.resize(26, ' ');
  names += "Bob Jones";
  names.resize(52, ' ');
  names += "Cy Young\r\n";
  std::string blankLine = std::string(52, ' ') + "\r\n";
  EXPECT_EQ(FileBytes(kPrinterFile), names + blankLine + blankLine + blankLine + blankLine + "\r\n\f\r\n");

  SetUp();
  UseLayout({"1", "", "", "", ""});
  headless->Type("s");
  ASSERT_TRUE(Print(1, 1, 2, 2));
  EXPECT_EQ(LineCount(FileBytes(kPrinterFile)), 4 * 6);
}

TEST_F(Labels, PrinterFailureIsToldAndNothingIsCalledFinished) {
  ScopedVariable broken("LPT1", "no-such-directory/lpt");
  UseLayout({"1", "", "", "", ""});
  labelFormat = 1;
  firstRecord = lastRecord = 1;
  EXPECT_FALSE(RunUntilScriptEnds([] { PrintLabels(); }));  // waits at Resume
  EXPECT_TRUE(RowHas(2, "LPT1 cannot be opened: No such file or directory")) << pc::RowText(2);
}

// --- Layout lines and the layout file ---------------------------------------------

TEST(LabelLayout, DecodesAndRefusesLines) {
  StartScreenTest();
  MakeAddressFile();  // five fields
  struct Case {
    const char* text;
    bool accepted;
    float first, second;
  };
  const Case cases[] = {
      {"", true, 0, 0},         {"3", true, 3, 0},       {"2,3", true, 2, 3},
      {"5,0", true, 5, 0},      {"3,", true, 3, 0},      {"00004", true, 4, 0},
      {"6", false, 6, 0},       {"1,6", false, 1, 6},    {",3", false, kNoNumber, 3},
      {"1,2,3", true, 1, 2},    {"1,,2", false, 1, kNoNumber},
      // What only a stored file can hold: no fraction, sign or letter is a field.
      {"1.5", false, 1.5f, 0},  {"-1", false, -1, 0},    {"x", false, kNoNumber, 0},
      {"99999", false, 99999, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeLayoutLine(c.text, 2), c.accepted) << '"' << c.text << '"';
    EXPECT_EQ(lineField1[2], c.first) << '"' << c.text << '"';
    EXPECT_EQ(lineField2[2], c.second) << '"' << c.text << '"';
  }
}

TEST(LabelLayout, FileNameAndShapes) {
  EXPECT_EQ(LabelLayoutFileName("ADDRESS.DAR"), "ADDRESS.PLF");
  EXPECT_EQ(LabelLayoutFileName("NODOT"), "NODOT.PLF");
  EXPECT_EQ(LabelLayoutFileName("A.B.DAR"), "A.PLF");
  StartScreenTest();
  struct Case {
    int format, lines, across, width;
  };
  for (Case c : {Case{1, 5, 1, 35}, Case{2, 5, 3, 24}, Case{3, 8, 1, 35}, Case{4, 8, 3, 24}, Case{5, 5, 1, 35}}) {
    LabelShape shape = ShapeOf(c.format);
    EXPECT_EQ(shape.lines, c.lines) << c.format;
    EXPECT_EQ(shape.across, c.across) << c.format;
    EXPECT_EQ(shape.width, c.width) << c.format;
  }
}

// --- The Print-Labels command ------------------------------------------------------

const std::string kEntryMessage = "Enter FIELD # for each line...  |  Press <ENTER> for blank line";

std::string LineRow(int line) { return Trimmed(pc::TextAt(line + 5, 51, 30)); }

// No layout file: every line is typed; a number above the five fields and a
// text with a leading comma are asked again; the file keeps what was typed.
TEST_F(Labels, TypedLayoutIsAskedUntilSoundAndStored) {
  labelFormat = 1;
  headless->Type("1\r2,3\r\r9\r,4\r4\r5\r");
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));  // at the record range menu
  EXPECT_EQ(FileBytes("ADDRESS.PLF"), "1\r\n2,3\r\n\r\n4\r\n5\r\n");
  EXPECT_EQ(LineRow(1), "Line 1 ... FIELD # 1");
  EXPECT_EQ(LineRow(3), "Line 3 ... FIELD # <blank>");
  EXPECT_EQ(LineRow(4), "Line 4 ... FIELD # 4");
  EXPECT_TRUE(RowHas(4, "Existing fields are..."));
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kRangeMenu].size()), menuBar[kRangeMenu]);

  // Only digits and commas can be typed, at most five; an entry cut short
  // leaves no layout file.
  SetUp();
  headless->Type("1a.-2\r");  // 12: above the five fields
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(MessageText(), kEntryMessage);
  EXPECT_EQ(lineField1[1], 12);
  EXPECT_EQ(LineRow(1), "Line 1 ... FIELD #");
  headless->Type("\r1234567\r");
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(lineField1[2], 12345);
  EXPECT_EQ(FileBytes("ADDRESS.PLF"), "<missing>");
}

// The whole command: layout, all records, two copies, Okay; then " Okay ".
TEST_F(Labels, PrintLabelsRunsToTheOkay) {
  labelFormat = 1;
  headless->Type("1\r\r\r\r\r");  // the layout
  headless->Type("a2\ro");        // all records, 2 copies, Okay
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(MessageText(), "Finished preparing mailing labels!");
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kOkayMenu].size()), menuBar[kOkayMenu]);
  EXPECT_EQ(LineCount(FileBytes(kPrinterFile)), 2 * 4 * 6);
}

// Copies 0, Cancel at the printer prompt and Quit at the record range print nothing.
TEST_F(Labels, NothingIsPrintedWhenTheUserTurnsBack) {
  for (const char* keys : {"ya0\r", "ya1\rc", "yq"}) {
    SetUp();
    WriteFileBytes("ADDRESS.PLF", "1\r\n");
    labelFormat = 1;
    headless->Type(keys);
    EXPECT_TRUE(RunUntilScriptEnds(EnterLabelLayout)) << keys;
    EXPECT_EQ(FileBytes(kPrinterFile), "<missing>") << keys;
  }
}

// A stored layout is shown (lines missing at its end as blank), and Yes prints it
// without asking; extra lines of a longer file are not read; LF alone ends a line.
TEST_F(Labels, StoredLayoutIsShownAndTakenOnYes) {
  const std::string stored = "1\n2,3\n";
  WriteFileBytes("ADDRESS.PLF", stored);
  labelFormat = 1;
  headless->Type("y");
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(LineRow(1), "Line 1 ... FIELD # 1");
  EXPECT_EQ(LineRow(2), "Line 2 ... FIELD # 2,3");
  EXPECT_EQ(LineRow(5), "Line 5 ... FIELD # <blank>");
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kRangeMenu].size()), menuBar[kRangeMenu]);
  EXPECT_EQ(FileBytes("ADDRESS.PLF"), stored);

  SetUp();
  WriteFileBytes("ADDRESS.PLF", "1\r\n\r\n\r\n\r\n\r\n9\r\n9\r\n9\r\n");  // an 8-line file, read as 5
  labelFormat = 1;
  headless->Type("ya1\ro");
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(LineCount(FileBytes(kPrinterFile)), 4 * 6);
}

// N asks for every line again and rewrites the file.
TEST_F(Labels, NoToPreviousSettingsAsksEveryLineAndRewritesTheFile) {
  WriteFileBytes("ADDRESS.PLF", "1\r\n2\r\n3\r\n4\r\n5\r\n");
  labelFormat = 1;
  headless->Type("n");
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(MessageText(), kEntryMessage);
  headless->Type("n5\r4\r3\r2\r1\r");
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(FileBytes("ADDRESS.PLF"), "5\r\n4\r\n3\r\n2\r\n1\r\n");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(LineRow(i), "Line " + std::to_string(i) + " ... FIELD # " + std::to_string(6 - i));
}

// A stored layout naming a field the open file does not have (written for a
// wider file, or damaged) is not offered: the layout is asked again and the
// file rewritten; nothing of it reaches the printer.
TEST_F(Labels, StoredLayoutAboveTheFieldsIsAskedAgain) {
  for (const char* stored : {"1\r\n2,17\r\n", "18\r\n", "1\r\n-3\r\n", ",2\r\n"}) {
    SetUp();
    WriteFileBytes("ADDRESS.PLF", stored);
    labelFormat = 1;
    headless->Type("1\r\r\r\r\r");
    EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout)) << stored;
    EXPECT_EQ(pc::TextAt(1, 3, menuBar[kRangeMenu].size()), menuBar[kRangeMenu]) << stored;
    EXPECT_EQ(FileBytes("ADDRESS.PLF"), "1\r\n\r\n\r\n\r\n\r\n") << stored;
  }
}

// A layout file that cannot be written is told, and the layout typed is still
// used for the labels.
TEST_F(Labels, LayoutThatCannotBeWrittenIsToldAndUsed) {
  std::filesystem::create_directory("ADDRESS.PLF");  // nothing can be put in its place
  labelFormat = 1;
  headless->Type("1\r\r\r\r\r");  // the layout
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_TRUE(RowHas(2, "ADDRESS.PLF is not a regular file")) << pc::RowText(2);
  headless->Type("1\r\r\r\r\r\ra1\ro");  // again: Resume, all records, one copy, Okay
  EXPECT_FALSE(RunUntilScriptEnds(EnterLabelLayout));
  EXPECT_EQ(MessageText(), "Finished preparing mailing labels!");
  EXPECT_TRUE(std::filesystem::is_directory("ADDRESS.PLF"));
  EXPECT_EQ(LineCount(FileBytes(kPrinterFile)), 4 * 6);
}

// --- The Labels menu ----------------------------------------------------------------

TEST_F(Labels, MenuShowsFormatAndMarginAndChangesThem) {
  headless->Type("f");
  EXPECT_FALSE(RunUntilScriptEnds(LabelsMenu));
  EXPECT_EQ(Trimmed(pc::RowText(5)), "Format = 5 line - one up" + std::string(15, ' ') + "Margin = 10");
  EXPECT_TRUE(RowHas(3, "Print Labels"));
  EXPECT_EQ(Trimmed(pc::RowText(7)), "Alignment styles available");
  EXPECT_EQ(Trimmed(pc::RowText(8)), "--------------------------");
  EXPECT_EQ(Trimmed(pc::RowText(9)), " 1 > 5 line - one up");
  EXPECT_EQ(Trimmed(pc::RowText(12)), " 4 > 8 line - three up");
  EXPECT_EQ(Trimmed(pc::RowText(13)), " 5 > 5 line - one up");
  EXPECT_EQ(MessageText(), "Select format number [ 1 .. 5 ] ..");

  headless->Type("f6\r4\rm71\r7\r");  // 6 and 71 are out of bounds: asked again
  EXPECT_FALSE(RunUntilScriptEnds(LabelsMenu));
  EXPECT_EQ(labelFormat, 4);
  EXPECT_EQ(labelMargin, 7);
  EXPECT_EQ(Trimmed(pc::RowText(5)), "Format = 8 line - three up" + std::string(13, ' ') + "Margin = 7");
  EXPECT_EQ(Trimmed(pc::RowText(7)), "");

  // Every entry starts at format 1; the margin is kept.
  headless->Type("q");
  EXPECT_TRUE(RunUntilScriptEnds(LabelsMenu));
  EXPECT_EQ(labelFormat, 1);
  EXPECT_EQ(labelMargin, 7);
}

// The alignment pattern: Cancel prints nothing; Okay prints one row of
// asterisks in every column, without a record behind the second and third.
TEST_F(Labels, AlignmentPatternFillsEveryColumn) {
  headless->Type("a");
  EXPECT_FALSE(RunUntilScriptEnds(LabelsMenu));
  EXPECT_EQ(Trimmed(pc::RowText(7)), "Make sure that the correct form is mounted.");
  EXPECT_EQ(Trimmed(pc::RowText(8)), "Align the form on printer and press <ENTER> to continue.");
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kOkayCancelMenu].size()), menuBar[kOkayCancelMenu]);
  headless->Type("ac");
  EXPECT_FALSE(RunUntilScriptEnds(LabelsMenu));
  EXPECT_EQ(FileBytes(kPrinterFile), "<missing>");

  SetUp();
  recordCount = 1;  // a file of one record still gets three labels of asterisks
  headless->Type("f2\rao");
  EXPECT_FALSE(RunUntilScriptEnds(LabelsMenu));
  ExpectGolden(kPrinterFile, "LABELS_ALIGNMENT.LPT");
  EXPECT_EQ(Trimmed(pc::RowText(5)), "Format = 5 line - three up" + std::string(13, ' ') + "Margin = 2");
  EXPECT_EQ(firstRecord, 1);
  EXPECT_EQ(lastRecord, 1);

  // Eight lines one up: eight lines of 35 asterisks and the empty line.
  SetUp();
  headless->Type("f3\rao");
  EXPECT_FALSE(RunUntilScriptEnds(LabelsMenu));
  std::string row;
  for (int i = 0; i < 8; ++i) row += std::string(35, '*') + "\r\n";
  EXPECT_EQ(FileBytes(kPrinterFile), row + "\r\n");
}

// L in the Print menu opens the Labels screen; Q goes back to the print screen.
TEST_F(Labels, PrintMenuOpensLabelsAndComesBack) {
  headless->Type("l");
  EXPECT_FALSE(RunUntilScriptEnds(PrintMenu));
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kLabelsMenu].size()), menuBar[kLabelsMenu]);
  EXPECT_TRUE(RowHas(5, "Format = 5 line - one up"));
  headless->Type("lq");
  EXPECT_FALSE(RunUntilScriptEnds(PrintMenu));
  EXPECT_EQ(pc::TextAt(1, 3, menuBar[kPrintMenu].size()), menuBar[kPrintMenu]);
  EXPECT_TRUE(RowHas(3, " FIELD NAMES "));
}

}  // namespace
