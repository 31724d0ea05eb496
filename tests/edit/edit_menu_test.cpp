// Screen test of the Edit menu's dispatch.
#include <gtest/gtest.h>

#include "console/console.h"
#include "edit/edit_menu.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

TEST(EditMenu, DispatchesToTheThreeCommandGroups) {
  struct Case {
    std::string key, title;
  } cases[] = {{"R", " Edit Record "}, {"F", " Field Edit "}, {"T", " Title Edit "}};
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeNumberedFile(2);
    m.Type(c.key);
    EXPECT_FALSE(RunUntilScriptEnds(EditMenu)) << c.key;
    EXPECT_TRUE(RowHas(3, c.title)) << c.key;
  }
  auto& m = StartScreenTest();
  MakeNumberedFile(2);
  m.Type("TQ");  // Title Edit's Quit leaves the Edit menu too
  EXPECT_TRUE(RunUntilScriptEnds(EditMenu));
  EXPECT_EQ(Trimmed(pc::RowText(6)), "");  // the field list is gone with it
}

}  // namespace
