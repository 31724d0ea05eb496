/*
 * Checks file input and output through numbered files: a name is opened under a number and a mode,
 * then read or printed to under that number until CloseFile. Success shows as -1 from OpenFile and
 * in ioOk, failure and the end of a file as 0, with "\x1a" as the text read there. Whole-file
 * output stays apart from the old file until CloseFile puts it in place, so several tests cut a
 * write short and compare the old bytes. The tests share ioOk, the cursor and the current
 * directory, so each starts from a fresh console and a scratch directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "console_test_support.h"

namespace {

// The names in the current directory, hidden ones included, sorted.
std::vector<std::string> DirectoryNames() {
  // directory_iterator gives entries in no fixed order, so the sort is what lets a test compare
  // with a literal list. It goes by byte: LINK.DAR comes before store.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every item (or line) of a file up to the end marker, with ioOk after each read.
std::vector<std::string> ReadAll(const std::string& bytes, std::string (*read)(int)) {
  WriteFileBytes("IN.TXT", bytes);
  EXPECT_EQ(OpenFile("IN.TXT", 3, "INPUT"), -1);
  std::vector<std::string> items;
  // The bound ends the loop even if a reader never gives the end marker. The longest list expected
  // has three items, so a runaway reader fails the comparison.
  for (int i = 0; i < 20; ++i) {
    std::string item = read(3);
    if (item == "\x1a") {
      EXPECT_EQ(ioOk, 0) << "the end of the file clears ioOk";
      break;
    }
    EXPECT_EQ(ioOk, -1) << item;
    items.push_back(item);
  }
  CloseFile(3);
  return items;
}

using Items = std::vector<std::string>;

}  // namespace

TEST(ReadItem, QuotesHoldCommasAndBlanksAndAreDropped) {
  StartConsoleTest();
  EnterScratchDirectory();
  struct Case { std::string bytes; Items items; };
  // In "closed"rest,next the closing quote ends the item and rest is dropped up to the comma, so
  // the second item is next. An empty line is an empty item, while an empty file gives the end
  // marker at the first read and so no items.
  const Case cases[] = {
      {"ABC, DEF\r\n", {"ABC", "DEF"}},
      {"\"ABC, DEF\"\r\n", {"ABC, DEF"}},
      {"\"  padded  \"\r\n\"\"\r\n", {"  padded  ", ""}},
      {"  lead  ,x\r\n", {"lead", "x"}},
      {"\"TOTAL$!!F1+F2\"\r\n25\r\n", {"TOTAL$!!F1+F2", "25"}},
      {"\"closed\"rest,next\r\n", {"closed", "next"}},
      {"\"no end\r\nnext\r\n", {"no end", "next"}},  // an open quote stops at the line end
      {"\r\n\r\nz", {"", "", "z"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes, ReadItem), c.items) << c.bytes;
}

TEST(Readers, TakeCrLfAndLfStopAtByte26AndKeepCodePage437Bytes) {
  StartConsoleTest();
  EnterScratchDirectory();
  struct Case { std::string bytes; Items lines; };
  // CR LF, LF and a lone CR each end a line, and a last line without an end still counts, with
  // ioOk at -1. Commas and quotes mean nothing to ReadLine, so "a, b" is one line.
  const Case cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\r\n\x1atwo\r\n", {"one"}},
      {"a, b\r\n\r\n", {"a, b", ""}},
      {"caf\x82 \xc4\xc4\r\n", {"caf\x82 \xc4\xc4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes, ReadLine), c.lines) << c.bytes;
  EXPECT_EQ(ReadAll("\"x\"\n\x1a\"y\"\n", ReadItem), Items{"x"});
  // A byte 26 inside quotes cuts the item: it is not read, not taken cut. One
  // behind a whole item, quoted or not, only ends the file.
  const Case items[] = {
      {"\"x\"\r\n\"\x1a\"\r\n", {"x"}},
      {"\"x\"\r\n\"ab\x1a" "cd\"\r\n", {"x"}},
      {"\"x\"\x1a", {"x"}},
      {"\"x\"\r\n\x1a", {"x"}},
      {"x\x1a", {"x"}},
  };
  for (const Case& c : items) EXPECT_EQ(ReadAll(c.bytes, ReadItem), c.lines) << c.bytes;
  // The literal is split after \x1a because a hex escape takes in the hex digits behind it, and c
  // and d are such digits.
  EXPECT_EQ(ReadAll("\"ab\x1a" "cd\"\r\n", ReadLine), Items{"\"ab"}) << "a line knows no quotes";
}

// The end of an item or line is found at any place in a long one, and where
// the file ends a few bytes later or at once.
TEST(Readers, FindTheEndOfAnItemAtAnyLength) {
  StartConsoleTest();
  EnterScratchDirectory();
  // Lengths 1 to 40 move the closing quote, comma or line end one byte at a time, so a search that
  // takes several bytes per step meets it at different places within a step.
  for (int n = 1; n <= 40; ++n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += static_cast<char>('a' + i % 26);
    EXPECT_EQ(ReadAll("\"" + t + "\"\r\n\"" + t + "\"", ReadItem), (Items{t, t})) << n;
    EXPECT_EQ(ReadAll(t + ",b\n" + t + "\r", ReadItem), (Items{t, "b", t})) << n;
    EXPECT_EQ(ReadAll("\"" + t + "\r" + t, ReadItem), (Items{t, t})) << n;
    EXPECT_EQ(ReadAll("\"" + t + "\"" + t + ",x\r\n", ReadItem), (Items{t, "x"})) << n;
    EXPECT_EQ(ReadAll(t + "\n" + t + ",\"\r\n", ReadLine), (Items{t, t + ",\""})) << n;
  }
}

// Files larger than one block of reading (8 MiB): items and line ends that
// straddle the end of a block read as any other, whichever byte lands there.
TEST(Readers, ItemsAcrossTheEndOfABlockReadWhole) {
  StartConsoleTest();
  EnterScratchDirectory();
  // A line is a quote, L, seven digits, a quote, CR and LF. 760000 of them make 9,120,000 bytes,
  // against 8,388,608 in a block. The highest number is 759999, so the padding to seven digits
  // keeps the length fixed.
  constexpr int kLines = 760000;  // of 12 bytes: past 8 MiB
  for (int lead : {0, 10, 11}) {
    std::string bytes(lead, 'x');
    if (lead) bytes += "\r\n";
    char line[16];
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(line, sizeof line, "\"L%07d\"\r\n", i);
      bytes += line;
    }
    WriteFileBytes("BIG.TXT", bytes);
    ASSERT_EQ(OpenFile("BIG.TXT", 3, "I"), -1);
    if (lead) {
      EXPECT_EQ(ReadItem(3), std::string(lead, 'x'));
    }
    // Mismatches are counted and checked once, because one lost item would put the rest out of
    // step and print a failure for each line behind it.
    int wrong = 0;
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(line, sizeof line, "L%07d", i);
      if (ReadItem(3) != line) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << lead;
    EXPECT_EQ(ReadItem(3), "\x1a");
    CloseFile(3);
  }
}

TEST(FileRoutines, WriteAndReadBackWithCrLf) {
  StartConsoleTest();
  EnterScratchDirectory();
  EXPECT_EQ(OpenFile("OUT.DAR", 1, "O"), -1);
  PrintTo(1, "2");
  PrintTo(1, "\"Smith, John\"");
  EXPECT_EQ(ioOk, -1);
  CloseFile(1);
  EXPECT_EQ(ioOk, -1);
  EXPECT_EQ(FileBytes("OUT.DAR"), "2\r\n\"Smith, John\"\r\n");
  EXPECT_EQ(DirectoryNames(), Items{"OUT.DAR"}) << "no temporary file is left";

  EXPECT_EQ(OpenFile("OUT.DAR", 1, "append"), -1);
  PrintTo(1, "more");
  CloseFile(1);
  EXPECT_EQ(FileBytes("OUT.DAR"), "2\r\n\"Smith, John\"\r\nmore\r\n");

  EXPECT_EQ(OpenFile("OUT.DAR", 1, "I"), -1);
  EXPECT_EQ(ReadItem(1), "2");
  EXPECT_EQ(OpenFile("OUT.DAR", 1, "I"), -1) << "reopening a number closes it first";
  EXPECT_EQ(ReadItem(1), "2");
  CloseFile(1);
}

TEST(FileRoutines, WholeFileOutputReplacesTheOldFileOnlyAtTheClose) {
  StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("DATA.DAR", "old\r\n");
  ASSERT_EQ(OpenFile("DATA.DAR", 1, "O"), -1);
  PrintTo(1, "new");
  EXPECT_EQ(FileBytes("DATA.DAR"), "old\r\n");
  ResetConsoleState();  // a run that ends without closing the file
  EXPECT_EQ(FileBytes("DATA.DAR"), "old\r\n");
  EXPECT_EQ(DirectoryNames(), Items{"DATA.DAR"});

  ::chmod("DATA.DAR", 0640);
  ASSERT_EQ(OpenFile("DATA.DAR", 1, "O"), -1);
  PrintTo(1, "new");
  CloseFile(1);
  EXPECT_EQ(FileBytes("DATA.DAR"), "new\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("DATA.DAR", &info), 0);
  // st_mode also carries the file type, so 0777 picks out the permission bits. 0640 differs from
  // the 0644 a new file gets under the common umask of 022, so a replacement made with default
  // permissions would be noticed.
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the new file keeps the old one's permissions";
}

TEST(FileRoutines, ReopeningANumberThrowsUnfinishedOutputAway) {
  StartConsoleTest();
  EnterScratchDirectory();
  // The save of a file cut short after its first line, then its number opened
  // again in each mode: the old file is still byte for byte what it was. Only
  // the complete (here empty) write of the second output is put in place.
  const std::string old = "1\r\n1\r\n\"NAME\"\r\n\"Smith\"\r\n";
  for (const char* mode : {"I", "A", "O"}) {
    WriteFileBytes("KEEP.DAR", old);
    ASSERT_EQ(OpenFile("KEEP.DAR", 1, "O"), -1);
    PrintTo(1, "2");
    EXPECT_EQ(OpenFile("KEEP.DAR", 1, mode), -1) << mode;
    EXPECT_EQ(FileBytes("KEEP.DAR"), old) << mode;
    if (*mode == 'I') {
      EXPECT_EQ(ReadLine(1), "1");
    }
    CloseFile(1);
    EXPECT_EQ(FileBytes("KEEP.DAR"), *mode == 'O' ? "" : old) << mode;
    EXPECT_EQ(DirectoryNames(), Items{"KEEP.DAR"}) << mode;
  }
}

TEST(FileGuard, AbandonsOutputWhenTheStackUnwindsAndLeavesACompleteWrite) {
  StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("KEEP.DAR", "old\r\n");
  try {
    ASSERT_EQ(OpenFile("KEEP.DAR", 1, "O"), -1);
    // The guard is made after the open and destroyed while the exception travels to the catch,
    // which is when it drops the output. Without it number 1 would still be open at the checks
    // below.
    FileGuard unfinished(1);
    PrintTo(1, "half");
    throw std::runtime_error("cut short");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(FileBytes("KEEP.DAR"), "old\r\n");
  EXPECT_EQ(DirectoryNames(), Items{"KEEP.DAR"});
  EXPECT_EQ(ReadLine(1), "\x1a") << "the number is free again";

  {
    ASSERT_EQ(OpenFile("KEEP.DAR", 1, "O"), -1);
    // CloseFile has already put the new file in place when this guard goes, so its destructor must
    // leave the result alone. Number 2 is opened inside the block and printed to after it, which
    // shows that the guard acts on its own number.
    FileGuard complete(1);
    PrintTo(1, "new");
    CloseFile(1);
    ASSERT_EQ(OpenFile("OTHER.TXT", 2, "O"), -1);  // a later file of another number is not touched
  }
  EXPECT_EQ(FileBytes("KEEP.DAR"), "new\r\n");
  PrintTo(2, "x");
  CloseFile(2);
  EXPECT_EQ(FileBytes("OTHER.TXT"), "x\r\n");
}

TEST(FileRoutines, WholeFileOutputThroughALinkReplacesTheFileLinkedTo) {
  StartConsoleTest();
  EnterScratchDirectory();
  std::filesystem::create_directory("store");
  WriteFileBytes("store/REAL.DAR", "old\r\n");
  std::filesystem::create_symlink("store/REAL.DAR", "LINK.DAR");
  // The name differs from LINK.DAR in case, so the open has to find the link first and then follow
  // it. Putting a new file under the link's own name would turn the link into a plain file and
  // leave store/REAL.DAR old.
  ASSERT_EQ(OpenFile("link.dar", 1, "O"), -1);
  PrintTo(1, "new");
  CloseFile(1);
  EXPECT_EQ(ioOk, -1);
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.DAR")) << "the link stays a link";
  EXPECT_EQ(FileBytes("store/REAL.DAR"), "new\r\n");
  EXPECT_EQ(DirectoryNames(), (Items{"LINK.DAR", "store"}));
}

TEST(FileRoutines, WholeFileOutputToAReadOnlyFileFailsAndKeepsIt) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  // A superuser may write to a 0444 file, so the body runs as another user. On POSIX, replacing a
  // name needs write permission for the directory alone, so the failed open shows that the old
  // file's own permission counts as well. Enter is queued before the call because the message
  // waits for it inside OpenFile.
  RunAsUnprivilegedUser([&m] {
    WriteFileBytes("KEEP.DAR", "old\r\n");
    ::chmod("KEEP.DAR", 0444);
    if (::access("KEEP.DAR", W_OK) == 0) GTEST_SKIP() << "this user may write read-only files";
    m.Type("\r");
    Locate(21, 1);
    EXPECT_EQ(OpenFile("KEEP.DAR", 1, "O"), 0);
    EXPECT_EQ(TrimmedText(21), "ERROR # 70 IN STDIO MODULE - Press Enter");
    PrintTo(1, "lost");
    CloseFile(1);
    EXPECT_EQ(FileBytes("KEEP.DAR"), "old\r\n");
    EXPECT_EQ(DirectoryNames(), Items{"KEEP.DAR"});
  });
}

TEST(FileRoutines, NamesMatchWithoutRegardToCaseAndAnExactMatchWins) {
  StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("cust.dar", "lower\r\n");
  EXPECT_EQ(FindFileName("CUST.DAR"), "cust.dar");
  EXPECT_EQ(FindFileName("CUST.PRN"), "");
  ASSERT_EQ(OpenFile("CUST.DAR", 1, "I"), -1);
  EXPECT_EQ(ReadLine(1), "lower");
  CloseFile(1);

  // Output to a name that exists in other case replaces that file: no twin appears.
  ASSERT_EQ(OpenFile("CUST.DAR", 1, "O"), -1);
  PrintTo(1, "saved");
  CloseFile(1);
  EXPECT_EQ(DirectoryNames(), Items{"cust.dar"});
  EXPECT_EQ(FileBytes("cust.dar"), "saved\r\n");

  WriteFileBytes("CUST.DAR", "upper\r\n");
  EXPECT_EQ(FindFileName("CUST.DAR"), "CUST.DAR");
  EXPECT_EQ(FindFileName("cust.dar"), "cust.dar");
  std::filesystem::create_directory("sub");
  WriteFileBytes("sub/Vel.Cfg", "x");
  EXPECT_EQ(FindFileName("sub/VEL.CFG"), "sub/Vel.Cfg");
  // Neither written as asked: of the two, the first in byte order.
  WriteFileBytes("Cust.Prn", "x");
  WriteFileBytes("cust.prn", "x");
  EXPECT_EQ(FindFileName("CUST.PRN"), "Cust.Prn");
  std::filesystem::remove("Cust.Prn");
  std::filesystem::remove("cust.prn");
  std::filesystem::create_directory("DIR.DAR");
  EXPECT_EQ(FindFileName("dir.dar"), "") << "directories are not files";

  DeleteFile("Cust.Dar");
  EXPECT_EQ(ioOk, -1);
  // Four entries stood here: cust.dar, CUST.DAR, sub and DIR.DAR. Cust.Dar matches both files but
  // one is removed, so three remain; which of the two goes is not checked.
  EXPECT_EQ(DirectoryNames().size(), 3u);
}

TEST(FileRoutines, MissingFilesAndBadNumbersClearIoOkWithoutAMessage) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  Locate(10, 1);
  EXPECT_EQ(OpenFile("NONE.DAR", 1, "I"), 0);
  EXPECT_EQ(ioOk, 0);
  EXPECT_EQ(OpenFile("", 1, "O"), 0);
  EXPECT_EQ(ReadItem(7), "\x1a");
  EXPECT_EQ(ioOk, 0);
  EXPECT_EQ(ReadLine(7), "\x1a");
  EXPECT_EQ(ioOk, 0);
  PrintTo(7, "x");
  EXPECT_EQ(ioOk, 0);
  DeleteFile("NONE.DAR");
  EXPECT_EQ(ioOk, 0);
  CloseFile(7);  // closing what is not open does no harm
  EXPECT_EQ(ioOk, -1);
  EXPECT_EQ(TrimmedText(10), "");
  EXPECT_FALSE(m.pendingInput());
}

TEST(FileRoutines, OtherFailuresAreShownAndWaitForEnter) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("IN.TXT", "x\r\n");
  ASSERT_EQ(OpenFile("IN.TXT", 2, "I"), -1);
  Locate(12, 1);
  m.Type("a\r");
  PrintTo(2, "wrong way");
  EXPECT_EQ(ioOk, 0);
  EXPECT_EQ(TrimmedText(12), "ERROR # 54 IN STDIO MODULE - Press Enter");
  EXPECT_FALSE(m.pendingInput()) << "waited for Enter, passing other keys";
  // An unknown mode is reported, unlike a missing file. No key is left to answer the message, so
  // the call is still waiting when the script ends and the result is false.
  EXPECT_FALSE(RunUntilScriptEnds([] { OpenFile("X", 4, "Random"); }));
}

TEST(FileRoutines, AFailedWriteKeepsTheOldFileAndClearsIoOk) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("BIG.DAR", "old\r\n");
  int closeOk = -1;
  {
    // A file size limit makes the writes fail as a full disk would.
    FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    ASSERT_EQ(OpenFile("BIG.DAR", 1, "O"), -1);
    // Each line is 72 bytes with its CR LF, so the first one already exceeds the limit of 64.
    // Enter is queued and row 20 chosen after the loop, because the error is expected from
    // CloseFile and not from the printing.
    for (int i = 0; i < 20; ++i) PrintTo(1, std::string(70, 'x'));
    m.Type("\r");
    Locate(20, 1);
    CloseFile(1);
    closeOk = ioOk;
  }
  EXPECT_EQ(closeOk, 0);
  EXPECT_EQ(TrimmedText(20), "ERROR # 61 IN STDIO MODULE - Press Enter");
  EXPECT_EQ(FileBytes("BIG.DAR"), "old\r\n");
  EXPECT_EQ(DirectoryNames(), Items{"BIG.DAR"});
}

TEST(FileRoutines, TheTrapsLineIsReadWholeWhereverTheCursorStands) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("IN.TXT", "x\r\n");
  ASSERT_EQ(OpenFile("IN.TXT", 2, "I"), -1);
  const std::string told = "ERROR # 54 IN STDIO MODULE - Press Enter";
  // The report's progress mark stands at row 2, column 78, beside the border.
  Locate(2, 80);
  PrintText("\xB3");
  Locate(2, 78);
  m.Type("\r");
  PrintTo(2, "wrong way");
  // The message is 40 characters long and would run over the edge from column 78. It is expected
  // in columns 40 to 79 instead, and the last cell read, column 80, must still hold the border.
  EXPECT_EQ(pc::TextAt(2, 80 - static_cast<int>(told.size()), static_cast<int>(told.size()) + 1), told + "\xB3");
}

TEST(FileRoutines, OutputInAReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  pc::HeadlessMachine& m = StartConsoleTest();
  std::string dir = EnterScratchDirectory();
  RunAsUnprivilegedUser([&m, &dir] {
    // KEEP.DAR has to be written before the directory loses its write permission. The file itself
    // stays writable, but no new file can be made beside it.
    WriteFileBytes("KEEP.DAR", "old\r\n");
    ::chmod(dir.c_str(), 0555);
    if (::access(dir.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write into read-only directories";
    m.Type("\r");
    Locate(21, 1);
    EXPECT_EQ(OpenFile("KEEP.DAR", 1, "O"), 0);
    PrintTo(1, "lost");
    CloseFile(1);
    EXPECT_EQ(TrimmedText(21), "ERROR # 70 IN STDIO MODULE - Press Enter");
    EXPECT_EQ(FileBytes("KEEP.DAR"), "old\r\n");
    EXPECT_EQ(DirectoryNames(), Items{"KEEP.DAR"});
  });
}

TEST(ListFiles, ListsMatchingNamesInColumnsOrSaysNoneFound) {
  StartConsoleTest();
  EnterScratchDirectory();
  Locate(5, 1);
  ListFiles("*.DAR");
  EXPECT_EQ(TrimmedText(5), "No files found");
  EXPECT_EQ(CursorRow(), 6);

  for (const char* name : {"B.DAR", "a.dar", "C.PRN", "DARX", ".hidden.DAR"}) WriteFileBytes(name, "");
  for (int i = 0; i < 5; ++i) WriteFileBytes("FILE" + std::to_string(i) + ".DAR", "");
  Locate(8, 3);
  ListFiles("*.DAR");
  // A name takes 16 columns and each row starts at the cursor's column 3: names stand at 3, 19, 35
  // and 51, with no room for a fifth. The order ignores case, since a.dar comes before B.DAR.
  EXPECT_EQ(TrimmedText(8), "  a.dar           B.DAR           FILE0.DAR       FILE1.DAR");
  EXPECT_EQ(TrimmedText(9), "  FILE2.DAR       FILE3.DAR       FILE4.DAR");
  EXPECT_EQ(CursorRow(), 10);
  Locate(12, 1);
  ListFiles("?.dar");
  EXPECT_EQ(TrimmedText(12), "a.dar           B.DAR");
}

TEST(ListFiles, AListLongerThanTheWorkAreaStopsAtRow24) {
  StartConsoleTest();
  EnterScratchDirectory();
  Locate(1, 1);
  PrintText("MENU BOX");
  for (int i = 0; i < 120; ++i) WriteFileBytes("F" + std::to_string(100 + i) + ".DAR", "");
  Locate(4, 1);
  ListFiles("*.DAR");
  EXPECT_EQ(TrimmedText(1), "MENU BOX");
  EXPECT_EQ(TrimmedText(4).substr(0, 8), "F100.DAR");
  // From column 1 five names fit in a row. Row 24 comes after 20 full rows, or 100 names, and so
  // begins with F200. MENU BOX still on row 1 shows that the screen did not scroll.
  EXPECT_EQ(TrimmedText(24).substr(0, 8), "F200.DAR");
  EXPECT_EQ(CursorRow(), 24);
}
