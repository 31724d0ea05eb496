// Re-Sort on the headless console: the key entry with its refusals and the
// growing description, the order by each kind of key field, several keys, and
// what keeps the new order (Save) or forgets the key list (Load, Create, Merge).
#include "browse/sort.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "core/database_file.h"
#include "core/file_menu.h"
#include "core/state.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

std::vector<int> KeyList() { return {sortKeys + 1, sortKeys + 1 + sortKeys[0]}; }

// Types the keys and runs Re-Sort until it returns.
void RunSort(pc::HeadlessMachine& machine, const std::string& keys) {
  machine.Type(keys);
  EXPECT_TRUE(RunUntilScriptEnds(SortRecords)) << "Re-Sort waited for more keys after " << keys;
}

TEST(SortRecords, OrdersByTheKindOfTheKeyField) {
  struct Case {
    std::string field;
    std::vector<std::string> cells, sorted;
  } cases[] = {
      {"AMOUNT#", {"10", "9", "100"}, {"9", "10", "100"}},
      {"CODE", {"10", "9", "100"}, {"10", "100", "9"}},
      {"RATE!", {"1E2", "1.5", "-2"}, {"-2", "1.5", "1E2"}},
      // Not a number first (below everything above -31999), an empty cell as 0.
      {"PRICE$", {"5", "x", "", "-2", "-40000"}, {"-40000", "x", "-2", "", "5"}},
      // A time sorts as text.
      {"START@", {"9:00", "10:00"}, {"10:00", "9:00"}},
      // Small letters as capitals; equal keys keep their order; a prefix first.
      {"NAME", {"bob", "Alice", "abc", "alice", "BOB", "ab"},
       {"ab", "abc", "Alice", "alice", "bob", "BOB"}},
      // Codes above 127 come after the letters, and an accented small letter
      // sorts as its capital (é as É).
      {"TOWN", {"\x82t", "Z", "\x90" "a", "\x82" "a"}, {"Z", "\x90" "a", "\x82" "a", "\x82t"}},
  };
  for (const Case& c : cases) {
    auto& machine = StartScreenTest();
    std::vector<std::vector<std::string>> records;
    for (const std::string& cell : c.cells) records.push_back({cell});
    MakeFile({{c.field, ""}}, records);
    RunSort(machine, "1\r\r");
    EXPECT_EQ(FieldInOrder(1), c.sorted) << c.field;
    EXPECT_EQ(KeyList(), std::vector<int>{1}) << c.field;
    EXPECT_EQ(dataChanged, 1) << c.field;
    for (int i = 1; i <= recordCount; ++i)  // the cells stay in their rows
      EXPECT_EQ(recordData[i][1], c.cells[i - 1]) << c.field;
  }
}

TEST(SortRecords, TheKeyEnteredLastDecidesAndEqualKeysKeepTheOrderBefore) {
  const std::vector<std::vector<std::string>> people = {
      {"eve", "Oslo", "3"}, {"bob", "Rome", "1"}, {"amy", "Oslo", "1"}, {"dan", "Rome", "2"},
      {"cy", "Oslo", "2"}};
  struct Case {
    std::string keys;
    std::vector<std::string> names;
  } cases[] = {
      {"NAME\rCITY\r\r", {"amy", "cy", "eve", "bob", "dan"}},  // by city, name within city
      {"CITY\rNAME\r\r", {"amy", "bob", "cy", "dan", "eve"}},
      {"1\r3\r2\r\r", {"amy", "cy", "eve", "bob", "dan"}},
      {"CITY\r\r", {"eve", "amy", "cy", "bob", "dan"}},  // equal cities as stored
      {"1\r3\r\r", {"amy", "bob", "cy", "dan", "eve"}},
  };
  for (const Case& c : cases) {
    auto& machine = StartScreenTest();
    MakeFile({{"NAME", ""}, {"CITY", ""}, {"RANK#", ""}}, people);
    RunSort(machine, c.keys);
    EXPECT_EQ(FieldInOrder(1), c.names) << c.keys;
  }

  // A second Re-Sort starts from the order the first one left.
  auto& machine = StartScreenTest();
  MakeFile({{"NAME", ""}, {"CITY", ""}, {"RANK#", ""}}, people);
  RunSort(machine, "NAME\r\r");
  RunSort(machine, "RANK#\r\r");
  EXPECT_EQ(FieldInOrder(1), (std::vector<std::string>{"amy", "bob", "cy", "dan", "eve"}));
  EXPECT_EQ(KeyList(), std::vector<int>{3});
}

TEST(SortRecords, EqualKeysKeepTheirOrderInAFullFile) {
  // Small runs may be ordered stably by chance; a full file shows whether the
  // order of equal keys is really kept. The first value is the greater key.
  struct Case {
    std::string field;
    const char* values[3];
  } cases[] = {{"KIND", {"b", "A", "a"}}, {"SIZE#", {"2", "1", "1.0"}}};
  for (const Case& c : cases) {
    auto& machine = StartScreenTest();
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> smaller, greater;
    for (int r = 1; r <= kMaxRecords; ++r) {
      records.push_back({c.values[r % 3], std::to_string(r)});
      (r % 3 == 0 ? greater : smaller).push_back(std::to_string(r));
    }
    MakeFile({{c.field, ""}, {"ROW#", ""}}, records);
    RunSort(machine, "1\r\r");
    smaller.insert(smaller.end(), greater.begin(), greater.end());
    EXPECT_EQ(FieldInOrder(2), smaller) << c.field;
  }
}

TEST(SortRecords, KeyEntryTakesANumberOrTheExactName) {
  // R after a refused entry answers its error line ("  Resume  ").
  struct Case {
    std::string keys;
    std::vector<int> accepted;
    int refusals;  // each refusal is an error line with its beep
  } cases[] = {
      {"3\r\r", {3}, 0},
      {"2ND\r\r", {2}, 0},          // read as the number 2, though a field has that name
      {"2.5\r1.5\rR\r", {2}, 1},    // halves to the even number: 2, then 2 again
      {"3.4\r0.6\rR\r", {3}, 1},    // 0.6 is below 1, so it is looked up as a name
      {"city\rnick\rR\r", {3}, 1},  // typed in capitals; "Nick" has small letters
      {"5\rR4\r\r", {4}, 1},        // beyond fieldCount
      {"CIT\rRCITY \rRCITY\r\r", {3}, 2},  // the whole name, exactly
      {"AGE#\r1\r4\rR\r", {4, 1}, 1},
      {"\r", {}, 0},
  };
  for (const Case& c : cases) {
    auto& machine = StartScreenTest();
    MakeFile({{"2ND", ""}, {"Nick", ""}, {"CITY", ""}, {"AGE#", ""}},
             {{"a", "b", "c", "2"}, {"b", "a", "c", "1"}});
    RunSort(machine, c.keys);
    EXPECT_EQ(KeyList(), c.accepted) << c.keys;
    EXPECT_EQ(machine.beeps, c.refusals) << c.keys;
    EXPECT_EQ(dataChanged, c.accepted.empty() ? 0 : 1) << c.keys;
  }
  // Ended at once: no order changes.
  EXPECT_EQ(FieldInOrder(4), (std::vector<std::string>{"2", "1"}));
}

TEST(SortRecords, TellsWhyAKeyIsRefused) {
  struct Case {
    std::string keys, error;
  } cases[] = {
      {"NAMES\r", "... ERROR: Invalid Field Name!"},
      {"0\r", "... ERROR: Invalid Field Name!"},
      {"NAME\r1\r", "... ERROR: Field already in sort list!"},
  };
  for (const Case& c : cases) {
    auto& machine = StartScreenTest();
    MakeFile({{"NAME", ""}, {"CITY", ""}}, {{"a", "b"}});
    machine.Type(c.keys);
    EXPECT_FALSE(RunUntilScriptEnds(SortRecords));
    EXPECT_EQ(Trimmed(pc::TextAt(2, 10, 70)), c.error) << c.keys;
    EXPECT_TRUE(RowHas(1, "  Resume  ")) << c.keys;
  }
}

TEST(SortRecords, TheDescriptionGrowsWithEachKey) {
  auto& machine = StartScreenTest();
  MakeFile({{"NAME", ""}, {"CITY", ""}}, {{"a", "b"}});
  machine.Type("");
  EXPECT_FALSE(RunUntilScriptEnds(SortRecords));
  EXPECT_TRUE(RowHas(3, " Re-Sort "));
  EXPECT_EQ(MessageText(),
            "Type in FIELD NAME and <ENTER>| Enter blank FIELD NAME to end sort command");
  EXPECT_EQ(Trimmed(pc::RowText(4)), "  sort...");
  EXPECT_EQ(Trimmed(pc::RowText(6)), "FIELD #  1 : NAME                           \xB3");
  EXPECT_EQ(CursorColumn(), 10);  // typed right behind the description

  machine.Type("city\rXX\rR1\r");  // a refused entry adds nothing
  EXPECT_FALSE(RunUntilScriptEnds(SortRecords));
  EXPECT_EQ(Trimmed(pc::RowText(4)), "  sort...CITY within...1 within...");
  EXPECT_EQ(CursorColumn(), 35);
}

TEST(SortRecords, ShowsTheFieldSortedAndItsPassMark) {
  struct Case {
    int records;
    std::string message;
  } cases[] = {{2, "Sorting Field 2 *"}, {1, "Sorting Field 2"}, {0, "Sorting Field 2"}};
  for (const Case& c : cases) {
    auto& machine = StartScreenTest();
    MakeNumberedFile(c.records);
    recordData[0][2] = "B";
    fieldCount = 2;
    RunSort(machine, "2\r\r");
    EXPECT_EQ(MessageText(), c.message) << c.records;
    EXPECT_EQ(Trimmed(pc::RowText(4)), "") << "the work area is cleared";
  }
}

class SortFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &StartScreenTest();
    EnterScratchDirectory();
    MakeFile({{"NAME", ""}, {"QTY#", ""}}, {{"pear", "10"}, {"fig", "9"}, {"plum", "100"}});
    RunSort(*machine, "QTY#\r\r");
  }
  pc::HeadlessMachine* machine = nullptr;
};

TEST_F(SortFileTest, SaveWritesTheSortedOrder) {
  ASSERT_TRUE(SaveDatabase("SORTED.DAR"));
  EXPECT_EQ(FileBytes("SORTED.DAR"),
            "3\r\n2\r\n\"NAME\"\r\n\"QTY#\"\r\n"
            "\"fig\"\r\n\"9\"\r\n\"pear\"\r\n\"10\"\r\n\"plum\"\r\n\"100\"\r\n");
}

TEST_F(SortFileTest, ReadingAFileForgetsTheKeys) {
  ASSERT_TRUE(SaveDatabase("SORTED.DAR"));
  for (int base : {0, 3}) {  // Load, then Merge
    RunSort(*machine, "NAME\r\r");
    ASSERT_EQ(sortKeys[0], 1);
    mergeBase = base;
    ASSERT_TRUE(LoadDatabase("SORTED.DAR"));
    EXPECT_EQ(sortKeys[0], 0) << base;
    EXPECT_EQ(sortKeys[1], 0) << base;
  }
  EXPECT_EQ(FieldInOrder(1), (std::vector<std::string>{"fig", "pear", "plum", "fig", "pear", "plum"}));
}

TEST_F(SortFileTest, CreateForgetsTheKeys) {
  machine->Type("N" "NEW\rITEM\r\r");  // not saving the sorted file first
  RunUntilScriptEnds(CreateCommand);
  EXPECT_EQ(currentFileName, "NEW.DAR");
  EXPECT_EQ(sortKeys[0], 0);
  EXPECT_EQ(sortKeys[1], 0);
}

}  // namespace
