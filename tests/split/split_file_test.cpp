// The line-by-line reader of the source and the writer of the new files.
#include "split/split_file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <vector>

#include "split_test_support.h"

namespace {

using SplitFileTest = SplitTest;

TEST(StoredLineTest, QuotedLinesLoseFirstAndLastCharacterOthersStayWhole) {
  struct Case {
    std::string line, stored;
  } cases[] = {
      {"\"abc\"", "abc"},
      {"abc", "abc"},                          // no quotes: whole
      {"Smith, John", "Smith, John"},          // a comma is no item end here
      {"\"Smith, John\"", "Smith, John"},
      {"\"TOTAL$!!F1+F2\"", "TOTAL$!!F1+F2"},  // a field line keeps its formula
      {"\"\"", ""},
      {"\"", ""},                              // a lone quote is its own closing one
      {"\"abc", "ab"},                         // the last character goes, quote or not
      {"x\"y\"", "x\"y\""},
      {"", ""},
      {" \"a\"", " \"a\""},                    // only a quote in the first place counts
  };
  for (const auto& c : cases) EXPECT_EQ(StoredLine(c.line), c.stored) << c.line;
}

TEST_F(SplitFileTest, ReadsCountsFieldLinesWholeAndCellsInRows) {
  WriteFileBytes("SRC.DAR", "2\r\n2\n\"NAME\"\r\n\"TOTAL#!!F1*2\"\r\n\"Smith, John\"\r\nplain 7\r\n"
                   "\"\"\r\n\"8\"\r\nanything behind the last cell\r\n");
  ASSERT_EQ(ReadSource("SRC.DAR"), SourceRead::kRead);
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(fieldCount, 2);
  std::vector<std::vector<std::string>> expected = {
      {"NAME", "TOTAL#!!F1*2"}, {"Smith, John", "plain 7"}, {"", "8"}};
  for (int r = 0; r <= 2; ++r)
    for (int f = 1; f <= 2; ++f) EXPECT_EQ(recordData[r][f], expected[r][f - 1]) << r << "," << f;
  EXPECT_EQ(pc::TextAt(1, 65, 11), "Loading  2 ");
  // The source is closed again: file 1 is free for a new file.
  EXPECT_EQ(OpenFile("SRC.DAR", 1, "I"), -1);
}

TEST_F(SplitFileTest, RefusesSourcesThatDoNotFitOrDoNotHoldWhatTheyAnnounce) {
  std::string fiveHundredOne = "501\r\n1\r\n\"F\"\r\n";
  for (int r = 0; r < 501; ++r) fiveHundredOne += "\"x\"\r\n";
  struct Case {
    std::string bytes;
    SourceRead result;
  } cases[] = {
      {Lines({"0", "1", "\"NAME\""}), SourceRead::kRead},  // 0 records: the header only
      {Lines({"0", "0"}), SourceRead::kRead},
      {"", SourceRead::kBadCounts},                      // empty file
      {Lines({"", "1"}), SourceRead::kBadCounts},        // an empty line holds no number
      {Lines({"abc", "1"}), SourceRead::kBadCounts},
      {Lines({"1", "-1"}), SourceRead::kBadCounts},
      {Lines({"-1", "1"}), SourceRead::kBadCounts},
      {Lines({"1.5", "1"}), SourceRead::kBadCounts},
      {Lines({"1"}), SourceRead::kBadCounts},            // the field count missing
      {fiveHundredOne, SourceRead::kTooManyRecords},
      {Lines({"1e9", "1"}), SourceRead::kTooManyRecords},
      {Lines({"1", "19"}), SourceRead::kTooManyFields},
      {Lines({"1", "2", "\"A\""}), SourceRead::kShort},  // a field line missing
      {Lines({"3", "1", "\"A\"", "\"x\"", "\"y\""}), SourceRead::kShort},  // 2 of 3 records
      {Lines({"1", "2", "\"A\"", "\"B\"", "\"x\"", "\x1a\"y\""}), SourceRead::kShort},
      // A byte 26 ends the file: inside the last cell it leaves the quote open.
      {Lines({"1", "1", "\"A\"", "\"\x1a\""}), SourceRead::kUnclosedQuote},
      {Lines({"1", "1", "\"A\"", "\"ab\x1a" "cd\""}), SourceRead::kUnclosedQuote},
      {Lines({"1", "1", "\"A\"", "\"ab"}), SourceRead::kUnclosedQuote},
      {Lines({"1", "1", "\"A\"", "\"x\"\x1a"}), SourceRead::kRead},
  };
  for (const auto& c : cases) {
    ResetSplitState();
    WriteFileBytes("SRC.DAR", c.bytes);
    SourceRead result = ReadSource("SRC.DAR");
    EXPECT_EQ(result, c.result) << c.bytes.substr(0, 40);
    if (result != SourceRead::kRead) {
      EXPECT_EQ(recordCount + fieldCount, 0) << c.bytes;
    }
  }
  EXPECT_EQ(ReadSource("NONE.DAR"), SourceRead::kNotOpened);
}

// darv loads a file of at most 8 MiB: a source past it, as it is or as a new
// file would hold it (LF line ends become CR LF, lines without quotes get
// them), is refused, so that each new file loads. At the bound it is read.
TEST_F(SplitFileTest, RefusesASourcePastTheSizeADatabaseMayHave) {
  constexpr size_t kBound = 8u << 20;
  const std::string head = "1\r\n1\r\n\"A\"\r\n\"";
  struct Case {
    std::string bytes;
    SourceRead result;
  } cases[] = {
      {head + std::string(kBound - head.size() - 3, 'x') + "\"\r\n", SourceRead::kRead},
      {head + std::string(kBound - head.size() - 2, 'x') + "\"\r\n", SourceRead::kTooLarge},
      // A good database with more than the bound behind its last cell.
      {head + "x\"\r\n" + std::string(kBound, ' '), SourceRead::kTooLarge},
      {"1\n1\n\"A\"\n\"" + std::string(kBound - 14, 'x') + "\"\n", SourceRead::kTooLarge},
      {"1\r\n1\r\n\"A\"\r\n" + std::string(kBound - 13, 'x') + "\r\n", SourceRead::kTooLarge},
  };
  for (const auto& c : cases) {
    ResetSplitState();
    WriteFileBytes("SRC.DAR", c.bytes);
    ASSERT_LE(c.bytes.size(), kBound + kBound / 2);
    EXPECT_EQ(ReadSource("SRC.DAR"), c.result) << c.bytes.size();
  }
  EXPECT_EQ(recordCount + fieldCount, 0);  // the last one was refused
}

// Three records of two fields given to the files 2, 1, 2.
void FillSplit() {
  recordCount = 3;
  fieldCount = 2;
  const char* rows[][2] = {{"NAME", "SUM$!!F1*2"}, {"a", "1"}, {"say \"hi\"", "2"}, {"", "3"}};
  for (int r = 0; r <= 3; ++r)
    for (int f = 1; f <= 2; ++f) recordData[r][f] = rows[r][f - 1];
  targetFile[1] = 2, targetFile[2] = 1, targetFile[3] = 2;
  targetCount[1] = 1, targetCount[2] = 2;
  newFileName[1] = "ONE";
  newFileName[2] = "TWO";
}

TEST_F(SplitFileTest, WritesEachFileWholeWithItsOwnCountAndTheSourceFieldLines) {
  FillSplit();
  for (int n = 1; n <= 2; ++n) ASSERT_TRUE(WriteNewFile(n));
  // A double quote inside a cell would end it early for the record manager's reader.
  EXPECT_EQ(Bytes("ONE.DAR"), Lines({"1", "2", "\"NAME\"", "\"SUM$!!F1*2\"", "\"say 'hi'\"", "\"2\""}));
  EXPECT_EQ(Bytes("TWO.DAR"),
            Lines({"2", "2", "\"NAME\"", "\"SUM$!!F1*2\"", "\"a\"", "\"1\"", "\"\"", "\"3\""}));
  EXPECT_EQ(pc::TextAt(1, 65, 16), "Saving  3       ");
}

TEST_F(SplitFileTest, AFileThatCannotBePutInPlaceLeavesWhatWasThereAndNoTemporary) {
  FillSplit();
  WriteFileBytes("ONE.DAR", "old");
  {
    // A file size limit makes the write fail as a full disk would.
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 16;
    auto oldAction = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    machine->Type("\r");  // the file trap's message waits for Enter
    EXPECT_FALSE(WriteNewFile(1));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldAction);
  }
  EXPECT_NE(Screen().find("ERROR # 61 IN STDIO MODULE"), std::string::npos);
  EXPECT_FALSE(machine->pendingInput());
  // A directory under the name is refused without a word from the trap, and
  // is no file to write: nothing is put in its place.
  std::filesystem::create_directory("TWO.DAR");
  EXPECT_FALSE(WriteNewFile(2));
  EXPECT_EQ(FileFailureText("TWO.DAR", " could not be written"), "TWO.DAR is not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory("TWO.DAR"));
  EXPECT_TRUE(std::filesystem::is_empty("TWO.DAR"));
  newFileName[1] = "NODIR/ONE";  // cannot be created at all
  EXPECT_FALSE(WriteNewFile(1));
  EXPECT_EQ(Listing(), "ONE.DAR TWO.DAR ");
  EXPECT_EQ(Bytes("ONE.DAR"), "old");
}

}  // namespace
