/*
 * Tests how the console starts and how it is put back at the end. A case prepares the machine, the
 * VEL variable and a VEL.CFG in a scratch directory, then calls InitConsole and inspects the
 * global colours, the palette and the screen. The preparation has to come first, because
 * InitConsole reads it all in one go. VEL belongs to the whole process, so tests that depend on it
 * set or unset it themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "console_test_support.h"

namespace {

// A headless machine that notes the row under the cursor whenever a key is
// looked for, so a message that waits for Enter can be read after the screen
// was cleared.
class NotingMachine : public pc::HeadlessMachine {
 public:
  std::optional<pc::KeyStroke> PollKey() override {
    // Noted before the key is handed over, while the message is still on the screen.
    rowsSeen.push_back(TrimmedText(CursorRow()));
    return HeadlessMachine::PollKey();
  }
  std::vector<std::string> rowsSeen;
};

NotingMachine& StartNotingTest() {
  auto owned = std::make_unique<NotingMachine>();
  // The reference is taken before the move, which leaves owned empty; the machine itself stays
  // where it is.
  NotingMachine& m = *owned;
  pc::SetMachine(std::move(owned));
  pc::ResetVideo();
  ResetConsoleState();
  return m;
}

// The palette expected once a file was read that brings no complete palette of its own: only entry
// 6 differs from the standard one.
std::vector<uint8_t> StandardPaletteWithYellow() {
  std::vector<uint8_t> palette(pc::kStandardPalette, pc::kStandardPalette + 16);
  palette[6] = 62;
  return palette;
}

std::vector<uint8_t> Palette() { return {pc::video.palette, pc::video.palette + 16}; }

// The second digit of an entry counts eights and the first counts ones: "01" gives 8, "70" gives 7
// and "71" gives 1 * 8 + 7 = 15.
const char kSixteen[] = "00,01,02,03,04,05,06,07,70,71,72,73,74,75,76,77";

}  // namespace

TEST(InitConsole, ReadsTheColoursAndThePaletteFromVelCfg) {
  struct Case {
    std::string file;
    int text, back;
    std::vector<uint8_t> palette;  // empty: the standard one with attribute 6 = 62
    const char* message;
  };
  // The colours stand or fall as a pair: "3,-1" does not keep the 3. A bad palette costs only the
  // palette: a message is shown and the colours before it still apply.
  const Case cases[] = {
      {"14,1\r\n", 14, 1, {}, ""},
      {"14\r\n1\n", 14, 1, {}, ""},
      {"15,1," + std::string(kSixteen) + "\r\n", 15, 1,
       {0, 8, 16, 24, 32, 40, 48, 56, 7, 15, 23, 31, 39, 47, 55, 63}, ""},
      {"14\r\n", 7, 0, {}, ""},        // no background: the defaults stay
      {"16,1\r\n", 7, 0, {}, ""},      // no such colour
      {"3,-1\r\n", 7, 0, {}, ""},
      {"blue,red\r\n", 7, 0, {}, ""},
      {"14,1,00,01,78\r\n", 14, 1, {}, "ERROR:COLOR # TOO HIGH"},
      {"14,1,00,18\r\n", 14, 1, {}, "ERROR:COLOR # TOO HIGH"},  // 8 is no colour digit
      {"14,1,00,01,02\r\n", 14, 1, {}, "ERROR:NOT ENOUGH COLORS"},
      // Blank lines hold no number: a last blank line is no palette, and one
      // between entries shifts none of them.
      {"14,1\r\n\r\n", 14, 1, {}, ""},
      {"\r\n15\r\n\r\n1\r\n\r\n" + std::string(kSixteen) + "\r\n\r\n", 15, 1,
       {0, 8, 16, 24, 32, 40, 48, 56, 7, 15, 23, 31, 39, 47, 55, 63}, ""},
  };
  for (const Case& c : cases) {
    // A new machine for each case, so no noted rows or typed keys carry over.
    NotingMachine& m = StartNotingTest();
    EnterScratchDirectory();
    ::unsetenv("VEL");
    WriteFileBytes("VEL.CFG", c.file);
    // The x is not Enter and must not end the wait; the pendingInput check below shows that both
    // keys were used up.
    if (*c.message) m.Type("x\r");
    EXPECT_TRUE(InitConsole());
    EXPECT_EQ(textColour, c.text) << c.file;
    EXPECT_EQ(backColour, c.back) << c.file;
    EXPECT_EQ(savedTextColour, c.text);
    EXPECT_EQ(clearAttribute, c.back * 16 + c.text);
    EXPECT_EQ(Palette(), c.palette.empty() ? StandardPaletteWithYellow() : c.palette) << c.file;
    EXPECT_FALSE(m.pendingInput()) << c.file;
    if (*c.message) {
      // back() on an empty vector is undefined, so the test stops here if no key was ever looked
      // for.
      ASSERT_FALSE(m.rowsSeen.empty());
      EXPECT_EQ(m.rowsSeen.back(), c.message);
    }
    EXPECT_EQ(TrimmedText(1), "") << "the screen is cleared afterwards";
    EXPECT_EQ(pc::AttributeAt(24, 80), CellAttribute(c.text, c.back));
  }
}

TEST(InitConsole, FindsTheFileThroughVel) {
  StartConsoleTest();
  std::string dir = EnterScratchDirectory();
  std::filesystem::create_directory("cfg");
  WriteFileBytes("cfg/VEL.CFG", "2,4\r\n");
  WriteFileBytes("VEL.CFG", "5,6\r\n");
  struct Case { const char* vel; const char* path; int text; };
  // The two files hold different colours, so the text colour tells which one was read. A slash at
  // the end of VEL is not doubled, and an empty VEL works like an unset one.
  const Case cases[] = {
      {"cfg", "cfg/VEL.CFG", 2}, {"cfg/", "cfg/VEL.CFG", 2}, {"", "VEL.CFG", 5}, {nullptr, "VEL.CFG", 5},
  };
  for (const Case& c : cases) {
    StartConsoleTest();
    if (c.vel)
      ::setenv("VEL", c.vel, 1);
    else
      ::unsetenv("VEL");
    EXPECT_EQ(ColourFilePath(), c.path);
    InitConsole();
    EXPECT_EQ(textColour, c.text) << (c.vel ? c.vel : "unset");
  }
  ::setenv("VEL", (dir + "/none").c_str(), 1);
  StartConsoleTest();
  InitConsole();
  EXPECT_EQ(textColour, 7) << "no file: the defaults, and nothing said";
  // Entry 6 changes only when a file is read, so here it keeps its standard value.
  EXPECT_EQ(pc::video.palette[6], pc::kStandardPalette[6]);
  ::unsetenv("VEL");
}

TEST(InitConsole, AMonochromeScreenDoesNotReadTheFile) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  ::unsetenv("VEL");
  WriteFileBytes("VEL.CFG", "14,1\r\n");
  // Set before InitConsole, with a valid file in place: colours still at 7 and 0 then show that
  // the file was passed over.
  m.monochrome = true;
  EXPECT_FALSE(InitConsole());
  EXPECT_EQ(textColour, 7);
  EXPECT_EQ(backColour, 0);
  EXPECT_EQ(pc::video.palette[6], pc::kStandardPalette[6]);
}

TEST(InitConsole, DetectsAndResetsTheMouse) {
  // Each round starts afresh, so the state found in one cannot pass for the result of the other.
  for (bool present : {false, true}) {
    pc::HeadlessMachine& m = StartConsoleTest();
    EnterScratchDirectory();
    m.hasMouse = present;
    InitConsole();
    EXPECT_EQ(mouseState, present ? -1 : -31999);
  }
}

TEST(RestoreConsole, PutsBackTheStartingColoursAndBlanksBelowTheCursor) {
  StartConsoleTest();
  EnterScratchDirectory();
  ::unsetenv("VEL");
  WriteFileBytes("VEL.CFG", "14,1\r\n");
  InitConsole();
  Locate(10, 1);
  PrintText(std::string(80, 'x'));
  Locate(12, 1);
  PrintText("below");
  // Neither the file's colours nor the defaults, so the 14 and 1 below can only come from
  // RestoreConsole.
  textColour = 4;
  backColour = 2;
  ApplyColours();
  Locate(10, 41);
  RestoreConsole();
  EXPECT_EQ(textColour, 14);
  EXPECT_EQ(backColour, 1);
  EXPECT_EQ(TrimmedText(10), std::string(40, 'x'));
  EXPECT_EQ(TrimmedText(12), "");
  // 0x1E is 14 on 1, so the colours are put back before the blanking; the other order would leave
  // 4 on 2, 0x24.
  EXPECT_EQ(pc::AttributeAt(12, 1), 0x1E);
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorColumn(), 1);
}
