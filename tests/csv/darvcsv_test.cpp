// darvcsv's two commands: the refusals, the fixes with their counts, the round
// trips through darv's own reader and writer, and the command line.
#include "csv/darvcsv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "browse/sort.h"
#include "core/database_file.h"
#include "core/state.h"
#include "csv/csv_table.h"
#include "edit/title_commands.h"
#include "formula/formula.h"
#include "screen_test_support.h"

namespace {

// The test sits in tests/csv, so two parent_path steps lead to tests and a third, on the next
// line, to the directory that holds demo. The data files are thus named from the source tree and
// not from the scratch directory in which each test works.
const std::filesystem::path kTests = std::filesystem::path(__FILE__).parent_path().parent_path();
const std::filesystem::path kDemo = kTests.parent_path() / "demo" / "STOCK.DAR";
const std::filesystem::path kGolden = kTests / "core" / "data" / "GOLDEN.DAR";
const std::filesystem::path kSummary = kTests / "report" / "data" / "SUBTOTALS_SUMMARY.DAR";

class DarvcsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &StartScreenTest();
    EnterScratchDirectory();
  }

  int Import(const std::string& csv, CsvOptions options = {}) {
    WriteFileBytes("IN.csv", csv);
    return Command(ImportCsv("IN.csv", "OUT", options, stream));
  }
  int Export(const std::string& database, const std::string& out = "OUT.csv", CsvOptions options = {}) {
    return Command(ExportCsv(database, out, options, stream));
  }
  // The command has already run by the time this body starts, because its status is the argument.
  // The text it left in stream moves to messages, and stream is emptied so that the next command's
  // text can be compared whole.
  int Command(int status) {
    messages = stream.str();
    stream.str("");
    return status;
  }
  // Loads a file with darv's own Load, as a user would after the import.
  bool Load(const std::string& name) {
    machine->Type(std::string(kMaxFields + 2, '\r'));  // past any error line
    mergeBase = 0;
    return LoadDatabase(name);
  }

  pc::HeadlessMachine* machine = nullptr;
  std::ostringstream stream;
  std::string messages;
};

// Gives F1,F2,...,F18 and a line end, the widest header a database can take. Putting F0 and a
// comma in front makes 19 columns, one too many.
std::string Header18() {
  std::string header;
  for (int f = 1; f <= 18; ++f) header += (f > 1 ? ",F" : "F") + std::to_string(f);
  return header + "\r\n";
}

// Each case holds one fault, and the message must name the place where it lies. Rows and columns
// count from 1 with the header as row 1, so 501 records put the first one over the limit on row
// 502.
TEST_F(DarvcsvTest, RefusesWithTheFileRowAndColumnAndWritesNothing) {
  std::string records501 = "A\r\n";
  for (int r = 0; r < 501; ++r) records501 += "x\r\n";
  // A formula is cut off at the last !! of a header cell: A!!B!! is the name A!!B with an empty
  // formula. In column 2 the formula F2 names its own field and is circular, while in column 1 it
  // names a field further right and is a bad field number.
  struct Case {
    std::string csv;
    const char* message;  // behind "darvcsv: IN.csv, "
  } cases[] = {
      {"", "row 1, column 1: the file is empty: row 1 must name the fields"},
      {"\xEF\xBB\xBF", "row 1, column 1: the file is empty: row 1 must name the fields"},
      {Header18().insert(0, "F0,"), "row 1, column 19: more than 18 columns: a database has at most 18 fields"},
      {records501, "row 502, column 1: more than 500 records"},
      {"A,B\r\n1,2\r\n1,2,3\r\n", "row 3, column 3: more cells than the header has fields (2)"},
      {"A\r\n5 \xE2\x82\xAC\r\n", "row 2, column 1: the character \xE2\x82\xAC (U+20AC) has no code page 437 form"},
      {"A\r\nM\x81ller\r\n", "row 2, column 1: bytes that are not UTF-8 (a file in code page 437 is read with --cp437)"},
      {"A,B\r\n," + std::string(256, 'x') + "\r\n", "row 2, column 2: a cell longer than 255 characters"},
      {"A,B\r\n1,\"open\r\n2,3\r\n", "row 2, column 2: a quoted cell is never closed"},
      {"A,,C\r\n", "row 1, column 2: an empty header cell: every column needs a field name"},
      {"NAME,city\r\n", "row 1, column 2: the field name city: A FIELD name is written in capitals!"},
      {"A!!B!!\r\n", "row 1, column 1: the field name A!!B: !! cannot be used in a FIELD name!"},
      {"A,B\"!!F1*2\r\n", "row 1, column 2: the field name B\": A FIELD name cannot hold a double quote or a control code!"},
      {"A,\"B\nC\"\r\n", "row 1, column 2: the field name B\nC: A FIELD name cannot hold a double quote or a control code!"},
      {std::string(31, 'N') + "\r\n", "row 1, column 1: the field name NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN: A FIELD name has at most 30 characters!"},
      {"A#,B#!!F2\r\n", "row 1, column 2: the formula F2 of B# does not compile: 2 IS A CIRCULAR REFERENCE"},
      {"A#!!F2,B#\r\n", "row 1, column 1: the formula F2 of A# does not compile: 2 IS A BAD FIELD NUMBER"},
      {"A#,B#!!F1+\r\n", "row 1, column 2: the formula F1+ of B# does not compile: MISSING OPERAND"},
  };
  // The cases share one directory, which works because none of them may leave an OUT.DAR; one that
  // did would stop the later ones with the message that the file exists.
  for (const auto& c : cases) {
    EXPECT_EQ(Import(c.csv), 1) << c.message;
    EXPECT_EQ(messages, std::string("darvcsv: IN.csv, ") + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists("OUT.DAR")) << c.message;
  }
}

// The pen's total is right, 2.5 * 2 = 5, and is not counted. The ink's 3 becomes NONVALID because
// its price is ask, and the cap's missing total becomes 1 * 4 = 4, which makes the 2 recalculated
// cells. The doubled quotes around best are two quotes in the cell, hence the count of 2.
TEST_F(DarvcsvTest, FixesCellsCountsWhatItFixedKeptAndRecalculated) {
  // A quote, a line end in a cell, a price that is no number, and totals of
  // which one is wrong and one missing.
  ASSERT_EQ(Import("ITEM,PRICE$,QTY#,TOTAL$!!F2*F3\r\n"
                   "\"the \"\"best\"\" pen\",2.5,2,5\r\n"
                   "\"ink,\r\nblue\",ask,1,3\r\n"
                   "cap,1,4\r\n"),
            0);
  EXPECT_EQ(messages,
            "darvcsv: IN.csv: 2 double quotes inside cells made apostrophes\n"
            "darvcsv: IN.csv: 1 line end inside cells made blanks\n"
            "darvcsv: IN.csv: field 2 (PRICE$): 1 cell not a number, kept as written\n"
            "darvcsv: IN.csv: field 4 (TOTAL$): 2 cells recalculated by its formula\n"
            "darvcsv: OUT.DAR: 3 records of 4 fields written\n");
  ASSERT_TRUE(Load("OUT.DAR"));
  EXPECT_EQ(recordData[1][1], "the 'best' pen");
  EXPECT_EQ(recordData[2][1], "ink, blue");
  EXPECT_EQ(recordData[2][2], "ask");
  EXPECT_EQ(recordData[2][4], "NONVALID");  // as darv calculates over a cell that is no number
  EXPECT_EQ(recordData[3][4], "4");
  EXPECT_EQ(fieldFormula[4], "F2*F3");
}

TEST_F(DarvcsvTest, ExportThenImportGivesDarvsFileByteForByte) {
  // The demo, the golden file, and a file darv saved after Title Edit deleted
  // a field (its formulas renumbered) and Re-Sort put the records in a new order.
  ASSERT_TRUE(Load(kDemo.string()));
  // The sort comes after the deletion and so uses the new numbering, in which field 2 is ONHAND#.
  DeleteField(2);
  SortByValue(2);
  ASSERT_TRUE(SaveDatabase("EDITED.DAR"));
  for (const std::string& source : {kDemo.string(), kGolden.string(), std::string("EDITED.DAR")}) {
    // The import below runs without force and would refuse an OUT.DAR left by the round before.
    // OUT.csv needs no such step, since the export replaces it.
    std::filesystem::remove("OUT.DAR");
    ASSERT_EQ(Export(source), 0) << messages;
    // ImportCsv is called directly because Import would first write a text of its own to IN.csv;
    // here the input is the file just exported.
    ASSERT_EQ(Command(ImportCsv("OUT.csv", "OUT", {}, stream)), 0) << messages;
    EXPECT_EQ(FileBytes("OUT.DAR"), FileBytes(source)) << source;
  }
  // The file starts with 12 records and 7 fields, then the names. VALUE$ multiplies ONHAND# and
  // PRICE$, fields 3 and 4 until field 2 was deleted, so its formula must now read F2*F3.
  EXPECT_TRUE(FileBytes("EDITED.DAR").starts_with("12\r\n7\r\n\"ITEM\"\r\n\"ONHAND#\"\r\n\"PRICE$\"\r\n\"VALUE$!!F2*F3\""));
}

TEST_F(DarvcsvTest, ASummaryFileComesBackAsDarvWouldSaveIt) {
  // Written by the budget report, not by Save: unquoted lines with blanks.
  ASSERT_TRUE(Load(kSummary.string()));
  // A byte comparison with the summary itself would fail, as Save quotes its texts and the report
  // does not. Saving the loaded file with darv gives the form the round trip must reach.
  ASSERT_TRUE(SaveDatabase("SAVED.DAR"));
  ASSERT_EQ(Export(kSummary.string()), 0) << messages;
  ASSERT_EQ(Command(ImportCsv("OUT.csv", "OUT", {}, stream)), 0) << messages;
  EXPECT_EQ(FileBytes("OUT.DAR"), FileBytes("SAVED.DAR"));
}

TEST_F(DarvcsvTest, ImportThenExportGivesTheSameCellsAfterTheFixes) {
  const std::string csv =
      "NAME,NOTE,AMOUNT$,BOX\r\n"
      "\"Smith, John\",\"said \"\"no\"\"\",1.5,\xE2\x94\x82\xE2\x95\x90\r\n"
      "Zo\xC3\xAB,\"two\nlines\"\r\n"  // missing cells are empty
      ",,,\r\n";
  ASSERT_EQ(Import(csv), 0) << messages;
  ASSERT_EQ(Export("OUT.DAR"), 0) << messages;
  std::string exported = FileBytes("OUT.csv");
  CsvRows back;
  ReadCsv(exported, back);
  std::vector<std::vector<std::string_view>> expected = {{"NAME", "NOTE", "AMOUNT$", "BOX"},
                      {"Smith, John", "said 'no'", "1.5", "│═"},
                      {"Zoë", "two lines", "", ""},
                      {"", "", "", ""}};
  EXPECT_EQ(back.rows, expected);
}

TEST_F(DarvcsvTest, ASpreadsheetsCsvImportsAndLoadsInDarv) {
  // As spreadsheets save it: a byte-order mark, LF line ends, quoted cells
  // with commas and line ends, accented names.
  const std::string csv =
      "\xEF\xBB\xBF"
      "CUSTOMER,CITY,QTY#,PRICE$,TOTAL$!!F3*F4\n"
      "\"M\xC3\xBCller, J\xC3\xBCrgen\",K\xC3\xB6ln,3,1.5,4.5\n"
      "\"Fran\xC3\xA7oise\nLefebvre\",\"Orl\xC3\xA9\x61ns, France\",2,2.25,4.5\n";
  ASSERT_EQ(Import(csv), 0) << messages;
  ASSERT_TRUE(Load("OUT.DAR"));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(fieldCount, 5);
  EXPECT_EQ(recordData[1][1], "M\x81ller, J\x81rgen");
  EXPECT_EQ(recordData[1][2], "K\x94ln");
  EXPECT_EQ(recordData[2][1], "Fran\x87oise Lefebvre");
  // The a is written as \x61 because a plain a would be taken as a further hex digit of the escape
  // before it.
  EXPECT_EQ(recordData[2][2], "Orl\x82\x61ns, France");
  EXPECT_EQ(fieldFormula[5], "F3*F4");
  EXPECT_TRUE(IsCalculatedField(5));
}

TEST_F(DarvcsvTest, Cp437TakesAndWritesTheBytesAsTheyAre) {
  ASSERT_EQ(Import("NAME\r\nM\x81ller\r\n", {.cp437 = true}), 0) << messages;
  ASSERT_TRUE(Load("OUT.DAR"));
  EXPECT_EQ(recordData[1][1], "M\x81ller");
  ASSERT_EQ(Export("OUT", "OUT.csv", {.cp437 = true}), 0);
  EXPECT_EQ(FileBytes("OUT.csv"), "NAME\r\nM\x81ller\r\n");
  // Without the option the same stored byte 0x81 leaves as the two UTF-8 bytes C3 BC.
  ASSERT_EQ(Export("out.dar"), 0);  // found without regard to case
  EXPECT_EQ(FileBytes("OUT.csv"), "NAME\r\nM\xC3\xBCller\r\n");
}

TEST_F(DarvcsvTest, AnExistingDatabaseIsReplacedOnlyWithForceAndOnlyByAGoodImport) {
  WriteFileBytes("out.dar", "old");  // found without regard to case
  EXPECT_EQ(Import("A\r\n1\r\n"), 1);
  EXPECT_EQ(messages, "darvcsv: OUT.DAR: exists; --force replaces it\n");
  EXPECT_EQ(FileBytes("out.dar"), "old");
  std::filesystem::rename("out.dar", "OUT.DAR");
  // The second row has one cell too many. Even with force the old file must survive this, so the
  // input has to be checked before anything is replaced.
  EXPECT_EQ(Import("A\r\n1,2\r\n", {.force = true}), 1);
  EXPECT_EQ(FileBytes("OUT.DAR"), "old");
  EXPECT_EQ(Import("A\r\n1\r\n", {.force = true}), 0);
  EXPECT_EQ(FileBytes("OUT.DAR"), "1\r\n1\r\n\"A\"\r\n\"1\"\r\n");

  // A database the write cannot put in place is told with the reason.
  WriteFileBytes("IN.csv", "A\r\n1\r\n");
  EXPECT_EQ(Command(ImportCsv("IN.csv", "NO/WHERE", {}, stream)), 1);
  EXPECT_EQ(messages, "darvcsv: NO/WHERE.DAR: could not be written (No such file or directory); nothing changed\n");
  std::filesystem::create_directory("WHERE.DAR");
  // Force covers regular files only: a directory with the database's name is still refused.
  EXPECT_EQ(Command(ImportCsv("IN.csv", "WHERE", {.force = true}, stream)), 1);
  EXPECT_EQ(messages, "darvcsv: WHERE.DAR: is not a regular file\n");
}

TEST_F(DarvcsvTest, ExportRefusesWhatItCannotShow) {
  WriteFileBytes("GOOD.DAR", "1\r\n1\r\n\"A\"\r\n\"1\"\r\n");
  WriteFileBytes("SHORT.DAR", "3\r\n1\r\n\"A\"\r\n\"1\"\r\n");
  WriteFileBytes("EMPTY.DAR", "0\r\n0\r\n");
  WriteFileBytes("NUL.DAR", std::string("1\r\n2\r\n\"A\"\r\n\"B\"\r\n\"x\"\r\n\"a\0b\"\r\n", 29));
  struct Case {
    const char* name;
    const char* out;
    const char* message;
  } cases[] = {
      {"MISSING", "OUT.csv", "darvcsv: MISSING.DAR: not found\n"},
      {"SHORT", "OUT.csv", "darvcsv: SHORT.DAR: File format error in .DAR file\n"},
      {"EMPTY", "OUT.csv", "darvcsv: EMPTY.DAR: has no fields, so no CSV row can show it\n"},
      {"NUL", "OUT.csv", "darvcsv: NUL.DAR, record 1, field 2: a NUL byte, which has no character (--cp437 writes the bytes as they are)\n"},
      {"GOOD", "good.dar", "darvcsv: good.dar: is the database file itself; it is not replaced\n"},
      {"GOOD", "NO/OUT.csv", "darvcsv: NO/OUT.csv: could not be written (No such file or directory); nothing changed\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Export(c.name, c.out), 1) << c.name;
    EXPECT_EQ(messages, c.message);
    EXPECT_FALSE(std::filesystem::exists("OUT.csv")) << c.name;
  }
  // good.dar and GOOD.DAR count as one file here, so the export that named it as its output must
  // have left the database as it was.
  EXPECT_EQ(FileBytes("GOOD.DAR"), "1\r\n1\r\n\"A\"\r\n\"1\"\r\n");
}

// A name that ends in .DAR, in capitals or small letters, is taken as it is. Otherwise the last
// part is put in capitals and .DAR added, while directories keep their case. Another extension
// stays part of the name, so a.csv gives A.CSV.DAR.
TEST(DatabaseFileName, FormsTheNameAsDarvDoes) {
  struct Case {
    const char* given;
    const char* name;
  } cases[] = {
      {"stock", "STOCK.DAR"}, {"STOCK.DAR", "STOCK.DAR"}, {"stock.dar", "stock.dar"},
      {"data/stock", "data/STOCK.DAR"}, {"my.dir/x", "my.dir/X.DAR"}, {"a.csv", "A.CSV.DAR"},
  };
  for (const auto& c : cases) EXPECT_EQ(DatabaseFileName(c.given), c.name) << c.given;
}

// Status 0 is help or version, 2 a command line that cannot be understood, 1 a command that ran
// and failed. --help wins even behind a command, an unknown option is told before the names are
// counted, and behind -- the text -x is a name and becomes -X.DAR.
TEST(RunDarvcsv, TakesItsCommandsAndOptionsAndRefusesAnythingElse) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;       // the start of the standard output
    const char* messages;  // the start of the messages
  } cases[] = {
      {{"--help"}, 0, "Usage: darvcsv export", ""},
      {{"export", "X", "--help"}, 0, "Usage: darvcsv export", ""},
      {{"--version"}, 0, "darvcsv 1.", ""},
      {{}, 2, "", "darvcsv: no command: export or import\nUsage:"},
      {{"export"}, 2, "", "darvcsv: wrong number of names: export\nUsage:"},
      {{"import", "IN.csv"}, 2, "", "darvcsv: wrong number of names: import\nUsage:"},
      {{"export", "A", "B", "C"}, 2, "", "darvcsv: wrong number of names: export\nUsage:"},
      {{"print", "A"}, 2, "", "darvcsv: unknown command: print\nUsage:"},
      {{"export", "A", "--fast"}, 2, "", "darvcsv: unknown option: --fast\nUsage:"},
      {{"export", "-x"}, 2, "", "darvcsv: unknown option: -x\nUsage:"},
      {{"export", "--", "-x"}, 1, "", "darvcsv: -X.DAR: not found\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, messages;
    EXPECT_EQ(RunDarvcsv(c.arguments, out, messages), c.status);
    EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
    EXPECT_TRUE(messages.str().starts_with(c.messages)) << messages.str();
    // Every text starts with an empty prefix, so the starts_with check on out proves nothing where
    // no output is expected. This line makes sure that standard output is empty in just those
    // cases.
    EXPECT_EQ(out.str().empty(), *c.out == '\0');
  }
}

}  // namespace
