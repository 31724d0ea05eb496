// The File menu on the headless console: Load, Create, Save, Delete, Merge and
// the offer to save changes, driven by typed keys.
#include "core/file_menu.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/console.h"
#include "console/pc/headless.h"
#include "core/database_file.h"
#include "core/field_list.h"
#include "core/state.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "screen_test_support.h"

namespace {

const std::filesystem::path kSourceDir = std::filesystem::path(__FILE__).parent_path();

std::string GoldenBytes() { return FileBytes((kSourceDir / "data" / "GOLDEN.DAR").string()); }

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class FileMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &StartScreenTest();
    EnterScratchDirectory();
    WriteFileBytes("GOLDEN.DAR", GoldenBytes());
  }
  // GOLDEN.DAR in memory as a Load leaves it.
  void LoadGolden() {
    mergeBase = 0;
    ASSERT_TRUE(LoadDatabase("GOLDEN.DAR"));
    currentFileName = loadFileName = "GOLDEN.DAR";
    dataChanged = 0;
  }
  // Types the keys and runs the command until it returns.
  void Run(const std::string& keys, void (*command)()) {
    machine->Type(keys);
    EXPECT_TRUE(RunUntilScriptEnds(command)) << "the command waited for more keys";
  }
  // Types the keys and runs the command until it waits for one more; the screen
  // then shows what it is waiting on.
  void RunUntilWaiting(const std::string& keys, void (*command)()) {
    machine->Type(keys);
    EXPECT_FALSE(RunUntilScriptEnds(command)) << "the command returned";
  }
  pc::HeadlessMachine* machine = nullptr;
};

TEST_F(FileMenuTest, LoadOpensTheTypedNameInUpperCase) {
  Run("gol.d en\r", LoadCommand);  // a point or a blank cannot be typed
  EXPECT_EQ(currentFileName, "GOLDEN.DAR");
  EXPECT_EQ(loadFileName, "GOLDEN.DAR");
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(recordCount, 2);
  EXPECT_TRUE(Contains(pc::RowText(3), " File Load:GOLDEN.DAR "));
  EXPECT_EQ(pc::TextAt(2, 4, 14), "Loading...  2 ");  // the progress from column 15
}

TEST_F(FileMenuTest, LoadOfAMissingFileChangesNothing) {
  LoadGolden();
  RunUntilWaiting("nofile\r", LoadCommand);
  EXPECT_TRUE(Contains(pc::RowText(2), "ERROR: NOFILE.DAR not found in this directory!"));

  for (const char* keys : {"nofile\r\r", "\r"}) {  // a missing name, an empty entry
    SCOPED_TRACE(keys);
    Run(keys, LoadCommand);
    EXPECT_EQ(currentFileName, "GOLDEN.DAR");
    EXPECT_EQ(loadFileName, "GOLDEN.DAR");
    EXPECT_EQ(recordCount, 2);
  }
}

TEST_F(FileMenuTest, LoadOfADamagedFileLeavesNoFileOpen) {
  LoadGolden();
  WriteFileBytes("BAD.DAR", "3\r\n1\r\n\"A\"\r\n\"x\"\r\n");
  Run("bad\r\r", LoadCommand);
  EXPECT_EQ(currentFileName, "");
  EXPECT_EQ(loadFileName, "GOLDEN.DAR");
  EXPECT_EQ(dataChanged, 0);
}

// A file larger than any database the program can hold is refused before it
// is read: here a good database padded past the bound behind its end byte,
// which a reader would load, and a sparse file of 600 MB.
TEST_F(FileMenuTest, AFileLargerThanAnyDatabaseIsRefusedUnread) {
  std::string padded = "1\r\n1\r\n\"A\"\r\n\"x\"\r\n\x1a";
  padded.resize((8u << 20) + 1, ' ');
  WriteFileBytes("PADDED.DAR", padded);
  WriteFileBytes("HUGE.DAR", "");
  std::filesystem::resize_file("HUGE.DAR", 600u << 20);
  for (const char* keys : {"padded\r", "huge\r"}) {
    SCOPED_TRACE(keys);
    LoadGolden();
    RunUntilWaiting(keys, LoadCommand);
    EXPECT_TRUE(Contains(pc::RowText(2), "File format error in .DAR file"));
    EXPECT_EQ(recordCount, 2);
    LoadGolden();
    RunUntilWaiting(keys, MergeCommand);
    EXPECT_TRUE(Contains(pc::RowText(2), "File format error in .DAR file"));
    EXPECT_EQ(recordCount, 2);
  }
  // One byte under the bound still loads.
  padded.resize(8u << 20);
  WriteFileBytes("PADDED.DAR", padded);
  Run("padded\r", LoadCommand);
  EXPECT_EQ(currentFileName, "PADDED.DAR");
  EXPECT_EQ(recordData[1][1], "x");
}

// A file that is listed but may not be read keeps the trap's error number and
// is then told as unreadable, not as missing.
TEST_F(FileMenuTest, AFileThatCannotBeReadIsToldSo) {
  RunAsUnprivilegedUser([this] {
    WriteFileBytes("SECRET.DAR", "1\r\n1\r\n\"A\"\r\n\"x\"\r\n");
    std::filesystem::permissions("SECRET.DAR", std::filesystem::perms::owner_write);
    if (::access("SECRET.DAR", R_OK) == 0) GTEST_SKIP() << "this user may read any file";
    RunUntilWaiting("secret\r\r", LoadCommand);
    EXPECT_TRUE(Contains(pc::RowText(2), "SECRET.DAR cannot be read!")) << pc::RowText(2);
    EXPECT_EQ(currentFileName, "");
  });
}

TEST_F(FileMenuTest, LoadWithUnsavedChangesOffersToSaveFirst) {
  LoadGolden();
  dataChanged = 1;
  RunUntilWaiting("", LoadCommand);
  EXPECT_TRUE(Contains(pc::RowText(1), " Yes  No  |  Do you wish to SAVE changes first? "));

  WriteFileBytes("OTHER.DAR", "0\r\n1\r\n\"X\"\r\n");
  Run("Nother\r", LoadCommand);
  EXPECT_EQ(currentFileName, "OTHER.DAR");
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());  // N: nothing saved
}

TEST_F(FileMenuTest, CreateShowsTheFieldHeadingsAndTheFieldLine) {
  RunUntilWaiting("cust\r", CreateCommand);
  EXPECT_EQ(pc::TextAt(4, 1, 38), "End FIELD with # for an integer field.");
  EXPECT_EQ(pc::TextAt(5, 47, 32), "(e.g. F1+.3*(F2+F3)  <or blank>)");
  EXPECT_TRUE(Contains(pc::RowText(2), " Define FIELD names  |  Enter a blank field name to QUIT"));
  EXPECT_EQ(pc::TextAt(6, 1, 14), "FIELD #  1 :  ");

  // The field line: number, name from column 14, the bar at 45, formula from 47.
  recordData[0][3] = "TOTAL$";
  fieldFormula[3] = "F2*2";
  ShowFieldLine(3);
  EXPECT_EQ(pc::TextAt(8, 1, 20), "FIELD #  3 : TOTAL$ ");
  EXPECT_EQ(pc::TextAt(8, 44, 9), " \xB3 F2*2  ");
}

TEST(FieldNumberLabel, IsTheStartOfTheFieldLine) {
  EXPECT_EQ(FieldNumberLabel(3), "FIELD #  3 :");
  EXPECT_EQ(FieldNumberLabel(12), "FIELD # 12 :");
}

TEST_F(FileMenuTest, TheFieldListShowsEveryFieldUnderItsHeading) {
  LoadGolden();
  for (int row = 4; row <= 12; ++row) {
    Locate(row, 1);
    PrintText("old text");
  }
  ShowFieldList();
  EXPECT_EQ(pc::RowText(4).substr(0, 23), "Existing fields are... ");
  EXPECT_EQ(pc::RowText(5), std::string(80, ' '));
  EXPECT_EQ(pc::TextAt(6, 1, 23), "FIELD #  1 : CUSTOMER  ");
  EXPECT_EQ(pc::TextAt(10, 1, 19), "FIELD #  5 : RATE! ");
  EXPECT_EQ(pc::TextAt(10, 45, 8), "\xB3 F4*.1 ");
  EXPECT_EQ(pc::TextAt(11, 14, 8), "CALLED@ ");
  EXPECT_EQ(pc::RowText(12), std::string(80, ' '));
}

TEST_F(FileMenuTest, CreateDefinesFieldsWithFormulasOnlyForNumericOnes) {
  LoadGolden();
  // A text field gets no formula prompt; the integer field leaves it blank.
  // A blank field name ends the structure, a blank first entry the record entry.
  Run("cust\rNAME\rQTY#\r\rTOTAL$\rf2*2\r\r\r", CreateCommand);
  EXPECT_EQ(fieldCount, 3);
  EXPECT_EQ(recordData[0][1], "NAME");
  EXPECT_EQ(recordData[0][2], "QTY#");
  EXPECT_EQ(recordData[0][3], "TOTAL$");
  EXPECT_EQ(fieldFormula[2], "");
  EXPECT_EQ(fieldFormula[3], "F2*2");
  EXPECT_TRUE(IsCalculatedField(3));
  // Nothing of the file loaded before is left: formulas, names, cells.
  EXPECT_EQ(fieldFormula[4], "");
  EXPECT_FALSE(IsCalculatedField(4));
  EXPECT_EQ(recordData[0][4], "");
  EXPECT_EQ(recordData[1][1], "");
  EXPECT_EQ(recordCount, 0);
  EXPECT_EQ(currentFileName, "CUST.DAR");
  EXPECT_EQ(loadFileName, "CUST.DAR");
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(FileBytes("CUST.DAR"), "<missing>");  // written only by Save
  EXPECT_EQ(shownTitle, "Add New Record");             // record entry followed at once
}

TEST_F(FileMenuTest, CreateOfAll18FieldsSaysNoMoreCanBeCreated) {
  std::string keys = "big\r";
  for (int f = 1; f <= 18; ++f) keys += "FIELD" + std::to_string(f) + "\r";
  RunUntilWaiting(keys, CreateCommand);
  EXPECT_TRUE(Contains(pc::RowText(2), "ERROR: No more fields can be created!"));

  machine = &StartScreenTest();
  Run(keys + "\r\r", CreateCommand);  // Resume, then no record
  EXPECT_EQ(fieldCount, 18);
  EXPECT_EQ(recordData[0][18], "FIELD18");
  EXPECT_EQ(currentFileName, "BIG.DAR");
}

// An empty structure is not a file: nothing may later be saved over the file
// that was open before.
TEST_F(FileMenuTest, CreateWithNoFieldsLeavesNoFileOpen) {
  LoadGolden();
  machine->Type("Cnew\r\r");  // Create, name, blank first field
  machine->Type("S");         // then Save at the File menu again
  EXPECT_FALSE(RunUntilScriptEnds(FileMenu));
  EXPECT_TRUE(Contains(pc::RowText(2), "ERROR: No data in memory!"));
  EXPECT_EQ(currentFileName, "");
  EXPECT_EQ(loadFileName, "GOLDEN.DAR");
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(recordData[1][1], "");
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
  EXPECT_EQ(FileBytes("NEW.DAR"), "<missing>");
}

TEST_F(FileMenuTest, CreateOverAnExistingFileAnsweredNoAsksTheNameAgain) {
  RunUntilWaiting("golden\r", CreateCommand);
  EXPECT_TRUE(Contains(pc::RowText(1), " Yes  No  |  Do you wish to replace the old file? "));

  machine = &StartScreenTest();
  Run("golden\rNother\rA\r\r\r", CreateCommand);
  EXPECT_EQ(currentFileName, "OTHER.DAR");
  EXPECT_EQ(recordData[0][1], "A");
}

TEST_F(FileMenuTest, AFieldNameWithTwoExclamationMarksIsRefused) {
  RunUntilWaiting("x\rA!!B\r", CreateCommand);
  EXPECT_TRUE(Contains(pc::RowText(2), "ERROR: "));

  machine = &StartScreenTest();
  RunUntilWaiting("x\rA!!B\r\r", CreateCommand);  // Resume: the name is asked again
  EXPECT_TRUE(Contains(pc::RowText(2), " Define FIELD names  |  Enter a blank field name to QUIT"));
  EXPECT_EQ(pc::TextAt(6, 14, 4), "    ");

  machine = &StartScreenTest();
  Run("x\rA!!B\r\rRATE!\r\r\r\r", CreateCommand);  // refused, Resume, asked again
  EXPECT_EQ(fieldCount, 1);
  EXPECT_EQ(recordData[0][1], "RATE!");
}

TEST_F(FileMenuTest, SaveUnderTheCurrentNameOrAnother) {
  LoadGolden();
  std::filesystem::remove("GOLDEN.DAR");
  dataChanged = 1;
  RunUntilWaiting("", SaveCommand);
  EXPECT_TRUE(Contains(pc::RowText(3), " File Save: <ENTER> for GOLDEN.DAR "));

  Run("\r", SaveCommand);
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
  EXPECT_EQ(pc::TextAt(2, 4, 14), "Saving...   2 ");
  EXPECT_EQ(dataChanged, 0);

  dataChanged = 1;
  Run("copy\r", SaveCommand);
  EXPECT_EQ(FileBytes("COPY.DAR"), GoldenBytes());
  EXPECT_EQ(currentFileName, "COPY.DAR");
  EXPECT_EQ(dataChanged, 0);
  EXPECT_TRUE(Contains(pc::RowText(3), " File Save:COPY.DAR "));
}

// Another program writes the loaded file meanwhile, in one of these ways.
void ChangeBehindTheProgram(int how) {
  const std::string other = "0\r\n1\r\n\"OTHER\"\r\n";
  if (how == 0) {  // rewritten in place, another size
    WriteFileBytes("GOLDEN.DAR", other);
  } else if (how == 1) {  // replaced by another file of the same size
    std::string bytes = GoldenBytes();
    bytes[bytes.size() - 3] = 'X';
    WriteFileBytes("NEW.TMP", bytes);
    std::filesystem::rename("NEW.TMP", "GOLDEN.DAR");
  } else {  // the same bytes, but touched
    timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "GOLDEN.DAR", times, 0), 0);
  }
}

TEST_F(FileMenuTest, SaveOverAFileChangedSinceTheLoadAsksFirst) {
  const std::string question = " Yes  No  |  GOLDEN.DAR was changed since it was loaded - overwrite? ";
  for (int how : {0, 1, 2}) {
    SCOPED_TRACE(how);
    WriteFileBytes("GOLDEN.DAR", GoldenBytes());
    Run("golden\r", LoadCommand);
    ChangeBehindTheProgram(how);
    const std::string theirs = FileBytes("GOLDEN.DAR");
    dataChanged = 1;
    RunUntilWaiting("\r", SaveCommand);
    EXPECT_EQ(pc::TextAt(1, 3, static_cast<int>(question.size())), question);
    Run("\rN", SaveCommand);  // No: their file and our changes both stay
    EXPECT_EQ(FileBytes("GOLDEN.DAR"), theirs);
    EXPECT_EQ(dataChanged, 1);
    Run("\rY", SaveCommand);
    EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
    EXPECT_EQ(dataChanged, 0);
    dataChanged = 1;
    Run("\r", SaveCommand);  // after its own Save nothing is asked
    EXPECT_EQ(dataChanged, 0);
  }
}

TEST_F(FileMenuTest, SaveAsksNothingUnderANewNameOrWhenTheFileIsGone) {
  Run("golden\r", LoadCommand);
  ChangeBehindTheProgram(0);
  dataChanged = 1;
  Run("copy\r", SaveCommand);
  EXPECT_EQ(FileBytes("COPY.DAR"), GoldenBytes());
  EXPECT_EQ(dataChanged, 0);

  WriteFileBytes("GOLDEN.DAR", GoldenBytes());
  Run("golden\r", LoadCommand);
  std::filesystem::remove("GOLDEN.DAR");
  dataChanged = 1;
  Run("\r", SaveCommand);  // nothing of anybody's is replaced: written again
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
  EXPECT_EQ(dataChanged, 0);

  // Created over a file the user agreed to replace: only a later change is asked about.
  RunUntilWaiting("golden\rYNAME\r\r", CreateCommand);  // left in the entry of records
  recordCount = 0;
  Run("\r", SaveCommand);
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), "0\r\n1\r\n\"NAME\"\r\n");
}

TEST_F(FileMenuTest, TheQuitSequenceAsksBeforeReplacingAChangedFile) {
  Run("golden\r", LoadCommand);
  ChangeBehindTheProgram(0);
  const std::string theirs = FileBytes("GOLDEN.DAR");
  dataChanged = 1;
  Run("Y\rNN", AskSaveChanges);  // No to the overwrite, then No to saving at all
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), theirs);
  EXPECT_EQ(dataChanged, 1);
  Run("Y\rY", AskSaveChanges);
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
  EXPECT_EQ(dataChanged, 0);
}

TEST_F(FileMenuTest, AFailedSaveKeepsTheChangesMarkedUnsaved) {
  LoadGolden();
  dataChanged = 1;
  std::filesystem::create_directory("DIR.DAR");
  Run("dir\r\r\r", SaveCommand);  // the name is a directory: the console's report, Resume
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(currentFileName, "GOLDEN.DAR");
  EXPECT_TRUE(std::filesystem::is_directory("DIR.DAR"));
}

TEST_F(FileMenuTest, DeleteNeedsYesAndTakesThePrintFileAlong) {
  LoadGolden();
  WriteFileBytes("CUST.DAR", "0\r\n1\r\n\"A\"\r\n");
  WriteFileBytes("cust.prn", "print parameters");
  WriteFileBytes("KEEP.PRN", "other");
  RunUntilWaiting("cust\r", DeleteCommand);
  EXPECT_TRUE(Contains(pc::RowText(2), "Do you really want to delete CUST.DAR (YES/NO) ... "));

  Run("cust\rNO\rcust\rYES\r", DeleteCommand);  // NO asks for a name again
  EXPECT_EQ(FileBytes("CUST.DAR"), "<missing>");
  EXPECT_EQ(FileBytes("cust.prn"), "<missing>");
  EXPECT_EQ(FileBytes("KEEP.PRN"), "other");
  EXPECT_EQ(currentFileName, "GOLDEN.DAR");  // the data in memory is not affected
  EXPECT_EQ(recordCount, 2);

  Run("golden\rYES\r", DeleteCommand);  // even its own file
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), "<missing>");
  EXPECT_EQ(recordData[1][1], "Smith, John");
}

TEST_F(FileMenuTest, MergeAddsTheRecordsOfAnotherFile) {
  LoadGolden();
  Run("golden\r", MergeCommand);
  EXPECT_EQ(recordCount, 4);
  EXPECT_EQ(recordData[3][1], "Smith, John");
  EXPECT_EQ(dataChanged, 1);
  EXPECT_TRUE(Contains(pc::RowText(3), " File Merge:GOLDEN.DAR "));
  EXPECT_EQ(pc::TextAt(2, 4, 14), "Merging...  4 ");
}

TEST_F(FileMenuTest, MergeOfAMissingFileOrNoNameDoesNothing) {
  LoadGolden();
  for (const char* keys : {"nofile\r", "\r"}) {
    SCOPED_TRACE(keys);
    Run(keys, MergeCommand);
    EXPECT_EQ(recordCount, 2);
    EXPECT_EQ(dataChanged, 0);
    EXPECT_EQ(machine->beeps, 0);
  }
}

TEST_F(FileMenuTest, AskSaveChangesSavesOnlyOnYes) {
  LoadGolden();
  std::filesystem::remove("GOLDEN.DAR");
  dataChanged = 1;
  Run("N", AskSaveChanges);
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), "<missing>");
  EXPECT_EQ(dataChanged, 1);

  Run("Y\r", AskSaveChanges);  // Yes, then Enter at the file name keeps the name
  EXPECT_EQ(FileBytes("GOLDEN.DAR"), GoldenBytes());
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(pc::TextAt(1, 2, 3), "\xC4\xC4\xC4");  // the menu bar is cleared

  // A save that fails asks again: the changes go only on No. A directory is no
  // file to save into: it is told on the error line.
  std::filesystem::create_directory("DIR.DAR");
  dataChanged = 1;
  RunUntilWaiting("Ydir\r", AskSaveChanges);
  EXPECT_TRUE(Contains(pc::RowText(2), "DIR.DAR is not a regular file")) << pc::RowText(2);
  Run("Ydir\r\rYcopy\r", AskSaveChanges);  // Resume, Yes again
  EXPECT_EQ(FileBytes("COPY.DAR"), GoldenBytes());
  EXPECT_EQ(dataChanged, 0);
  dataChanged = 1;
  Run("Ydir\r\rN", AskSaveChanges);
  EXPECT_EQ(dataChanged, 1);
}

TEST_F(FileMenuTest, TheFileMenuListsTheFilesAndNeedsDataForSaveAndMerge) {
  WriteFileBytes("SECOND.DAR", "0\r\n1\r\n\"A\"\r\n");
  RunUntilWaiting("", FileMenu);
  std::string listing;
  for (int row = 4; row <= 24; ++row) listing += pc::RowText(row);
  EXPECT_TRUE(Contains(listing, "GOLDEN.DAR"));
  EXPECT_TRUE(Contains(listing, "SECOND.DAR"));
  EXPECT_TRUE(Contains(pc::RowText(1), " Load  Create  Save  Delete  Merge  Quit "));

  Run("S\rM\rLgolden\r", FileMenu);  // two refusals, then a Load leaves the menu
  EXPECT_EQ(machine->beeps, 2);
  EXPECT_EQ(currentFileName, "GOLDEN.DAR");
}

}  // namespace
