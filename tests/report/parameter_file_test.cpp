/*
 * Checks how the .PRN file of a database file is read, judged and written, and how column widths
 * and the line length follow from the data. The load tests build the 43 lines of StoredFile, spoil
 * some of them, write the result as STOCK.PRN and load it. Results are read from the globals
 * printColumns, printParams and reportTitles, so a case starts with StartWithStock or
 * ResetProgramState to be free of the one before. A load or save that reports an error stays
 * waiting for a key, which RunUntilScriptEnds returns as false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/console.h"
#include "core/program_reset.h"
#include "record_fixture.h"
#include "report/parameter_file.h"
#include "stock_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The end goes behind the last line too, as in the file the program saves; passing "\n" gives a
// file without carriage returns.
std::string Joined(const Lines& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// A parameter file as the program writes it: columns 3 2 1, spacing 4, totals 2
// by field 2, pitch 12, Where 1, two titles.
Lines StoredFile() {
  // The tests below rely on these positions: lines[0] is the column count, lines[k] slot k,
  // lines[19] the parameter count, lines[19 + k] parameter k, lines[38] the title count and
  // lines[39] to lines[42] the titles.
  Lines lines{"18", "3", "2", "1"};
  for (int k = 4; k <= 18; ++k) lines.push_back(std::to_string(k));
  lines.push_back("18");
  // Counted from 0 here, so parameter k is params[k - 1]: the 12 at params[15] is parameter 16,
  // the pitch.
  const int params[18] = {30, 4, 0, 2, 0, 2, 1, 1, 3, 0, 0, 0, 0, 0, 0, 12, 1, 0};
  for (int p : params) lines.push_back(std::to_string(p));
  for (const char* line : {"4", "Stock list", "", "by group", ""}) lines.push_back(line);
  return lines;
}

// By default slot k holds k, even in the slots past the three fields of the stock file.
void ExpectDefaultColumns(int from) {
  for (int k = from; k <= 18; ++k) EXPECT_EQ(printColumns[k], k) << "slot " << k;
}

// One file content and what has to be in the globals after loading it; check runs after the load
// and looks at nothing but those globals.
struct FileCase {
  const char* what;
  std::string bytes;  // "<missing>": no file
  bool formatError;
  std::function<void()> check;
};

}  // namespace

TEST(LoadPrintParameters, ReadsWhatItCanAndTellsAFormatError) {
  Lines tooManyColumns = StoredFile();
  // One more than the 18 slots there are. Nothing behind a wrong count can be placed, so columns
  // and parameters are both expected at their defaults.
  tooManyColumns[0] = "19";
  Lines short_ = StoredFile();
  // 22 lines are the count, 18 slots, the second count and parameters 1 and 2. Field spacing is
  // therefore still read, while totals, parameter 4, is not.
  short_.resize(22);  // the columns and two parameters
  Lines tooManyTitles = StoredFile();
  // One more than the four titles. The parameters stand before this count, so they are kept and
  // the titles stay empty.
  tooManyTitles[38] = "5";
  Lines commas = StoredFile();
  commas[39] = "Sales, North and South";
  commas[40] = "   indented";
  Lines badSlot = StoredFile();
  badSlot[2] = "7";     // slot 2 names a field the file does not have
  badSlot[9] = "99";    // slot 9 is past fieldCount: not looked at
  Lines badValues = StoredFile();
  // The stock file has three fields, so 4 is the first number that cannot be a break field.
  badValues[19 + 6] = "4";    // break field
  badValues[19 + 16] = "11";  // pitch
  badValues[19 + 17] = "3";   // Where
  // After a column count of 0 the next line is already the parameter count, with no slot lines
  // between. The 5 lands in parameter 2 and the 3 in parameter 7, the copies.
  Lines noColumns = {"0", "18"};
  for (int k = 1; k <= 18; ++k) noColumns.push_back(k == 2 ? "5" : k == 7 ? "3" : "0");
  noColumns.push_back("0");
  Lines notANumber = StoredFile();
  notANumber[1] = "x";
  Lines sliced = StoredFile();
  // 41 lines end behind the second title, so the first is kept and the third is never reached.
  sliced.resize(41);  // ends inside the titles

  const FileCase cases[] = {
      {"missing", "<missing>", false, [] {
         ExpectDefaultColumns(1);
         EXPECT_EQ(printParams[param::kFieldSpacing], 2);
         EXPECT_EQ(printParams[param::kCopies], 1);
       }},
      {"as written", Joined(StoredFile()), false, [] {
         EXPECT_EQ(printColumns[1], 3);
         EXPECT_EQ(printColumns[3], 1);
         EXPECT_EQ(printParams[param::kFieldSpacing], 4);
         EXPECT_EQ(printParams[param::kBreakField], 2);
         EXPECT_EQ(printParams[param::kPitch], 12);
         EXPECT_EQ(printParams[param::kWhere], 1);
         EXPECT_EQ(reportTitles[1], "Stock list");
         EXPECT_EQ(reportTitles[3], "by group");
       }},
      {"line feeds only", Joined(StoredFile(), "\n"), false, [] {
         EXPECT_EQ(printColumns[1], 3);
         EXPECT_EQ(reportTitles[3], "by group");
       }},
      {"titles with commas", Joined(commas), false, [] {
         EXPECT_EQ(reportTitles[1], "Sales, North and South");
         EXPECT_EQ(reportTitles[2], "   indented");
         EXPECT_EQ(reportTitles[3], "by group");
       }},
      {"too many columns", Joined(tooManyColumns), true, [] {
         ExpectDefaultColumns(1);
         EXPECT_EQ(printParams[param::kFieldSpacing], 2);
       }},
      {"short", Joined(short_), true, [] {
         EXPECT_EQ(printColumns[1], 3);
         EXPECT_EQ(printParams[param::kFieldSpacing], 4);
         EXPECT_EQ(printParams[param::kTotals], 0);  // not reached: the default
         EXPECT_EQ(printParams[param::kCopies], 1);
         EXPECT_EQ(reportTitles[1], "");
       }},
      {"ends inside the titles", Joined(sliced), true, [] {
         EXPECT_EQ(reportTitles[1], "Stock list");
         EXPECT_EQ(reportTitles[3], "");
       }},
      {"too many titles", Joined(tooManyTitles), true, [] {
         EXPECT_EQ(printParams[param::kPitch], 12);
         EXPECT_EQ(reportTitles[1], "");
       }},
      {"column slot out of range", Joined(badSlot), true, [] {
         EXPECT_EQ(printColumns[1], 3);
         EXPECT_EQ(printColumns[2], 2);  // the default of slot 2
         EXPECT_EQ(printColumns[9], 99);
       }},
      {"break field, pitch and Where out of range", Joined(badValues), true, [] {
         EXPECT_EQ(printParams[param::kBreakField], 0);
         EXPECT_EQ(printParams[param::kPitch], 0);
         EXPECT_EQ(printParams[param::kWhere], 0);
         EXPECT_EQ(printParams[param::kFieldSpacing], 4);
       }},
      {"a column that is not a number", Joined(notANumber), true, [] {
         EXPECT_EQ(printColumns[1], 1);
       }},
      {"counts of 0 skip their blocks", Joined(noColumns), false, [] {
         ExpectDefaultColumns(1);
         EXPECT_EQ(printParams[2], 5);
         EXPECT_EQ(printParams[param::kCopies], 3);
       }},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh start, a value left by the previous case could pass for one just loaded.
    StartWithStock();
    if (c.bytes != "<missing>") WriteFileBytes("STOCK.PRN", c.bytes);
    // True when the load came back by itself; the script holds no key to answer a message with.
    bool quiet = RunUntilScriptEnds([] { LoadPrintParameters(currentFileName); });
    EXPECT_EQ(!quiet, c.formatError);
    if (!quiet) {
      EXPECT_EQ(ErrorLine(), "... ERROR: File format error in .PRN file");
    }
    c.check();
  }
}

// Every stored value is held to the limits of the parameter editor: one
// outside them is the file's format error and that parameter its default; the
// others stay as stored. The line length, first and last record and the
// titles' values are never used, so any number there is taken.
TEST(LoadPrintParameters, AValueOutsideTheEditorsLimitsIsAFormatErrorAndItsDefault) {
  // The value is kept as text so that a case can also hold "x", which is no number, or "100000",
  // which does not fit in 16 bits.
  struct Case {
    int k;
    const char* stored;
    bool sound;
  } cases[] = {
      {param::kFieldSpacing, "0", false},     {param::kFieldSpacing, "32767", false},
      {param::kFieldSpacing, "9", true},      {param::kLineSpacing, "10", false},
      {param::kLineSpacing, "-1", false},     {param::kTotals, "3", false},
      {param::kPageBreak, "2", false},        {param::kBreakField, "5", false},
      {param::kCopies, "0", false},           {param::kCopies, "51", false},
      {param::kCopies, "100000", false},      {param::kCopies, "50", true},
      {param::kMargin, "-32768", false},      {param::kMargin, "21", false},
      {param::kMargin, "20", true},           {param::kStoreSubtotals, "2", false},
      {param::kPitch, "11", false},           {param::kPitch, "16", true},
      {param::kWhere, "3", false},            {param::kForm, "-1", false},
      {param::kCopies, "x", false},           {param::kLineLength, "-5", true},
      {param::kFirstRecord, "600", true},     {param::kLastRecord, "0", true},
      {param::kFirstTitle, "-9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + " = " + c.stored);
    Lines lines = StoredFile();
    // Parameter k follows the 20 lines of counts and slots, at index 19 + k; one line is changed
    // and the rest stay sound.
    lines[19 + c.k] = c.stored;
    StartWithStock();
    WriteFileBytes("STOCK.PRN", Joined(lines));
    const bool quiet = RunUntilScriptEnds([] { LoadPrintParameters(currentFileName); });
    EXPECT_EQ(quiet, c.sound);
    if (!c.sound) {
      EXPECT_EQ(ErrorLine(), "... ERROR: File format error in .PRN file");
      EXPECT_EQ(printParams[c.k], DefaultParameter(c.k));
    } else {
      EXPECT_EQ(printParams[c.k], std::stoi(c.stored));
    }
    // Pitch stands for the parameters that were not touched, so it is passed over when it is the
    // one under test.
    if (c.k != param::kPitch) {
      EXPECT_EQ(printParams[param::kPitch], 12);  // the others stay
    }
    EXPECT_EQ(printColumns[1], 3);
  }
}

TEST(LoadPrintParameters, NamesTheFileAfterTheDatabaseFile) {
  EXPECT_EQ(ParameterFileName("SALES.DAR"), "SALES.PRN");
  EXPECT_EQ(ParameterFileName("SALES"), "SALES.PRN");
  // Found without regard to case, as every data file is.
  StartWithStock();
  WriteFileBytes("stock.prn", Joined(StoredFile()));
  EXPECT_TRUE(RunUntilScriptEnds([] { LoadPrintParameters(currentFileName); }));
  // A missing file loads without a message too, so it is the 3 in place of the default 1 that
  // shows the file was found.
  EXPECT_EQ(printColumns[1], 3);
}

TEST(SavePrintParameters, WritesTheFileThatLoadsBackWithoutAMessage) {
  StartWithStock();
  // The comparison below needs this: slots 4 to 18 keep their own numbers and titles 2 and 4 stay
  // empty, as in StoredFile.
  LoadPrintParameters(currentFileName);  // nothing there: defaults
  printColumns[1] = 3;
  printColumns[2] = 2;
  printColumns[3] = 1;
  // Element 0 is a filler, so that the index is the parameter number.
  const int16_t params[19] = {0, 30, 4, 0, 2, 0, 2, 1, 1, 3, 0, 0, 0, 0, 0, 0, 12, 1, 0};
  for (int k = 1; k <= 18; ++k) printParams[k] = params[k];
  reportTitles[1] = "Stock list";
  reportTitles[3] = "by group";
  EXPECT_TRUE(RunUntilScriptEnds([] { EXPECT_TRUE(SavePrintParameters()); }));
  // The bytes must match exactly, which also shows that the line length is written as set: 30, not
  // a value worked out anew.
  EXPECT_EQ(FileBytes("STOCK.PRN"), Joined(StoredFile()));

  // Columns ended early and a title with commas come back as they were.
  printColumns[2] = 0;
  // The zeros are stored in their slots and do not shorten the list, so slot 4 still comes back as
  // 4.
  printColumns[3] = 0;
  reportTitles[2] = "  North, South";
  EXPECT_TRUE(RunUntilScriptEnds([] { SavePrintParameters(); }));
  // Puts other values in memory first; otherwise the checks below could pass on what was there
  // before the load.
  SetDefaultPrintParameters();
  EXPECT_TRUE(RunUntilScriptEnds([] { LoadPrintParameters(currentFileName); }));
  EXPECT_EQ(printColumns[1], 3);
  EXPECT_EQ(printColumns[2], 0);
  EXPECT_EQ(printColumns[4], 4);
  EXPECT_EQ(reportTitles[2], "  North, South");
  EXPECT_EQ(printParams[param::kPitch], 12);
}

TEST(SavePrintParameters, AFailedWriteIsTold) {
  StartWithStock();
  // The file cannot be made where the name points.
  currentFileName = "NOPE/STOCK.DAR";
  bool returned = RunUntilScriptEnds([] { SavePrintParameters(); });
  // The message waits for a key, so the save does not come back.
  EXPECT_FALSE(returned);
  EXPECT_EQ(ErrorLine(), "... ERROR: NOPE/STOCK.PRN could not be written - NOT saved!");
}

namespace {

// A file of a single field with one record for each cell, and the template expected for it.
struct ColumnCase {
  std::string name;
  std::vector<std::string> cells;
  std::string numberTemplate;
};

}  // namespace

TEST(BuildColumnFormats, WidthsComeFromNameCellsAndTheSum) {
  // The last character of the name picks the decimals: two for $, four for !, none in the other
  // cases. The length comes from the longest of the name, the cells and the sum with its decimals.
  // PRICE$ has 6 characters and gives ###.##. For N$ the sum is 12, and the cell -31999 makes the
  // width 6; had it been added, -31987 with two more columns would need 8.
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
    // The width is the length of the template, decimal point included.
    EXPECT_EQ(ColumnWidth(1), static_cast<int>(c.numberTemplate.size())) << c.name;
    // Column 0 belongs to no field; it is as wide as its heading, REC.
    EXPECT_EQ(recordData[0][0], "REC");
    EXPECT_EQ(columnNumberFormat[0], "###");
    EXPECT_EQ(ColumnWidth(0), 3);
  }
}

TEST(ComputeLineLength, AddsEachPrintedColumnAndItsSpacing) {
  ResetProgramState();
  MakeFile({{"NAME_OF_TEN", ""}, {"ABCDE", ""}, {"EIGHT_CH", ""}}, {{"a", "b", "c"}});
  // Row 0 of recordData holds the field names. The name given above has 11 characters; this one
  // has 10, which makes the first column 10 + 2.
  recordData[0][1] = "NAMEOFTENX";
  // Slots 4 to 18 name fields this file does not have, and they must add nothing.
  for (int k = 1; k <= 18; ++k) printColumns[k] = static_cast<int16_t>(k);
  printParams[param::kFieldSpacing] = 2;
  BuildColumnFormats();
  // BuildColumnFormats brings the line length up to date itself; the sum is 5 + (10 + 2) + (5 + 2)
  // + (8 + 2) = 34.
  EXPECT_EQ(printParams[param::kLineLength], 5 + 12 + 7 + 10);

  // A field in two columns counts twice; a 0 slot ends nothing by itself but adds nothing.
  printColumns[1] = 2;
  printColumns[2] = 2;
  printColumns[3] = 0;
  printParams[param::kFieldSpacing] = 1;
  // The widths still stand, so this call alone is enough: 5 + (5 + 1) + (5 + 1) = 17. The leading
  // 5 is the same at spacing 1 and 2, so it does not depend on the spacing.
  ComputeLineLength();
  EXPECT_EQ(printParams[param::kLineLength], 5 + 6 + 6);
}
