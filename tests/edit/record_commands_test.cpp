// Screen tests of the record commands: Add, Change with the field walk and the
// cell edit, Delete, Replicate, and the Edit menus around them.
#include <gtest/gtest.h>

#include <set>

#include "console/console.h"
#include "core/database_file.h"
#include "core/database_text.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

using Cells = std::vector<std::string>;

// Every record lies in rows 1..recordCount, each in its own row.
void ExpectRecordsInLowRows() {
  // The range checks alone would let a repeated row through: for three records the order 1, 2, 2
  // passes them. Counting the distinct rows catches that, as the set would hold two. Together the
  // checks prove that recordOrder[1..recordCount] is a permutation of 1..recordCount.
  std::set<int> rows;
  for (int i = 1; i <= recordCount; ++i) {
    EXPECT_GE(recordOrder[i], 1) << "record " << i;
    EXPECT_LE(recordOrder[i], recordCount) << "record " << i;
    rows.insert(recordOrder[i]);
  }
  EXPECT_EQ(static_cast<int>(rows.size()), recordCount);
}

// A label is 18 characters wide: 17 for the name and one for the colon. A name of 17 letters just
// fits; one of 18 keeps its first 14 and ends in three dots, so the colon stays in the same
// column.
TEST(FieldLabel, PadsShortNamesAndCutsLongOnes) {
  StartScreenTest();
  struct Case {
    std::string name, label;
  } cases[] = {
      {"NAME", "NAME             :"},
      {"SEVENTEEN_LETTERS", "SEVENTEEN_LETTERS:"},
      {"EIGHTEEN_LETTERS_X", "EIGHTEEN_LETTE...:"},
  };
  for (const Case& c : cases) {
    // Row 0 of recordData holds the field names, so setting this cell names field 1 without
    // building a file.
    recordData[0][1] = c.name;
    EXPECT_EQ(FieldLabel(1), c.label) << c.name;
  }
}

// --- Add New Record ---------------------------------------------------------

const std::vector<FieldSpec> kOrderFields = {
    {"QTY#", ""}, {"PRICE$", ""}, {"TOTAL$", "F1*F2"}, {"NOTE", ""}};

// The script stops after PRICE$, so RunUntilScriptEnds returns false while the command still waits
// for a key, and the screen can be checked in that state. TOTAL$ is 3 * 2.5 = 7.5. Field f stands
// in row f + 5, which puts TOTAL$ in row 8 and NOTE in row 9.
TEST(AddNewRecords, ShowsTheFormulaValueBeforeTheNextFieldIsAsked) {
  auto& m = StartScreenTest();
  MakeFile(kOrderFields, {});
  m.Type("3\r2.5\r");
  EXPECT_FALSE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_TRUE(RowHas(3, " Add New Record "));
  EXPECT_EQ(MessageText(), "Enter RECORD # 1  |  Enter blank field to QUIT");
  EXPECT_EQ(Trimmed(pc::RowText(4)), "NOTE: use the . symbol for a blank field");
  EXPECT_EQ(pc::TextAt(6, 1, 18), "QTY#             :");
  EXPECT_EQ(pc::TextAt(8, 20, 18), "7.5               ");
  EXPECT_EQ(CursorRow(), 9);  // NOTE is being asked
  EXPECT_EQ(CursorColumn(), 20);
}

TEST(AddNewRecords, StoresRecordsUntilAnEmptyEntry) {
  auto& m = StartScreenTest();
  MakeFile(kOrderFields, {});
  // Each literal holds the entries of one record. TOTAL$ takes no keys because it has a formula,
  // so three entries fill four fields. The last Enter is the empty first field of record 3 and
  // ends the command, which is why the run returns true.
  m.Type("3\r2.5\rfirst\r" "4\r.\r.\r" "\r");
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));
  ASSERT_EQ(recordCount, 2);
  EXPECT_EQ(FieldInOrder(1), (Cells{"3", "4"}));
  EXPECT_EQ(FieldInOrder(2), (Cells{"2.5", " "}));  // "." is one blank...
  EXPECT_EQ(FieldInOrder(3), (Cells{"7.5", "0"}));  // ...that counts 0
  EXPECT_EQ(FieldInOrder(4), (Cells{"first", " "}));
  EXPECT_EQ(recordOrder[2], 2);
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(recordData[3][1], "");  // the dropped third record leaves nothing behind
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");
  EXPECT_EQ(MessageText(), "");
}

// A formula is worked out as soon as the walk reaches its field, from the fields filled so far.
// With A# = 4, B# is 8 at once; D# needs C#, so it comes to 4 + 10 = 14 only after C# is typed.
TEST(AddNewRecords, FormulaBeforeAPlainFieldUsesTheFieldsBeforeIt) {
  const std::vector<FieldSpec> fields = {{"A#", ""}, {"B#", "F1*2"}, {"C#", ""}, {"D#", "F1+F3"}};
  auto& m = StartScreenTest();
  MakeFile(fields, {});
  m.Type("4\r");
  EXPECT_FALSE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_EQ(ShownValue(2), "8");  // computed before C is typed
  EXPECT_EQ(ShownValue(4), "");   // not reached yet

  // The second Enter in a row answers the first field of record 2 with nothing, which ends the
  // command and leaves one record.
  StartScreenTest().Type("4\r10\r\r");
  MakeFile(fields, {});
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));
  ASSERT_EQ(recordCount, 1);
  EXPECT_EQ((Cells{recordData[1][2], recordData[1][4]}), (Cells{"8", "14"}));
}

// An empty answer to the first field means quit, not a blank record. The count and dataChanged
// must stay as they were, and row 3, where the new record would have gone, must hold nothing.
TEST(AddNewRecords, EmptyFirstEntryAddsNothing) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}, {"AGE#", ""}}, {{"ann", "30"}, {"bob", "40"}});
  m.Type("\r");
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(recordData[3][1], "");
}

TEST(AddNewRecords, RejectedTimeAsksTheSameFieldAgain) {
  const std::vector<FieldSpec> fields = {{"START@", ""}, {"LATER@", "F1+60"}};
  auto& m = StartScreenTest();
  MakeFile(fields, {});
  m.Type("99\r");  // no part of a time may pass 60
  // False here means that the error is still on the screen waiting for an answer. The R typed in
  // the second half is that answer, and the cursor then has to be back at START@ in row 6, ready
  // for a new value.
  EXPECT_FALSE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_TRUE(RowHas(2, "ERROR: Format must be HH:MM:SS.DD"));

  StartScreenTest().Type("99\rR");
  MakeFile(fields, {});
  EXPECT_FALSE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_EQ(MessageText(), "Enter RECORD # 1  |  Enter blank field to QUIT");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 20);
}

TEST(AddNewRecords, TimeEntries) {
  struct Case {
    std::string typed, stored, later;
  } cases[] = {
      {"1:30", "00:01:30.00", "00:02:30.00"},
      {"01:02:05.5", "01:02:05.50", "01:03:05.50"},
      {".", " ", "00:01:00.00"},
      {"99\rR1:30", "00:01:30.00", "00:02:30.00"},  // asked again after the error
  };
  // The first Enter ends the time, the second is the empty entry that quits at record 2. LATER@
  // adds 60 seconds, so 00:01:30.00 gives 00:02:30.00, and a blank start counts as 0 and gives
  // 00:01:00.00.
  for (const Case& c : cases) {
    StartScreenTest().Type(c.typed + "\r\r");
    MakeFile({{"START@", ""}, {"LATER@", "F1+60"}}, {});
    EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords)) << c.typed;
    ASSERT_EQ(recordCount, 1) << c.typed;
    EXPECT_EQ(recordData[1][1], c.stored) << c.typed;
    EXPECT_EQ(recordData[1][2], c.later) << c.typed;
  }
}

// With formulas in both fields there is nothing to type, and an empty entry could never end the
// command. It therefore reports an error first and must add no record, even after Resume.
TEST(AddNewRecords, RefusesAFileWhoseEveryFieldHasAFormula) {
  StartScreenTest();
  MakeFile({{"A#", "5"}, {"B#", "F1*2"}}, {});
  EXPECT_FALSE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_TRUE(RowHas(2, "ERROR: No non-formula fields to edit!"));

  StartScreenTest().Type("R");
  MakeFile({{"A#", "5"}, {"B#", "F1*2"}}, {});
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));  // Resume ends the command
  EXPECT_EQ(recordCount, 0);
  EXPECT_EQ(dataChanged, 0);
}

// Record 500 ends the command by itself: the script has no closing empty entry, yet the run
// returns true. In the second half no key is typed, so a prompt of any kind would make the run
// return false.
TEST(AddNewRecords, StopsAt500WithoutAMessage) {
  auto& m = StartScreenTest();
  MakeNumberedFile(499);
  m.Type("last\r");
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_EQ(recordCount, 500);
  EXPECT_EQ(RecordCell(500, 1), "last");
  EXPECT_EQ(MessageText(), "");

  MakeNumberedFile(500);  // full already: nothing is asked
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));
  EXPECT_EQ(recordCount, 500);
}

// --- Change Record, the field walk and the cell edit ------------------------

TEST(ChangeRecord, RefusesWithoutRecords) {
  StartScreenTest();
  MakeFile({{"NAME", ""}}, {});
  EXPECT_FALSE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_TRUE(RowHas(2, "ERROR: No records exist!"));
  EXPECT_FALSE(RowHas(3, "Change Record"));
}

TEST(ChangeRecord, RecomputesLaterFormulaFieldsAtTheirRows) {
  const std::vector<FieldSpec> fields = {
      {"QTY#", ""}, {"DOUBLE#", "F1*2"}, {"NAME", ""}, {"NEXT#", "F1+1"}};
  const std::vector<Cells> records = {{"1", "2", "ann", "2"}, {"2", "4", "bob", "3"}};
  auto& m = StartScreenTest();
  MakeFile(fields, records);
  EXPECT_FALSE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_EQ(pc::TextAt(2, 53, 23), "|  You have  2  Records");
  EXPECT_EQ(pc::TextAt(2, 3, 29), "Which Record # [ 0 .. 2 ] .. ");

  // The first run changed nothing, so the same file serves again. 2 picks the record and C opens
  // its first plain field, QTY#, with the old value in the message line.
  m.Type("2\rC");
  EXPECT_FALSE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_TRUE(RowHas(3, " Change Record # 2 "));
  EXPECT_TRUE(RowHas(2, "Old value was: 2"));
  EXPECT_EQ(ShownValue(3), "bob");

  // Typing 5 for QTY# must reach both formulas, also the one behind the plain NAME field: DOUBLE#
  // becomes 5 * 2 = 10 and NEXT# 5 + 1 = 6. Screen and stored cells are checked separately, since
  // either could lag behind the other.
  StartScreenTest().Type("2\rC5\r");
  MakeFile(fields, records);
  EXPECT_FALSE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_EQ(ShownValue(2), "10");
  EXPECT_EQ(ShownValue(4), "6");
  EXPECT_EQ((Cells{RecordCell(2, 1), RecordCell(2, 2), RecordCell(2, 4)}), (Cells{"5", "10", "6"}));
  EXPECT_EQ(RecordCell(1, 2), "2");  // the other record is untouched
  EXPECT_EQ(dataChanged, 1);

  StartScreenTest().Type("2\rC5\rQ");
  MakeFile(fields, records);
  EXPECT_TRUE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");
  EXPECT_EQ(MessageText(), "");
}

TEST(ChangeRecord, WritesThroughTheRecordOrder) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}}, {{"ann"}, {"bob"}, {"cy"}});
  // Record number 1 on the screen now lies in row 3 of recordData. An edit that took the typed
  // number for a row would overwrite ann in row 1 instead of cy.
  recordOrder[1] = 3;  // sorted: cy bob ann
  recordOrder[3] = 1;
  m.Type("1\rCzoe\rQ");
  EXPECT_TRUE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_EQ(recordData[3][1], "zoe");
  EXPECT_EQ(FieldInOrder(1), (Cells{"zoe", "bob", "ann"}));
}

TEST(ChangeRecord, ZeroForTheNumberChangesNothing) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}}, {{"ann"}});
  m.Type("0\r");
  EXPECT_TRUE(RunUntilScriptEnds(ChangeRecord));
  EXPECT_EQ(menuChoice, "Q");
  EXPECT_EQ(dataChanged, 0);
}

TEST(EditCell, EntriesByFieldKind) {
  struct Case {
    std::string field, typed, stored;
  } cases[] = {
      {"AT@", "", ""},  // an empty entry empties the cell; it is no time of 0
      {"AT@", ".", " "},
      {"AT@", "1:30", "00:01:30.00"},
      {"AT@", "1a:3 0", "00:01:30.00"},  // the time filter drops the letter and the blank
      {"NAME", ".", " "},
      {"NAME", "", ""},
      {"COUNT#", "12a3", "123"},  // the Integer filter drops the letter
      {"COST$", "-1.5.2", "-1.52"},
  };
  // Every case starts from the cell "old", so an unchanged cell cannot pass for a stored entry.
  // EditCell returns after the Enter without a Quit key, and emptying the cell counts as a change
  // like any other.
  for (const Case& c : cases) {
    StartScreenTest().Type(c.typed + "\r");
    MakeFile({{c.field, ""}}, {{"old"}});
    EXPECT_TRUE(RunUntilScriptEnds([] { EditCell(1, 1); })) << c.field << " " << c.typed;
    EXPECT_EQ(RecordCell(1, 1), c.stored) << c.field << " " << c.typed;
    EXPECT_EQ(dataChanged, 1);
    EXPECT_EQ(MessageText(), "");
  }
}

// No key is typed, so EditCell stops at its prompt with the message line as it set it up. A cell
// of blanks alone is treated like an empty one: no "Old value was" appears.
TEST(EditCell, ABlankCellShowsNoOldValue) {
  for (const std::string old : {"", " ", "  "}) {
    StartScreenTest();
    MakeFile({{"NAME", ""}}, {{old}});
    EXPECT_FALSE(RunUntilScriptEnds([] { EditCell(1, 1); })) << '"' << old << '"';
    EXPECT_EQ(MessageText(), "") << '"' << old << '"';
  }
}

TEST(EditCell, RejectedTimeShowsTheOldValueAgain) {
  auto& m = StartScreenTest();
  MakeFile({{"AT@", ""}}, {{"00:00:05.00"}});
  // Four parts are one more than HH:MM:SS allows. R dismisses the error and the cell is asked
  // again, so the message line must show the old value once more while the cell and dataChanged
  // stay untouched.
  m.Type("1:2:3:4\rR");
  EXPECT_FALSE(RunUntilScriptEnds([] { EditCell(1, 1); }));
  EXPECT_TRUE(RowHas(2, "Old value was: 00:00:05.00"));
  EXPECT_EQ(RecordCell(1, 1), "00:00:05.00");
  EXPECT_EQ(dataChanged, 0);
}

TEST(BrowseRecordFields, WalksThePlainFieldsAndStaysAtTheEnds) {
  const std::vector<FieldSpec> fields = {{"A", ""}, {"B", ""}, {"C#", "5"}, {"D", ""}};
  struct Case {
    std::vector<pc::KeyStroke> keys;
    int row;  // of the one label in reverse colours
  } cases[] = {
      {{}, 6},
      {{pc::bios::kUp}, 6},  // the first field: stays
      {{Key('N')}, 7},
      {{Key('N'), pc::bios::kDown}, 9},           // C has a formula: skipped
      {{Key('N'), Key('N'), Key('N')}, 9},        // the last field: stays
      {{Key('N'), Key('N'), pc::bios::kUp}, 7},
      {{Key('N'), Key('X')}, 7},  // no item: the menu stays
  };
  // BrowseRecordFields is called on its own here, so ShowRecord has to draw the labels first.
  // Fields A to D stand in rows 6 to 9; two steps down from A lead to 7 and then 9, past C# in row
  // 8. Comparing the whole list of reversed rows also proves that the label left behind went back
  // to normal colours.
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeFile(fields, {{"a", "b", "5", "d"}});
    ShowRecord(1);
    for (pc::KeyStroke k : c.keys) m.Press(k);
    EXPECT_FALSE(RunUntilScriptEnds([] { BrowseRecordFields(1); }));
    EXPECT_EQ(ReversedLabelRows(6, 9), (std::vector<int>{c.row})) << c.keys.size();
  }
}

TEST(BrowseRecordFields, ChangeEditsTheFieldUnderTheHighlight) {
  auto& m = StartScreenTest();
  MakeFile({{"A", ""}, {"B", ""}}, {{"a", "b"}});
  ShowRecord(1);
  // N moves from A to B, C opens the cell for "new", and Q leaves the walk. Checking field 1 as
  // well shows that the edit followed the highlight.
  m.Type("NCnew\rQ");
  EXPECT_TRUE(RunUntilScriptEnds([] { BrowseRecordFields(1); }));
  EXPECT_EQ(FieldInOrder(2), (Cells{"new"}));
  EXPECT_EQ(FieldInOrder(1), (Cells{"a"}));
}

TEST(BrowseRecordFields, RefusesWhenEveryFieldHasAFormula) {
  StartScreenTest();
  MakeFile({{"A#", "5"}}, {{"5"}});
  EXPECT_FALSE(RunUntilScriptEnds([] { BrowseRecordFields(1); }));
  EXPECT_TRUE(RowHas(2, "ERROR: No non-formula fields to edit!"));
}

// --- Delete Record(s) -------------------------------------------------------

TEST(DeleteRecords, Selections) {
  // R asks for a start and an end, O for one number, and A for none. The cells hold the numbers 1
  // to 5, so the list left over tells exactly which records went.
  struct Case {
    std::string keys;
    std::string message;
    Cells left;
  } cases[] = {
      {"R2\r3\r", "Delete records  2 to  3 ...  2 Records to delete.", {"1", "4", "5"}},
      {"O5\r", "Delete records  5 to  5 ...  1 Records to delete.", {"1", "2", "3", "4"}},
      {"R4\r5\r", "Delete records  4 to  5 ...  2 Records to delete.", {"1", "2", "3"}},
      {"A", "Delete records  1 to  5 ...  5 Records to delete.", {}},
  };
  for (const Case& c : cases) {
    // The first run stops at the Okay and Cancel menu to read the message before anything is
    // deleted. The second repeats the same keys on a fresh file and adds O to confirm.
    auto& m = StartScreenTest();
    MakeNumberedFile(5);
    m.Type(c.keys);
    EXPECT_FALSE(RunUntilScriptEnds(DeleteRecords));
    EXPECT_TRUE(RowHas(3, " Delete Record(s) "));
    EXPECT_EQ(MessageText(), c.message);
    EXPECT_TRUE(RowHas(1, " Okay  Cancel "));

    StartScreenTest().Type(c.keys + "O");
    MakeNumberedFile(5);
    EXPECT_TRUE(RunUntilScriptEnds(DeleteRecords)) << c.keys;
    EXPECT_EQ(FieldInOrder(1), c.left) << c.keys;
    // The rows behind the new count must be emptied, or a deleted record would linger where later
    // records are placed.
    for (int r = recordCount + 1; r <= 5; ++r) EXPECT_EQ(recordData[r][1], "") << c.keys;
    EXPECT_EQ(dataChanged, 1);
    ExpectRecordsInLowRows();
  }
}

TEST(DeleteRecords, TheEndOfARangeCannotLieBeforeItsStart) {
  auto& m = StartScreenTest();
  MakeNumberedFile(5);
  // Once 3 is taken as the start it becomes the lower bound of the second prompt, which is what
  // makes 2 out of range.
  m.Type("R3\r2\r");  // 2 is refused: the end is asked again
  EXPECT_FALSE(RunUntilScriptEnds(DeleteRecords));
  EXPECT_TRUE(RowHas(2, "End at Record # [ 3 .. 5 ]"));
  EXPECT_FALSE(RowHas(2, "Start at"));
}

TEST(DeleteRecords, OneRecordIsShownAndCancelKeepsIt) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}}, {{"ann"}, {"bob"}});
  m.Type("O2\r");
  EXPECT_FALSE(RunUntilScriptEnds(DeleteRecords));
  EXPECT_EQ(ShownValue(1), "bob");

  StartScreenTest().Type("O2\rC");
  MakeFile({{"NAME", ""}}, {{"ann"}, {"bob"}});
  EXPECT_TRUE(RunUntilScriptEnds(DeleteRecords));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");
}

TEST(DeleteRecords, RefusesWithoutRecords) {
  StartScreenTest();
  MakeFile({{"NAME", ""}}, {});
  EXPECT_FALSE(RunUntilScriptEnds(DeleteRecords));
  EXPECT_TRUE(RowHas(2, "ERROR: No records exist!"));
}

// After a re-sort, a delete followed by Add, Replicate and a merge (which all
// take the rows behind the count) must not overwrite a record.
TEST(DeleteRecords, SortedFileKeepsEveryRecordThroughAddReplicateAndMerge) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}}, {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}});
  const int sorted[] = {3, 5, 1, 4, 2};  // the user sees r3 r5 r1 r4 r2
  for (int i = 1; i <= 5; ++i) recordOrder[i] = sorted[i - 1];

  // The second and third records on the screen lie in rows 5 and 1. What remains is in rows 3, 4
  // and 2, so with a count of 3 the record in row 4 would be the next one overwritten. The delete
  // has to bring the rows back to 1..3 while keeping the order r3 r4 r2.
  m.Type("R2\r3\rO");  // deletes r5 and r1
  EXPECT_TRUE(RunUntilScriptEnds(DeleteRecords));
  EXPECT_EQ(FieldInOrder(1), (Cells{"r3", "r4", "r2"}));
  ExpectRecordsInLowRows();

  // Add makes "new" record 4, and two copies of r3 become records 5 and 6. The merge below then
  // fills rows 7 and 8, for eight records in all.
  m.Type("new\r\r");
  EXPECT_TRUE(RunUntilScriptEnds(AddNewRecords));
  m.Type("1\r2\rO");
  EXPECT_TRUE(RunUntilScriptEnds(ReplicateRecord));
  // A merge reads its records into the rows from mergeBase + 1 on.
  mergeBase = recordCount;
  for (int k = 1; k <= 2; ++k) {
    recordData[mergeBase + k][1] = "m" + std::to_string(k);
    recordOrder[mergeBase + k] = mergeBase + k;
  }
  recordCount += 2;

  EXPECT_EQ(FieldInOrder(1), (Cells{"r3", "r4", "r2", "new", "r3", "r3", "m1", "m2"}));
  ExpectRecordsInLowRows();
}

// --- Replicate Record -------------------------------------------------------

TEST(ReplicateRecord, CopiesTheRecordBehindTheLast) {
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}, {"AGE#", "5"}}, {{"ann", "5"}, {"bob", "5"}});
  m.Type("1\r3\r");
  EXPECT_FALSE(RunUntilScriptEnds(ReplicateRecord));
  EXPECT_TRUE(RowHas(3, " Replicate Record # 1 "));
  EXPECT_EQ(pc::TextAt(2, 45, 17), "Copying completed");
  EXPECT_TRUE(RowHas(1, " Okay "));

  // Three copies on top of two records make five, appended in order, so record 5 lies in row 5.
  // The calculated AGE# is filled in the copies too.
  StartScreenTest().Type("1\r3\rO");
  MakeFile({{"NAME", ""}, {"AGE#", "5"}}, {{"ann", "5"}, {"bob", "5"}});
  EXPECT_TRUE(RunUntilScriptEnds(ReplicateRecord));
  EXPECT_EQ(FieldInOrder(1), (Cells{"ann", "bob", "ann", "ann", "ann"}));
  EXPECT_EQ(FieldInOrder(2), (Cells{"5", "5", "5", "5", "5"}));
  EXPECT_EQ(recordOrder[5], 5);
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");
}

TEST(ReplicateRecord, NeverMoreThanNineNorPast500) {
  struct Case {
    int records;
    std::string bounds;
    std::string keys;  // refused counts first, then the one accepted
    int after;
  } cases[] = {
      {495, "[ 0 .. 5 ]", "6\r5\rO", 500},
      {500, "[ 0 .. 0 ]", "1\r0\r", 500},
      {10, "[ 0 .. 9 ]", "9\rO", 19},
  };
  // The upper bound is the smaller of 9 and the room left up to 500: 495 records leave 5, 500
  // leave 0, and 10 still allow only 9. The first run stops at the prompt and adds nothing, so the
  // second starts from the same count.
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeNumberedFile(c.records);
    m.Type("1\r");
    EXPECT_FALSE(RunUntilScriptEnds(ReplicateRecord));
    EXPECT_TRUE(RowHas(2, "How many copies " + c.bounds)) << pc::RowText(2);

    m.Type("1\r" + c.keys);
    EXPECT_TRUE(RunUntilScriptEnds(ReplicateRecord)) << c.records;
    EXPECT_EQ(recordCount, c.after) << c.records;
    // After copying, the last record is a copy of record 1 and holds "1". In the full file nothing
    // was copied, so record 500 still holds its own number.
    EXPECT_EQ(RecordCell(recordCount, 1), c.after == c.records ? std::to_string(c.records) : "1");
  }
}

// A record with a long cell from an outside file: copies that would take the
// data past what a Load takes back are refused, saying why; copies that fit
// are made, and the size foretold is the size Save writes.
TEST(ReplicateRecord, NoCopiesPastTheSizeALoadTakes) {
  // One cell of 2^20 characters is 1 MiB. Record 1 and seven copies hold exactly 8 MiB in these
  // cells alone, and the names and other cells push the file over the limit; six copies make seven
  // such cells and fit.
  const std::string longCell(1u << 20, 'x');
  auto& m = StartScreenTest();
  MakeFile({{"NAME", ""}, {"NOTE", ""}}, {{"ann", longCell}, {"bob", "short"}});
  m.Type("1\r7\r");  // eight cells of 1 MiB and the rest: past 8 MiB
  EXPECT_FALSE(RunUntilScriptEnds(ReplicateRecord));
  EXPECT_TRUE(RowHas(2, "ERROR: Too much data for one .DAR file (8 MiB at most)")) << pc::RowText(2);
  m.Type("1\r7\rR");
  EXPECT_TRUE(RunUntilScriptEnds(ReplicateRecord));
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(dataChanged, 0);

  // The size must be asked before the copies are made, since the function counts them on top of
  // the records present. It is then compared with the length of the real file text.
  const long long foretold = SavedSizeWithCopies(1, 6);
  m.Type("1\r6\rO");
  EXPECT_TRUE(RunUntilScriptEnds(ReplicateRecord));
  EXPECT_EQ(recordCount, 8);
  EXPECT_EQ(static_cast<long long>(DatabaseFileText(nullptr).size()), foretold);
}

TEST(ReplicateRecord, ZeroCopiesChangesNothing) {
  auto& m = StartScreenTest();
  MakeNumberedFile(3);
  // Zero is an accepted answer, not a refused one: the command ends at once, without the Okay that
  // follows real copies.
  m.Type("2\r0\r");
  EXPECT_TRUE(RunUntilScriptEnds(ReplicateRecord));
  EXPECT_EQ(recordCount, 3);
  EXPECT_EQ(dataChanged, 0);
  EXPECT_EQ(menuChoice, "Q");
}

// --- The menus ----------------------------------------------------------------

TEST(RecordMenu, DispatchesAndComesBackUntilQuit) {
  auto& m = StartScreenTest();
  MakeNumberedFile(2);
  // The O closes Replicate and the script ends there, so the false result and the menu row show
  // that control came back to RecordMenu. Only the Q typed afterwards makes it return; the count
  // of 3 confirms that the copy was made once.
  m.Type("R1\r1\rO");  // Replicate record 1 once
  EXPECT_FALSE(RunUntilScriptEnds(RecordMenu));
  EXPECT_TRUE(RowHas(1, " Change  Delete  Add  Replicate  Quit "));
  EXPECT_TRUE(RowHas(3, " Edit Record "));
  m.Type("Q");
  EXPECT_TRUE(RunUntilScriptEnds(RecordMenu));
  EXPECT_EQ(recordCount, 3);
}

}  // namespace
