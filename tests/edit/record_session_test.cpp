// A whole session on the headless console: create a file, enter records,
// change, delete and replicate them from the Edit menu, save, and load it again.
#include <gtest/gtest.h>

#include "core/file_menu.h"
#include "core/state.h"
#include "edit/edit_menu.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

using Cells = std::vector<std::string>;

TEST(RecordSession, WhatIsSavedLoadsBackInTheOrderSeen) {
  auto& m = StartScreenTest();
  EnterScratchDirectory();
  m.Type("shop\r" "QTY#\r\r" "PRICE$\r\r" "TOTAL$\rF1*F2\r" "ITEM\r" "\r");
  m.Type("2\r3\rpen\r" "1\r5\rink\r" "4\r2\rcap\r" "3\r3\rbox\r" "5\r1\rtag\r" "\r");
  EXPECT_TRUE(RunUntilScriptEnds(CreateCommand));  // record entry follows Create
  ASSERT_EQ(recordCount, 5);

  m.Type("R" "C4\rNC10\rQ"  // box costs 10 now
         "DR2\r3\rO"        // ink and cap go
         "R1\r1\rO" "Q");   // a copy of pen
  EXPECT_TRUE(RunUntilScriptEnds(EditMenu));
  m.Type("\r");
  EXPECT_TRUE(RunUntilScriptEnds(SaveCommand));
  EXPECT_EQ(dataChanged, 0);

  StartScreenTest().Type("shop\r");
  EXPECT_TRUE(RunUntilScriptEnds(LoadCommand));
  EXPECT_EQ(currentFileName, "SHOP.DAR");
  EXPECT_EQ(FieldInOrder(4), (Cells{"pen", "box", "tag", "pen"}));
  EXPECT_EQ(FieldInOrder(2), (Cells{"3", "10", "1", "3"}));
  EXPECT_EQ(FieldInOrder(3), (Cells{"6", "30", "5", "6"}));
}

}  // namespace
