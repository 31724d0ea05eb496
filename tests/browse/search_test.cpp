// Search on the headless console: the field choice and prompts, what counts as
// a hit, the walk through the hits with Next and Previous, and the result
// message with the list of hits.
#include "browse/search.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/state.h"
#include "record_fixture.h"
#include "report/parameter_file.h"
#include "report/report_output.h"
#include "screen_test_support.h"
#include "tests/report/report_fixture.h"

namespace {

std::string Row(int row) { return Trimmed(pc::RowText(row)); }

// Runs Search from its start on the file the maker builds, with the keys typed,
// until it waits for one more key.
void SearchUntilWaiting(const std::function<void()>& makeFile, const std::string& keys) {
  StartScreenTest().Type(keys);
  makeFile();
  EXPECT_FALSE(RunUntilScriptEnds(SearchRecords)) << "Search returned after " << keys;
}

// The hit list line for the given record numbers, as Search writes it.
std::string ListLine(const std::vector<int>& records) {
  std::string line;
  for (int r : records) {
    std::string number = std::to_string(r);
    line += "In Record " + std::string(3 - number.size(), ' ') + number + "   ";
  }
  return Trimmed(line);
}

void MakeTownFile() {
  MakeFile({{"NAME", ""}, {"TOWN", ""}, {"NOTE", ""}},
           {{"ann", "Oslo", ""},
            {"bob", "Holland", "lands"},
            {"cy", "burgLANDer", ""},
            {"dee", "Rome", "island"},
            {"eve", "Lan", "caf\x82"}});
}

TEST(SearchRecords, FindsTheTextAnywhereInACellInAnyMixOfCapitals) {
  struct Case {
    std::string keys;  // field choice and search text
    std::string found;
    std::vector<int> hits;
  } cases[] = {
      {"AlaN\r", "Found 'LAN'  4 times ...", {2, 3, 4, 5}},
      {"O2\rland\r", "Found 'LAND'  2 times ...", {2, 3}},  // one field only
      {"O3\rLAND\r", "Found 'LAND'  2 times ...", {2, 4}},
      {"AOSLO\r", "Found 'OSLO'  1 times ...", {1}},
      {"Al a n\r", "Found 'L A N'  0 times ...", {}},
      // Accented letters match in either case: é typed finds é, É typed finds é.
      {"ACAF\x82\r", "Found 'CAF\x90'  1 times ...", {5}},
      {"ACAF\x90\r", "Found 'CAF\x90'  1 times ...", {5}},
  };
  for (const Case& c : cases) {
    SearchUntilWaiting(MakeTownFile, c.keys + std::string(10, 'N'));  // Next past every hit
    EXPECT_EQ(MessageText(), c.found) << c.keys;
    EXPECT_EQ(hitCount, static_cast<int>(c.hits.size())) << c.keys;
    EXPECT_EQ(Row(5), ListLine(c.hits)) << c.keys;
    EXPECT_TRUE(RowHas(1, " Okay ")) << c.keys;
  }
}

TEST(SearchRecords, ARecordMatchingInSeveralFieldsCountsOnce) {
  SearchUntilWaiting(MakeTownFile, "Aland\r");
  EXPECT_EQ(MessageText(), "Record # 2");  // its town and its note both match
  EXPECT_EQ(ShownValue(1), "bob");
  SearchUntilWaiting(MakeTownFile, "Aland\rN");
  EXPECT_EQ(MessageText(), "Record # 3");
  SearchUntilWaiting(MakeTownFile, "Aland\rNNN");
  EXPECT_EQ(MessageText(), "Found 'LAND'  3 times ...");
  EXPECT_EQ(Row(5), ListLine({2, 3, 4}));
}

TEST(SearchRecords, PreviousStaysOnTheFirstHitAndStepsBackFromTheOthers) {
  // Hits: records 1, 3 and 4 (the text "X" in the name).
  auto makeFile = [] { MakeFile({{"NAME", ""}}, {{"xa"}, {"b"}, {"xc"}, {"xd"}, {"e"}}); };
  struct Step {
    std::string key, message, name;
  } steps[] = {
      {"", "Record # 1", "xa"},
      {"P", "Record # 1", "xa"},  // the first hit stays
      {"N", "Record # 3", "xc"},
      {"P", "Record # 1", "xa"},  // back to the first, though it is record 1
      {"N", "Record # 3", "xc"},
      {"N", "Record # 4", "xd"},
      {"P", "Record # 3", "xc"},
      {"Z", "Record # 3", "xc"},  // a letter of no item keeps the hit
  };
  std::string keys = "AX\r";
  for (const Step& step : steps) {
    keys += step.key;
    SearchUntilWaiting(makeFile, keys);
    EXPECT_EQ(MessageText(), step.message) << keys;
    EXPECT_EQ(ShownValue(1), step.name) << keys;
    EXPECT_TRUE(RowHas(1, " Next  Previous  Hardcopy  Edit  Quit ")) << keys;
  }
  // The count is of the hits shown when the scan ended: 1, then 3 again as hit 2.
  SearchUntilWaiting(makeFile, keys + "Q");
  EXPECT_EQ(MessageText(), "Found 'X'  2 times ...");
  EXPECT_EQ(Row(5), ListLine({1, 3}));
}

TEST(SearchRecords, QuitAtTheFirstHitReportsOne) {
  SearchUntilWaiting(MakeTownFile, "ALAN\rQ");
  EXPECT_EQ(MessageText(), "Found 'LAN'  1 times ...");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), ListLine({2}));
  EXPECT_EQ(Row(6), "");
}

TEST(SearchRecords, EditAtAHitOpensTheFieldWalkOnThatRecord) {
  SearchUntilWaiting(MakeTownFile, "AROME\rECzed\rQ");  // edit the name of record 4
  EXPECT_EQ(RecordCell(4, 1), "zed");
  EXPECT_EQ(dataChanged, 1);
  EXPECT_TRUE(RowHas(1, " Next  Previous  Hardcopy  Edit  Quit "));
  EXPECT_EQ(ShownValue(2), "Rome");
}

TEST(SearchRecords, HardcopyAppendsTheHitToTheReportFileAndStays) {
  EnterScratchDirectory();
  WriteFileBytes("REPORT.LIS", "before\r\n");
  auto makeFile = [] {
    MakeTownFile();
    printParams[param::kWhere] = 2;  // the printer: a copy goes to the report file all the same
  };
  SearchUntilWaiting(makeFile, "AROME\rHH");
  EXPECT_EQ(printParams[param::kWhere], 0);
  const std::string copy =
      "NAME               dee\r\nTOWN               Rome\r\nNOTE               island\r\n\r\n";
  // The second output of the run begins with the form feed line of any report.
  EXPECT_EQ(FileBytes("REPORT.LIS"), "before\r\n" + copy + "\f\r\n" + copy);
  EXPECT_EQ(MessageText(), "");
  EXPECT_EQ(ShownValue(1), "dee");
  EXPECT_TRUE(RowHas(1, " Next  Previous  Hardcopy  Edit  Quit "));
}

// `count` records that all hold the text "hit".
void MakeHits(int count) {
  MakeNumberedFile(count);
  for (int r = 1; r <= count; ++r) RecordCell(r, 1) = "hit";
}

TEST(SearchRecords, ListsTheHitsFiveToALineAScreenfulAtATime) {
  struct Case {
    int hits;
    std::vector<std::vector<int>> rows;  // rows 5 on
  } cases[] = {
      {12, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12}}},
      {5, {{1, 2, 3, 4, 5}, {}}},
  };
  for (const Case& c : cases) {
    SearchUntilWaiting([&c] { MakeHits(c.hits); }, "AHIT\r" + std::string(c.hits, 'N'));
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(Row(5 + static_cast<int>(i)), ListLine(c.rows[i])) << c.hits << " row " << 5 + i;
  }

  // 230 hits: rows 5 to 24 hold 100, then " Okay " before each next screenful.
  auto makeFile = [] { MakeHits(230); };
  const std::string keys = "AHIT\r" + std::string(230, 'N');
  SearchUntilWaiting(makeFile, keys);
  EXPECT_EQ(Row(5), ListLine({1, 2, 3, 4, 5}));
  EXPECT_EQ(Row(24), ListLine({96, 97, 98, 99, 100}));
  EXPECT_TRUE(RowHas(1, " Okay "));
  EXPECT_EQ(MessageText(), "Found 'HIT'  230 times ...");
  SearchUntilWaiting(makeFile, keys + "O");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), ListLine({101, 102, 103, 104, 105}));
  EXPECT_EQ(Row(24), ListLine({196, 197, 198, 199, 200}));
  EXPECT_EQ(MessageText(), "Found 'HIT'  230 times ...");
  SearchUntilWaiting(makeFile, keys + "OO");
  EXPECT_EQ(Row(10), ListLine({226, 227, 228, 229, 230}));
  EXPECT_EQ(Row(11), "");
  // The last Okay ends the result: back at the field menu.
  SearchUntilWaiting(makeFile, keys + "OOO");
  EXPECT_TRUE(RowHas(1, " One-Field  All-Fields  Quit "));
  EXPECT_EQ(Row(4), "Existing fields are...");
}

TEST(SearchRecords, HitNumbersFollowTheSortOrder) {
  auto makeFile = [] {
    MakeTownFile();
    const int order[] = {5, 4, 3, 2, 1};  // as a Re-Sort by name, falling, leaves it
    for (int i = 1; i <= 5; ++i) recordOrder[i] = order[i - 1];
  };
  SearchUntilWaiting(makeFile, "ALAN\r");
  EXPECT_EQ(MessageText(), "Record # 1");
  EXPECT_EQ(ShownValue(1), "eve");
  SearchUntilWaiting(makeFile, "ALAN\rNNNN");
  EXPECT_EQ(Row(5), ListLine({1, 2, 3, 4}));
}

TEST(SearchRecords, PromptsForTheFieldAndTheText) {
  struct Case {
    std::string keys, title, message;
  } cases[] = {
      {"", " Search ", "... Perform search based on One Field Only"},
      {"O", " Search One Field ", "Search which field # [ 1 .. 3 ] .."},
      {"O4\r0\r2\r", " Search One Field ", "Search TOWN for:"},
      {"A", " Search All Fields ", "Search Search ALL fields for:"},
      {"Aoslo\r", " Search for : OSLO ", "Record # 1"},
  };
  for (const Case& c : cases) {
    SearchUntilWaiting(MakeTownFile, c.keys);
    EXPECT_TRUE(RowHas(3, c.title)) << c.keys;
    std::string message = MessageText();
    EXPECT_EQ(message.substr(message.find_first_not_of(' ')), c.message) << c.keys;
  }
}

TEST(SearchRecords, AnEmptyTextOrQuitEndsSearchWithoutAResult) {
  for (const std::string keys : {"A\r", "O2\r\r", "Q"}) {
    auto& machine = StartScreenTest();
    MakeTownFile();
    machine.Type(keys);
    EXPECT_TRUE(RunUntilScriptEnds(SearchRecords)) << keys;
    EXPECT_EQ(MessageText().find("Found"), std::string::npos) << keys;
    for (int row = 4; row <= 24; ++row) EXPECT_EQ(Row(row), "") << keys << " row " << row;
  }

  // After a result, Search asks again from the field menu.
  auto& machine = StartScreenTest();
  MakeTownFile();
  machine.Type("AOSLO\rNOA\r");
  EXPECT_TRUE(RunUntilScriptEnds(SearchRecords));
  EXPECT_EQ(hitCount, 1);
}

}  // namespace

// A name of 20 characters or more puts the cell on a line of its own, at column 20.
TEST(PrintRecordCopy, AppendsTheRecordWithTheReportCodes) {
  StartScreenTest();
  EnterScratchDirectory();
  MakeFile({{"NAME", ""}, {"A-NAME-OF-TWENTY-CH", ""}, {"A-NAME-OF-TWENTY-CHS", ""}},
           {{"x", "y", "z"}, {"Smith", "nineteen", "twenty"}});
  printParams[param::kWhere] = 2;
  printParams[param::kPitch] = 12;
  outputOpened = true;  // a report went out before: the separator first
  ASSERT_TRUE(RunUntilScriptEnds([] { PrintRecordCopy(2); }));
  EXPECT_EQ(printParams[param::kWhere], 0);
  ExpectGolden("REPORT.LIS", "RECORD_COPY.LIS");
}
