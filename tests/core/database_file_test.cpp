// The .DAR reader and writer: exact bytes, line-end variants, damaged files,
// merging, and saves that fail.
#include "core/database_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "console/pc/headless.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "formula/formula.h"
#include "screen_test_support.h"
#include "tests/core/database_snapshot.h"

namespace {

const std::filesystem::path kSourceDir = std::filesystem::path(__FILE__).parent_path();

std::string GoldenBytes() { return FileBytes((kSourceDir / "data" / "GOLDEN.DAR").string()); }

// The database of GOLDEN.DAR, with its two records stored the other way round
// and sorted back by recordOrder, so the file shows the order the user sees.
void FillGoldenDatabase() {
  const char* names[] = {"", "CUSTOMER", "QTY#", "PRICE$", "TOTAL$", "RATE!", "CALLED@"};
  const char* smith[] = {"", "Smith, John", "3", "1.5", "4.5", ".45", "09:30:00.00"};
  const char* muller[] = {"", " M\x81ller ", "10", "2.25", "22.5", "2.25", ""};
  fieldCount = 6;
  recordCount = 2;
  for (int f = 1; f <= 6; ++f) {
    recordData[0][f] = names[f];
    recordData[1][f] = muller[f];
    recordData[2][f] = smith[f];
  }
  fieldFormula[4] = "F2*F3";
  fieldFormula[5] = "F4*.1";
  recordOrder[1] = 2;
  recordOrder[2] = 1;
}

// Reads a file as Load does (mergeBase 0) or as Merge does (behind the records).
bool Read(const std::string& name, bool merge = false) {
  mergeBase = merge ? recordCount : 0;
  return LoadDatabase(name);
}

class DatabaseFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &StartScreenTest();
    EnterScratchDirectory();
  }
  // The text of the error line while its Resume menu waits.
  std::string ErrorShownBy(const std::function<void()>& action) {
    EXPECT_FALSE(RunUntilScriptEnds(action));
    return pc::RowText(2);
  }
  pc::HeadlessMachine* machine = nullptr;
};

TEST_F(DatabaseFileTest, SaveWritesTheExactBytesInTheOrderTheUserSees) {
  FillGoldenDatabase();
  EXPECT_TRUE(SaveDatabase("GOLDEN.DAR"));
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
  EXPECT_EQ(pc::TextAt(2, 15, 3), " 2 ");  // progress: the last record written
}

TEST_F(DatabaseFileTest, LoadReadsEveryPartAndSavesBackTheSameBytes) {
  WriteFileBytes("GOLDEN.DAR", GoldenBytes());
  recordData[7][2] = "stale";
  recordData[0][9] = "OLDNAME";
  ASSERT_TRUE(Read("GOLDEN.DAR"));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(fieldCount, 6);
  // Split at the last "!!": a Real field's own "!" stays in its name.
  EXPECT_EQ(recordData[0][5], "RATE!");
  EXPECT_EQ(fieldFormula[5], "F4*.1");
  EXPECT_EQ(recordData[0][4], "TOTAL$");
  EXPECT_EQ(fieldFormula[4], "F2*F3");
  EXPECT_TRUE(IsCalculatedField(4));
  EXPECT_TRUE(IsCalculatedField(5));
  EXPECT_FALSE(IsCalculatedField(2));
  EXPECT_EQ(recordData[1][1], "Smith, John");
  EXPECT_EQ(recordData[2][1], " M\x81ller ");
  EXPECT_EQ(recordData[2][6], "");
  EXPECT_EQ(recordOrder[1], 1);
  EXPECT_EQ(recordOrder[2], 2);
  EXPECT_EQ(recordData[7][2], "");  // no cell of an earlier file is left behind
  EXPECT_EQ(recordData[0][9], "");
  EXPECT_EQ(pc::TextAt(2, 15, 3), " 2 ");
  EXPECT_TRUE(SaveDatabase("AGAIN.DAR"));
  EXPECT_EQ(FileBytes("AGAIN.DAR"), GoldenBytes());
}

TEST_F(DatabaseFileTest, LineEndVariantsAndTrailingBytesLoadTheSame) {
  WriteFileBytes("GOLDEN.DAR", GoldenBytes());
  ASSERT_TRUE(Read("GOLDEN.DAR"));
  DatabaseSnapshot expected = TakeSnapshot();

  std::string lfOnly;
  for (char c : GoldenBytes())
    if (c != '\r') lfOnly += c;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"LF line ends", lfOnly},
      {"a byte 26 behind the last cell", GoldenBytes() + "\x1a"},
      {"a byte 26 right behind the last quote", GoldenBytes().substr(0, GoldenBytes().size() - 2) + "\x1a"},
      {"LF line ends and a byte 26", lfOnly + "\x1a"},
      {"lines behind the last cell", GoldenBytes() + "\"more\"\r\n\"and more\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine = &StartScreenTest();
    WriteFileBytes("VARIANT.DAR", c.bytes);
    ASSERT_TRUE(Read("VARIANT.DAR"));
    EXPECT_EQ(TakeSnapshot(), expected);
  }
}

TEST_F(DatabaseFileTest, NamesMatchWithoutRegardToCase) {
  WriteFileBytes("golden.dar", GoldenBytes());
  ASSERT_TRUE(Read("GOLDEN.DAR"));
  EXPECT_EQ(recordData[1][1], "Smith, John");
}

TEST_F(DatabaseFileTest, DamagedFilesAreRefusedAndMemoryStaysAsItWas) {
  const std::string format = "File format error in .DAR file";
  const std::string tooMany = "Too many records for DARV tables";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"an empty file", "", format},
      {"a record count that is no number", "many\r\n1\r\n\"A\"\r\n", format},
      {"a negative record count", "-1\r\n1\r\n\"A\"\r\n", format},
      {"a record count with decimals", "1.5\r\n1\r\n\"A\"\r\n\"x\"\r\n", format},
      {"an empty field count", "1\r\n\r\n\"A\"\r\n\"x\"\r\n", format},
      {"more than 18 fields", "1\r\n19\r\n\"A\"\r\n", format},
      {"fewer field lines than fields", "0\r\n3\r\n\"A\"\r\n\"B\"\r\n", format},
      {"3 records announced, 2 held", "3\r\n1\r\n\"A\"\r\n\"x\"\r\n\"y\"\r\n", format},
      {"a byte 26 before the last cell", "2\r\n1\r\n\"A\"\r\n\"x\"\r\n\x1a\"y\"\r\n", format},
      // A byte 26 ends the file: inside the last cell it cuts that cell.
      {"a last cell of a byte 26 alone", "1\r\n1\r\n\"A\"\r\n\"\x1a\"\r\n", format},
      {"a byte 26 inside the last cell", "1\r\n1\r\n\"A\"\r\n\"ab\x1a" "cd\"\r\n", format},
      {"a byte 26 inside the last field line", "0\r\n1\r\n\"NAME\x1a\"\r\n", format},
      {"501 records", "501\r\n1\r\n\"A\"\r\n", tooMany},
  };
  for (bool merge : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (merge ? " (merge)" : " (load)"));
      machine = &StartScreenTest();
      WriteFileBytes("GOLDEN.DAR", GoldenBytes());
      ASSERT_TRUE(Read("GOLDEN.DAR"));
      recordOrder[1] = 2;  // sorted: a refused merge must not undo it either
      recordOrder[2] = 1;
      DatabaseSnapshot before = TakeSnapshot();
      WriteFileBytes("DAMAGED.DAR", c.bytes);

      EXPECT_NE(ErrorShownBy([&] { Read("DAMAGED.DAR", merge); }).find("ERROR: " + c.message),
                std::string::npos);
      machine->Type("\r");  // Resume
      EXPECT_FALSE(Read("DAMAGED.DAR", merge));
      EXPECT_EQ(TakeSnapshot(), before);
    }
  }
}

TEST_F(DatabaseFileTest, MergeIsRefusedWholeWhenTheRecordsWouldPass500) {
  auto fileOf = [](int records) {
    std::string bytes = std::to_string(records) + "\r\n1\r\n\"NAME\"\r\n";
    for (int r = 1; r <= records; ++r) bytes += "\"n" + std::to_string(r) + "\"\r\n";
    return bytes;
  };
  WriteFileBytes("R250.DAR", fileOf(250));
  WriteFileBytes("R251.DAR", fileOf(251));
  ASSERT_TRUE(Read("R250.DAR"));
  DatabaseSnapshot before = TakeSnapshot();

  machine->Type("\r");
  EXPECT_FALSE(Read("R251.DAR", true));
  EXPECT_EQ(TakeSnapshot(), before);

  ASSERT_TRUE(Read("R250.DAR", true));
  EXPECT_EQ(recordCount, 500);
  EXPECT_EQ(recordData[500][1], "n250");
  EXPECT_EQ(recordOrder[500], 500);
}

TEST_F(DatabaseFileTest, MergeAddsBehindAndTakesTheStructureOfTheMergedFile) {
  WriteFileBytes("GOLDEN.DAR", GoldenBytes());
  ASSERT_TRUE(Read("GOLDEN.DAR"));
  recordOrder[1] = 2;
  recordOrder[2] = 1;
  recordData[1][7] = "stale";  // a cell beyond the fields in memory
  WriteFileBytes("WIDER.DAR",
                 "1\r\n7\r\n\"C\"\r\n\"Q#\"\r\n\"P$\"\r\n\"T$\"\r\n\"R!\"\r\n\"W@\"\r\n"
                 "\"NOTE\"\r\n\"a\"\r\n\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"\"\r\n\"note\"\r\n");
  ASSERT_TRUE(Read("WIDER.DAR", true));
  EXPECT_EQ(recordCount, 3);
  EXPECT_EQ(fieldCount, 7);
  EXPECT_EQ(recordData[0][5], "R!");
  EXPECT_EQ(recordData[0][7], "NOTE");
  EXPECT_EQ(fieldFormula[4], "");  // the merged file's fields have no formulas
  EXPECT_FALSE(IsCalculatedField(4));
  EXPECT_EQ(recordData[1][1], "Smith, John");  // records in memory keep their cells
  EXPECT_EQ(recordData[1][7], "");             // and show nothing in the new column
  EXPECT_EQ(recordData[3][1], "a");
  EXPECT_EQ(recordData[3][7], "note");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(recordOrder[i], i);  // the merge undoes the sort
  EXPECT_EQ(pc::TextAt(2, 15, 3), " 3 ");
}

// Load takes a file of at most 8 MiB. A Merge of two files under it, or a file
// of LF line ends that Save writes with CR LF, must not leave data that Save
// would write past it: such a read is refused whole, told, and memory stays.
// Data that Save writes in exactly 8 MiB is taken, saved, and loads again.
TEST_F(DatabaseFileTest, NoReadLeavesDataThatSavesPastTheSizeBound) {
  constexpr size_t kBound = 8u << 20;
  const std::string tooMuch = "ERROR: Too much data for one .DAR file (8 MiB at most)";
  const size_t inMemory = 4u << 20;
  // Two fields in memory; the merged file has one, so the second is dropped.
  WriteFileBytes("BIG.DAR", "1\r\n2\r\n\"A\"\r\n\"C\"\r\n\"" + std::string(inMemory, 'x') + "\"\r\n\"" +
                                std::string(1000, 'z') + "\"\r\n");
  // After the merge: "2", "1", "B", the kept cell and the merged one, each a line.
  const size_t fits = kBound - (3 + 3 + 5 + inMemory + 4) - 4;
  auto mergedFile = [](size_t cell) { return "1\r\n1\r\n\"B\"\r\n\"" + std::string(cell, 'y') + "\"\r\n"; };
  WriteFileBytes("OVER.DAR", mergedFile(fits + 1));
  WriteFileBytes("FITS.DAR", mergedFile(fits));

  ASSERT_TRUE(Read("BIG.DAR"));
  DatabaseSnapshot before = TakeSnapshot();
  EXPECT_NE(ErrorShownBy([] { Read("OVER.DAR", true); }).find(tooMuch), std::string::npos);
  machine->Type("\r");  // Resume
  EXPECT_FALSE(Read("OVER.DAR", true));
  EXPECT_EQ(TakeSnapshot(), before);

  ASSERT_TRUE(Read("FITS.DAR", true));
  ASSERT_TRUE(SaveDatabase("MERGED.DAR"));
  EXPECT_EQ(std::filesystem::file_size("MERGED.DAR"), kBound);
  ASSERT_TRUE(Read("MERGED.DAR"));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(recordData[2][1].size(), fits);

  // LF line ends: the file is under the bound, its data as saved is not.
  const std::string lf = "1\n1\n\"A\"\n\"" + std::string(kBound - 13, 'x') + "\"\n";
  ASSERT_LE(lf.size(), kBound);
  WriteFileBytes("UNIX.DAR", lf);
  before = TakeSnapshot();
  machine->Type("\r");
  EXPECT_FALSE(Read("UNIX.DAR"));
  EXPECT_EQ(TakeSnapshot(), before);
  WriteFileBytes("UNIX.DAR", "1\n1\n\"A\"\n\"" + std::string(kBound - 15, 'x') + "\"\n");
  EXPECT_TRUE(Read("UNIX.DAR"));
}

TEST_F(DatabaseFileTest, AFileWithNoRecordsIsTheCountsAndTheFieldLines) {
  const std::string bytes = "0\r\n2\r\n\"NAME\"\r\n\"AGE#\"\r\n";
  WriteFileBytes("EMPTY.DAR", bytes);
  ASSERT_TRUE(Read("EMPTY.DAR"));
  EXPECT_EQ(recordCount, 0);
  EXPECT_EQ(fieldCount, 2);
  EXPECT_EQ(recordData[0][2], "AGE#");
  ASSERT_TRUE(SaveDatabase("EMPTY.DAR"));
  EXPECT_EQ(FileBytes("EMPTY.DAR"), bytes);
}

// What only an outside file can bring, a double quote in a cell or "!!" in a
// name, is saved so that it reads back in place.
TEST_F(DatabaseFileTest, OutsideTextsThatQuotesCannotHoldSaveSafely) {
  WriteFileBytes("OUTSIDE.DAR", "1\r\n2\r\n\"A!!B!!\"\r\n\"Q#\"\r\n6\" nails, box\r\n");
  ASSERT_TRUE(Read("OUTSIDE.DAR"));
  ASSERT_EQ(recordData[0][1], "A!!B");
  ASSERT_EQ(recordData[1][1], "6\" nails");
  ASSERT_EQ(recordData[1][2], "box");
  ASSERT_TRUE(SaveDatabase("SAVED.DAR"));
  EXPECT_EQ(FileBytes("SAVED.DAR"),
            "1\r\n2\r\n\"A!!B!!\"\r\n\"Q#\"\r\n\"6' nails\"\r\n\"box\"\r\n");
  ASSERT_TRUE(Read("SAVED.DAR"));
  EXPECT_EQ(recordData[0][1], "A!!B");
  EXPECT_EQ(fieldFormula[1], "");
  EXPECT_EQ(recordData[1][2], "box");
}

// A formula that no longer compiles is shown, kept as text for the next save,
// and never evaluated; the rest of the file is read.
TEST_F(DatabaseFileTest, AFormulaThatFailsToCompileIsKeptButNotCalculated) {
  const std::string bytes =
      "1\r\n3\r\n\"A#\"\r\n\"B#!!F1+\"\r\n\"C#!!F1*2\"\r\n\"1\"\r\n\"2\"\r\n\"2\"\r\n";
  WriteFileBytes("BROKEN.DAR", bytes);
  EXPECT_NE(ErrorShownBy([] { Read("BROKEN.DAR"); }).find("ERROR: "), std::string::npos);

  machine = &StartScreenTest();
  machine->Type("\r");
  ASSERT_TRUE(Read("BROKEN.DAR"));
  EXPECT_EQ(fieldFormula[2], "F1+");
  EXPECT_FALSE(IsCalculatedField(2));
  EXPECT_TRUE(IsCalculatedField(3));
  EXPECT_EQ(recordData[1][3], "2");
  ASSERT_TRUE(SaveDatabase("BROKEN.DAR"));
  EXPECT_EQ(FileBytes("BROKEN.DAR"), bytes);
}

// A save that cannot be completed leaves the file that was there untouched.
TEST_F(DatabaseFileTest, AFailedSaveKeepsTheOldFile) {
  const std::string old = "0\r\n1\r\n\"OLD\"\r\n";
  WriteFileBytes("OLD.DAR", old);
  std::filesystem::create_directory("DIR.DAR");
  FillGoldenDatabase();

  // A full disk: writes past 64 bytes fail.
  std::string shown;
  bool saved64 = true;
  {
    FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    machine->Type("\r");  // the console's own report of the failed write
    shown = ErrorShownBy([] { SaveDatabase("OLD.DAR"); });
    machine->Type("\r\r");
    saved64 = SaveDatabase("OLD.DAR");
  }
  EXPECT_NE(shown.find("ERROR: OLD.DAR"), std::string::npos);
  EXPECT_FALSE(saved64);
  EXPECT_EQ(FileBytes("OLD.DAR"), old);

  // A name that is taken by a directory.
  machine->Type("\r\r");
  EXPECT_FALSE(SaveDatabase("DIR.DAR"));
  EXPECT_TRUE(std::filesystem::is_directory("DIR.DAR"));

  // Nothing but the two is left in the directory (no temporary file).
  int entries = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

// Unsaved changes at a SIGTERM go to the first free of NAME.SAV, NAME.SV1 to
// NAME.SV9, in the database format; the database itself is not touched, and
// nothing is written when nothing changed.
TEST_F(DatabaseFileTest, RecoveryFileTakesTheFirstFreeNameAndLoadsBack) {
  FillGoldenDatabase();
  currentFileName = "GOLDEN.DAR";
  WriteFileBytes("GOLDEN.DAR", "old");
  EXPECT_EQ(WriteRecoveryFile(), "");  // no changes
  dataChanged = 1;
  WriteFileBytes("golden.sav", "taken");  // a name is taken whatever its case
  for (int n = 1; n <= 9; ++n) {
    std::string expected = "GOLDEN.SV" + std::to_string(n);
    EXPECT_EQ(WriteRecoveryFile(), expected);
    EXPECT_EQ(FileBytes(expected), GoldenBytes());
  }
  EXPECT_EQ(WriteRecoveryFile(), "");  // every name taken: nothing is overwritten
  EXPECT_EQ(FileBytes("golden.sav"), "taken");
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), "old");

  std::filesystem::remove("golden.sav");
  EXPECT_EQ(WriteRecoveryFile(), "GOLDEN.SAV");
  ResetProgramState();
  EXPECT_TRUE(LoadDatabase("GOLDEN.SAV"));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(recordData[1][1], "Smith, John");
}

// The sample database is stored exactly as the program writes it, and shows
// every field kind with two formulas.
TEST_F(DatabaseFileTest, TheDemoDatabaseLoadsAndSavesBackUnchanged) {
  const std::string demo = FileBytes((kSourceDir / ".." / ".." / "demo" / "STOCK.DAR").string());
  WriteFileBytes("STOCK.DAR", demo);
  ASSERT_TRUE(Read("STOCK.DAR"));
  EXPECT_GE(recordCount, 10);
  int kinds[5] = {};
  int formulas = 0;
  for (int f = 1; f <= fieldCount; ++f) {
    ++kinds[FieldKind(recordData[0][f])];
    if (IsCalculatedField(f)) ++formulas;
  }
  for (int kind = kText; kind <= kTime; ++kind) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
  EXPECT_EQ(formulas, 2);
  // The calculated cells hold what the formulas give.
  for (int i = 1; i <= recordCount; ++i) {
    for (int f = 1; f <= fieldCount; ++f) {
      if (!IsCalculatedField(f)) continue;
      EXPECT_EQ(RecordCell(i, f), EvaluateFormula(i, f)) << i << "," << f;
    }
  }
  ASSERT_TRUE(SaveDatabase("COPY.DAR"));
  EXPECT_EQ(FileBytes("COPY.DAR"), demo);
}

}  // namespace
