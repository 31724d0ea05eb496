// The split: the comparison of each record with the value, and whole runs of
// the program on the headless console, from the file prompt to the new files.
#include "split/split.h"

#include <stdexcept>
#include <vector>

#include "console/crash_guard.h"
#include "split/split_file.h"
#include "split_test_support.h"

namespace {

struct ClassifyCase {
  std::string fieldLine, value;
  int op;
  std::vector<std::string> cells;
  std::string targets;  // the new file of each record, in order
};

void Classify(const ClassifyCase& c) {
  ResetSplitState();
  fieldCount = 1;
  recordData[0][1] = c.fieldLine;
  recordCount = static_cast<int>(c.cells.size());
  for (int r = 1; r <= recordCount; ++r) recordData[r][1] = c.cells[r - 1];
  splitField = 1;
  splitOperator = c.op;
  splitValue = c.value;
  ClassifyRecords();
}

std::string Targets() {
  std::string targets;
  for (int r = 1; r <= recordCount; ++r) targets += std::to_string(targetFile[r]);
  return targets;
}

TEST(ClassifyRecordsTest, ComparesAsNumbersOnlyOnHashFieldsAndByteByByteOtherwise) {
  const ClassifyCase cases[] = {
      // Upper and lower case differ, so NOT EQUAL TO smith takes Smith.
      {"NAME", "smith", 6, {"Smith", "smith", "smithy"}, "121"},
      // On a "#" field 2.5 is taken as 2: a cell 2.4 is then greater.
      {"QTY#", "2.5", 1, {"2", "2.4", "3"}, "122"},
      {"QTY#", "2.5", 4, {"2", "2.4", "abc"}, "212"},
      {"QTY#", "3.5", 1, {"4", "3", "3.5"}, "122"},
      // A value and a cell that are no numbers are both -31999; an empty cell is 0.
      {"QTY#", "abc", 1, {"xyz", "0", ""}, "122"},
      {"QTY#", "-31999", 2, {"-32000", "x"}, "12"},
      // "$", "!" and "@" fields and a field with a formula compare as text.
      {"PRICE$", "99", 2, {"100", "99", "990", "9"}, "1221"},
      {"QTY#!!F1*2", "9", 2, {"10", "9"}, "12"},
      {"WEIGHT!", "9", 4, {"10"}, "2"},
      {"AT@", "9:00", 2, {"10:00"}, "1"},
      // The shorter of two texts where one begins the other is the less.
      {"NAME", "abc", 3, {"ab", "abc", "abd", "ABC", ""}, "11211"},
      // Character codes above 127 are greater than every letter.
      {"NAME", "z", 4, {"\x82", "z", "a"}, "122"},
      {"NAME", "x", 1, {}, ""},
  };
  for (const auto& c : cases) {
    Classify(c);
    EXPECT_EQ(Targets(), c.targets) << c.fieldLine << " " << c.op << " " << c.value;
    int matching = static_cast<int>(std::count(c.targets.begin(), c.targets.end(), '1'));
    EXPECT_EQ(targetCount[1], matching) << c.fieldLine << " " << c.value;
    EXPECT_EQ(targetCount[2], recordCount - matching) << c.fieldLine << " " << c.value;
  }
}

TEST(ClassifyRecordsTest, EachOperatorIsTheSetOfItsComparisonBits) {
  // Cells less than, equal to and greater than the value 2.
  const std::string expected[] = {"", "212", "122", "112", "221", "211", "121"};
  for (const char* field : {"N#", "TEXT"}) {
    for (int op = 1; op <= 6; ++op) {
      Classify({field, "2", op, {"1", "2", "3"}, ""});
      EXPECT_EQ(Targets(), expected[op]) << field << " " << OperatorText(op);
    }
  }
}

TEST(RoundedSplitNumberTest, HalvesGoToTheEvenNeighbourWithinSixteenBits) {
  struct Case {
    std::string value;
    std::optional<int16_t> number;
  } cases[] = {
      {"2.5", 2},          {"3.5", 4},         {"-2.5", -2},     {"2.6", 3},
      {"32767", 32767},    {"-32768", -32768}, {"-32768.5", -32768},
      {"32767.5", {}},     {"32768", {}},      {"-32769", {}},   {"1e9", {}},
      {"abc", -31999},     {"12abc", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundedSplitNumber(c.value), c.number) << c.value;
}

// Three records: Smith 5, smith 2, Jones 9.
const std::string kSource = Lines({"3", "2", "\"NAME\"", "\"QTY#\"", "\"Smith\"", "\"5\"",
                                   "\"smith\"", "\"2\"", "\"Jones\"", "\"9\""});
const std::string kHeader = Lines({"2", "\"NAME\"", "\"QTY#\""});
const std::string kGreaterThan4 = Lines({"2"}) + kHeader + Lines({"\"Smith\"", "\"5\"", "\"Jones\"", "\"9\""});
const std::string kTheOthers = Lines({"1"}) + kHeader + Lines({"\"smith\"", "\"2\""});

class SplitRunTest : public SplitTest {
 protected:
  void SetUp() override {
    SplitTest::SetUp();
    WriteFileBytes("SRC.DAR", kSource);
  }
  // Runs the program on the keys; true when it came to its end.
  bool Run(const std::string& keys) {
    machine->Type(keys);
    return RunsToItsEnd(RunSplit);
  }
  static bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
};

TEST_F(SplitRunTest, ListsTheFieldLinesWholeForTheChoice) {
  WriteFileBytes("CALC.DAR", Lines({"0", "2", "\"A#\"", "\"B#!!F1*2\""}));
  EXPECT_FALSE(Run("calc\r"));
  std::string screen = Screen();
  EXPECT_EQ(screen.substr(0, screen.find("\n\n\n")),
            "DARVSPLT UTILITY PROGRAM - 1995 Feb 17                          Loading  0\n" +
                std::string(80, '-') + "\n" +
                "This program will split a large file into two smaller files\n"
                "based on the contents of a selected field.\n"
                "USING FILE CALC.DAR\n" + std::string(80, '-') + "\n" +
                "Available fields are...\n"
                " 1 .. A#\n"
                " 2 .. B#!!F1*2\n" + std::string(80, '-') + "\n" +
                "Select file based on data in FIELD # <0 to Quit> [ 0 .. 2 ] ..");
}

TEST_F(SplitRunTest, SplitsReportsAndSavesBothFiles) {
  ASSERT_TRUE(Run("src\r2\r4\r4\rYbig\rsmall\r"));
  EXPECT_EQ(Bytes("BIG.DAR"), kGreaterThan4);
  EXPECT_EQ(Bytes("SMALL.DAR"), kTheOthers);
  EXPECT_EQ(Bytes("SRC.DAR"), kSource);
  std::string screen = Screen();
  std::string afterFieldChoice = screen.substr(screen.find("Using field"));
  EXPECT_EQ(afterFieldChoice.substr(0, afterFieldChoice.find("\n\n")),
            "Using field QTY#\n" + std::string(80, '-') + "\n" +
                "Operators available for selection are...\n"
                "1 .. EQUAL\n"
                "2 .. LESS THAN\n"
                "3 .. LESS THAN OR EQUAL TO\n"
                "4 .. GREATER THAN\n"
                "5 .. GREATER THAN OR EQUAL TO\n"
                "6 .. NOT EQUAL TO\n" + std::string(80, '-') + "\n" +
                "Select operator # <0 to Quit> [ 0 .. 6 ] .. 4\n"
                "What data value is the file to be split on .. 4\n"
                " 3 records in file SRC have been split into\n"
                "files of 2 and 1 record(s)");
  EXPECT_EQ(pc::video.cursorRow + 1, 20);  // the end clears from row 20 and stays there
}

TEST_F(SplitRunTest, QuitAtEachPromptOrNoToSavingLeavesTheDiskUnchanged) {
  WriteFileBytes("src.prn", "x");
  // An empty name is asked again.
  for (const char* keys : {"q\r", "\rq\r", "src\r0\r", "src\r1\r0\r", "src\r2\r4\r4\rN", "none\r\r"}) {
    EXPECT_TRUE(Run(keys)) << keys;
    EXPECT_EQ(Listing(), "SRC.DAR src.prn ") << keys;
    EXPECT_EQ(splitStatus, std::string(keys) == "none\r\r" ? 1 : 0) << keys;
  }
}

TEST_F(SplitRunTest, NoRecordsGivesTwoFilesOfTheHeaderOnly) {
  WriteFileBytes("ZERO.DAR", Lines({"0", "2", "\"NAME\"", "\"QTY#\""}));
  ASSERT_TRUE(Run("zero\r1\r1\rx\rYa\rb\r"));
  EXPECT_TRUE(Shows(" 0 records in file ZERO have been split into\nfiles of 0 and 0 record(s)\n"));
  EXPECT_EQ(Bytes("A.DAR"), Lines({"0"}) + kHeader);
  EXPECT_EQ(Bytes("B.DAR"), Lines({"0"}) + kHeader);
}

TEST_F(SplitRunTest, ASourceThatCannotBeReadOrSplitIsToldAndTheRunFails) {
  WriteFileBytes("WIDE.DAR", Lines({"0", "19"}));
  ASSERT_TRUE(Run("wide\r\r"));
  EXPECT_TRUE(Shows("WIDE.DAR holds more than 18 fields: it cannot be split.\n"
                    "Press <ENTER> to continue..."));
  EXPECT_FALSE(Shows("USING FILE"));
  EXPECT_EQ(splitStatus, 1);
  ResetSplitState();
  ASSERT_TRUE(Run("none\r\r"));
  EXPECT_TRUE(Shows("File to be split is <Q to Quit> .. NONE\n"
                    "NONE.DAR cannot be opened: you must use an existing file name.\n"
                    "Press <ENTER> to continue..."));
  EXPECT_EQ(splitStatus, 1);
}

TEST_F(SplitRunTest, ALongFileListIsShownAPageAtATime) {
  // 111 names in rows of five: 90 on the first page (rows 5 to 22).
  for (int i = 0; i < 110; ++i) WriteFileBytes("F" + std::to_string(100 + i) + ".DAR", "");
  const std::string note = "More files follow: a key for the next page, Escape to choose ..";
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(pc::RowText(1).substr(0, 26), "DARVSPLT UTILITY PROGRAM -");  // the header stays
  EXPECT_EQ(pc::RowText(5).substr(0, 8), "F100.DAR");
  EXPECT_EQ(pc::RowText(22).substr(0, 8), "F185.DAR");
  EXPECT_EQ(Screen().find(note), Screen().find("\n" + note) + 1);  // on a line of its own, row 23
  EXPECT_EQ(pc::RowText(23).substr(0, note.size()), note);
  // A key: the rest, then the prompt below it.
  EXPECT_FALSE(Run(" "));
  EXPECT_EQ(pc::RowText(5).substr(0, 8), "F190.DAR");
  EXPECT_FALSE(Shows(note));
  EXPECT_TRUE(Shows("SRC.DAR\nYou must use an existing file name\nFile to be split is <Q to Quit> .."));
  // Escape: the first page stays for the choice, with the prompt under it.
  EXPECT_FALSE(Run("\x1b"));
  EXPECT_EQ(pc::RowText(22).substr(0, 8), "F185.DAR");
  EXPECT_EQ(pc::RowText(23).substr(0, 34), "You must use an existing file name");
  EXPECT_EQ(pc::RowText(24).substr(0, 34), "File to be split is <Q to Quit> ..");
  EXPECT_TRUE(Run("src\r0\r"));
}

TEST_F(SplitRunTest, FieldAndOperatorNumbersWithAFractionAreAskedAgain) {
  // The prompts take two characters: .5 is the fraction that fits.
  ASSERT_TRUE(Run("src\r.5\r2\r.5\r0\r"));
  EXPECT_TRUE(Shows("Using field QTY#\n"));
  EXPECT_EQ(splitField, 2);
}

TEST_F(SplitRunTest, AValueWhoseNumberDoesNotFitSixteenBitsIsAskedAgainOnAHashField) {
  EXPECT_FALSE(Run("src\r2\r1\r40000\r32767.5\r-32768.5\r"));
  std::string screen = Screen();
  std::string note = "The value must lie between -32768 and 32767";
  EXPECT_NE(screen.find(note), screen.rfind(note));  // twice
  EXPECT_EQ(splitValue, "-32768.5");
  EXPECT_EQ(splitNumber, -32768);
  // On a text field the number is not used: a ZIP code of 90210 is a value like any other.
  EXPECT_FALSE(Run("src\r1\r1\r90210\r"));
  EXPECT_EQ(splitValue, "90210");
}

TEST_F(SplitRunTest, TheSecondNameIsAskedAgainWhenItIsTheFirst) {
  EXPECT_FALSE(Run("src\r2\r4\r4\rYbig\rbig\r"));
  EXPECT_TRUE(Shows("What is name of file # 2  .. BIG\n"
                    "File #2 needs a name other than that of file #1\n"
                    "What is name of file # 2  .."));
  ASSERT_TRUE(Run("src\r2\r4\r4\rYbig\rbig\rsmall\r"));
  EXPECT_EQ(Bytes("BIG.DAR"), kGreaterThan4);
  EXPECT_EQ(Bytes("SMALL.DAR"), kTheOthers);
}

TEST_F(SplitRunTest, ANewFileMayTakeTheSourcesName) {
  ASSERT_TRUE(Run("src\r2\r4\r4\rYsrc\rrest\r"));
  EXPECT_EQ(Bytes("SRC.DAR"), kGreaterThan4);
  EXPECT_EQ(Bytes("REST.DAR"), kTheOthers);
}

TEST_F(SplitRunTest, AFileThatCannotBeWrittenIsToldAndLosesNothing) {
  struct Case {
    std::string names, told, listing;
  } cases[] = {
      // The file under the source's name is written last, so the source stays
      // when the other one fails.
      {"src\rrest\r", "REST.DAR is not a regular file: no file was changed.", "REST.DAR SRC.DAR "},
      {"big\rrest\r",
       "REST.DAR is not a regular file and is left as it was.\nBIG.DAR was saved.",
       "BIG.DAR REST.DAR SRC.DAR "},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("BIG.DAR");
    std::filesystem::create_directory("REST.DAR");  // no file to write: it is refused
    // The told failure waits for Enter; the file trap says nothing of it.
    ASSERT_FALSE(Run("src\r2\r4\r4\rY" + c.names)) << c.told;
    EXPECT_FALSE(Shows("IN STDIO MODULE")) << c.told;
    EXPECT_NE(Screen().find(c.told), std::string::npos) << Screen();
    EXPECT_EQ(Bytes("SRC.DAR"), kSource) << c.told;
    EXPECT_EQ(Listing(), c.listing);  // no temporary file left behind either
  }
  EXPECT_EQ(Bytes("BIG.DAR"), kGreaterThan4);
}

TEST_F(SplitRunTest, AnUnexpectedFailureIsToldAndAHalfWrittenFileReplacesNothing) {
  WriteFileBytes("OLD.DAR", "old");
  // The run fails while file 1 is being written.
  auto failingWrite = [] {
    recordData[0][1] = "NAME";
    fieldCount = 1;
    newFileName[1] = "OLD";
    NewFileText(1);
    throw std::out_of_range("recordData");
  };
  EXPECT_FALSE(RunsToItsEnd([&] { RunGuarded(failingWrite, SplitErrorScreen); }));
  EXPECT_EQ(Screen().substr(Screen().find("Please")),
            "Please write down the following and report it to the author of DARVSPLT:\n"
            "ERROR # 9 has occurred in DARVSPLT\n"
            "Subscript out of range\n"
            "Press <ENTER> to continue...\n\n\n");
  machine->Type("\r");
  ASSERT_TRUE(RunsToItsEnd([&] { RunGuarded(failingWrite, SplitErrorScreen); }));
  EXPECT_EQ(pc::RowText(20), std::string(80, ' '));
  EXPECT_EQ(Bytes("OLD.DAR"), "old");
  EXPECT_EQ(Listing(), "OLD.DAR SRC.DAR ");
}

}  // namespace
