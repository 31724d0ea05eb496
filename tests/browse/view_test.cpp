// Screen tests of View: the range titles, the step bars and the walk through
// the range, editing from the view, and the record order it follows.
#include <gtest/gtest.h>

#include "browse/view.h"
#include "core/state.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

// Every name and age differs, so the first value on the screen is enough to tell which record is
// shown.
void MakeFiveNames() {
  MakeFile({{"NAME", ""}, {"AGE#", ""}},
           {{"ann", "30"}, {"bob", "40"}, {"cy", "50"}, {"dee", "60"}, {"eve", "70"}});
}

// With no keys typed the run stops at the error, waiting for an answer. The second half answers it
// with R, and View must then return by itself.
TEST(ViewRecords, NoRecords) {
  StartScreenTest();
  MakeFile({{"NAME", ""}}, {});
  EXPECT_FALSE(RunUntilScriptEnds(ViewRecords));
  EXPECT_TRUE(RowHas(2, "ERROR: No records exist!"));
  EXPECT_TRUE(RowHas(3, " View "));

  StartScreenTest().Type("R");
  MakeFile({{"NAME", ""}}, {});
  EXPECT_TRUE(RunUntilScriptEnds(ViewRecords));
  EXPECT_TRUE(RowHas(3, " View "));  // no range title follows
  EXPECT_FALSE(RowHas(3, "Record"));
}

// The title depends on the two ends compared with the file: 1 to 5 of five records is all of them,
// and 3 to 3 is one record.
TEST(ViewRecords, TitleAndBarFollowTheRange) {
  struct Case {
    std::string keys;  // the selection
    std::string title, message, bar;
  } cases[] = {
      {"O3\r", " View One Record ", "Record # 3", " Okay  Edit "},
      {"A", " View All Records ", "Record # 1", " Next  Edit  Quit "},
      {"R1\r4\r", " View Range of Records ", "Record # 1", " Next  Edit  Quit "},
      {"R2\r5\r", " View Range of Records ", "Record # 2", " Next  Edit  Quit "},
      // The title follows the range, not the choice that made it.
      {"R1\r5\r", " View All Records ", "Record # 1", " Next  Edit  Quit "},
      {"R3\r3\r", " View One Record ", "Record # 3", " Okay  Edit "},
  };
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeFiveNames();
    m.Type(c.keys);
    EXPECT_FALSE(RunUntilScriptEnds(ViewRecords)) << c.keys;
    EXPECT_TRUE(RowHas(3, c.title)) << c.keys;
    EXPECT_EQ(MessageText(), c.message) << c.keys;
    EXPECT_TRUE(RowHas(1, c.bar)) << c.keys;
  }
}

TEST(ViewRecords, StepsThroughTheRangeWithTheBarOfEachPosition) {
  struct Step {
    std::string key;
    std::string message, bar, name;
  } steps[] = {
      {"", "Record # 2", " Next  Edit  Quit ", "bob"},
      {"N", "Record # 3", " Next  Previous  Edit  Quit ", "cy"},
      {"N", "Record # 4", " Quit  Previous  Edit ", "dee"},
      {"P", "Record # 3", " Next  Previous  Edit  Quit ", "cy"},
      {"X", "Record # 3", " Next  Previous  Edit  Quit ", "cy"},  // not an item
  };
  // The keys pile up, and each step starts afresh and replays them from the beginning. The fourth
  // step, for example, types R2, 4, N, N, P and so goes from record 2 to 3, 4 and back to 3.
  std::string keys = "R2\r4\r";
  for (const Step& step : steps) {
    keys += step.key;
    StartScreenTest().Type(keys);
    MakeFiveNames();
    EXPECT_FALSE(RunUntilScriptEnds(ViewRecords)) << keys;
    EXPECT_EQ(MessageText(), step.message) << keys;
    EXPECT_TRUE(RowHas(1, step.bar)) << keys;
    EXPECT_EQ(ShownValue(1), step.name) << keys;
  }
}

TEST(ViewRecords, EachWayOutEndsTheView) {
  // Q is tried at the first and at the last record of a range: two N lead from 2 to 4, four N from
  // 1 to 5. The single record is left with Okay.
  const std::string cases[] = {"O3\rO", "R2\r4\rQ", "R2\r4\rNNQ", "A" "NNNN" "Q"};
  for (const std::string& keys : cases) {
    StartScreenTest().Type(keys);
    MakeFiveNames();
    EXPECT_TRUE(RunUntilScriptEnds(ViewRecords)) << keys;
    EXPECT_EQ(Trimmed(pc::RowText(6)), "") << keys;
    EXPECT_EQ(dataChanged, 0);
  }
}

// The Q ends the field walk and not the view, so View is still waiting for a key. Record 3 is the
// end of the range 2 to 3, hence the bar that begins with Quit.
TEST(ViewRecords, EditShowsTheRecordAgainWithTheChange) {
  auto& m = StartScreenTest();
  MakeFiveNames();
  m.Type("R2\r3\rN" "ECzed\rQ");  // on record 3: Edit, change its name, leave the walk
  EXPECT_FALSE(RunUntilScriptEnds(ViewRecords));
  EXPECT_EQ(RecordCell(3, 1), "zed");
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(MessageText(), "Record # 3");
  EXPECT_EQ(ShownValue(1), "zed");
  EXPECT_EQ(ShownValue(2), "50");
  EXPECT_TRUE(RowHas(1, " Quit  Previous  Edit "));
}

// The number in the message is the position in the order, not the row of the table. N leads to
// position 2, which holds row 4, so dee is shown as record 2.
TEST(ViewRecords, FollowsTheRecordOrder) {
  auto& m = StartScreenTest();
  MakeFiveNames();
  const int sorted[] = {5, 4, 3, 2, 1};
  for (int i = 1; i <= 5; ++i) recordOrder[i] = sorted[i - 1];
  m.Type("AN");
  EXPECT_FALSE(RunUntilScriptEnds(ViewRecords));
  EXPECT_EQ(MessageText(), "Record # 2");
  EXPECT_EQ(ShownValue(1), "dee");
}

}  // namespace
