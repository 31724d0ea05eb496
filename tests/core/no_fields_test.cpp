// Screen tests of an open file with no fields (a field count of 0 is allowed
// by the file format, and a Merge of such a file leaves one): every command
// that needs a field says so on the error line and goes back to its menu; no
// prompt asks for a number from an empty range.
#include <gtest/gtest.h>

#include "core/main_loop.h"
#include "core/state.h"
#include "record_fixture.h"
#include "screen_test_support.h"

namespace {

const std::string kNoFields = "... ERROR: No fields exist!";
const std::string kMainBar = " File  Edit  View  Search  Re-Sort  Print  About  Quit ";
const std::string kTitleBar = " Change  Delete  Add  Formula_change  Quit ";
const std::string kPrintBar = " Edit-Parameters  Change-Order  Print  Labels  Budget  Quit ";
const std::string kLabelsBar = " Format-Label  Alignment-Pattern  Margin-Offset  Print-Labels  Quit ";

// Two records of no cells, as a file announcing 2 records and 0 fields loads.
void MakeFileWithoutFields() {
  MakeFile({}, {{}, {}});
}

std::string ErrorText() { return Trimmed(pc::TextAt(2, 10, 70)); }

TEST(NoFields, EveryCommandThatNeedsAFieldSaysSoAndGoesBackToItsMenu) {
  struct Case {
    const char* keys;  // from the main menu
    const std::string& menuAfter;
  } cases[] = {
      {"EF", kMainBar},     // Field Edit
      {"ETC", kTitleBar},   // Title Edit: Change (the field cursor)
      {"ETF", kTitleBar},   // Title Edit: Formula_change
      {"S", kMainBar},      // Search, either way
      {"R", kMainBar},      // Re-Sort
      {"PC", kPrintBar},    // Change-Order
      {"PP", kPrintBar},    // Print
      {"PLP", kLabelsBar},  // Print-Labels (the layout's field numbers)
  };
  for (const Case& c : cases) {
    auto& m = StartScreenTest();
    MakeFileWithoutFields();
    m.Type(c.keys);
    EXPECT_FALSE(RunUntilScriptEnds(MainLoop)) << c.keys;
    EXPECT_EQ(ErrorText(), kNoFields) << c.keys;

    StartScreenTest().Type(std::string(c.keys) + "\r");  // Resume
    MakeFileWithoutFields();
    EXPECT_FALSE(RunUntilScriptEnds(MainLoop)) << c.keys;
    EXPECT_NE(pc::RowText(1).find(c.menuAfter), std::string::npos) << c.keys << ": " << pc::RowText(1);
    EXPECT_EQ(pc::RowText(2).find("[ 1 .. 0 ]"), std::string::npos) << c.keys;
    EXPECT_EQ(recordCount, 2) << c.keys;
    EXPECT_EQ(dataChanged, 0) << c.keys;
  }
}

// Add Title on a file without fields makes field 1; If_use then has no other
// field to take its values from, which it says, and the fill menu comes back.
TEST(NoFields, AddTitleThenIfUseSaysThereIsNoOtherField) {
  auto& m = StartScreenTest();
  MakeFileWithoutFields();
  m.Type("ETAPLACE\r1\rI");
  EXPECT_FALSE(RunUntilScriptEnds(MainLoop));
  EXPECT_EQ(fieldCount, 1);
  EXPECT_EQ(ErrorText(), "... ERROR: No other field to take the values from!");

  StartScreenTest().Type("ETAPLACE\r1\rI\rC");
  MakeFileWithoutFields();
  EXPECT_FALSE(RunUntilScriptEnds(MainLoop));
  EXPECT_NE(pc::RowText(2).find("Fill field 'PLACE'"), std::string::npos) << pc::RowText(2);
}

}  // namespace
