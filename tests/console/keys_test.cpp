/*
 * Checks how key strokes and mouse events become the short strings the program works with.
 * KeyCodeOf maps one stroke to a string, empty where the stroke gives nothing. ReadKey, NextKey
 * and WaitKey take keys queued on the headless machine, and WaitKey also returns mouse buttons as
 * keys. Position calls to the mouse work once MouseCall(0, ...) has taken mouseState from 0 to -1.
 */
#include <gtest/gtest.h>

#include "console_test_support.h"

TEST(KeyTable, ExtendedKeysGiveTheProgramsCodes) {
  struct Case { uint8_t scan; int code; };
  const Case cases[] = {
      {72, 11}, {80, 10}, {75, 14}, {77, 15}, {73, 25}, {81, 6}, {71, 2}, {79, 5},
      {82, 1}, {83, 4}, {59, 28}, {60, 29}, {61, 30}, {62, 31}, {63, 3}, {114, 26},
      {152, 17}, {160, 18}, {155, 19}, {157, 20}, {141, 21}, {145, 22}, {115, 23}, {116, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeOf({0, c.scan}), std::string(1, static_cast<char>(c.code))) << "scan " << int(c.scan);
    // 0xE0 in place of 0 marks the same extended keys as long as a scan code comes with it; with
    // scan code 0 it is an ordinary character.
    EXPECT_EQ(KeyCodeOf({0xE0, c.scan}), std::string(1, static_cast<char>(c.code)));
  }
  for (uint8_t scan : {0, 64, 68, 133, 15, 1}) EXPECT_EQ(KeyCodeOf({0, scan}), "") << int(scan);
}

TEST(KeyTable, OnlyFourControlCodesPass) {
  for (int c = 1; c < 32; ++c) {
    bool passes = c == 3 || c == 8 || c == 13 || c == 27;
    EXPECT_EQ(KeyCodeOf({static_cast<uint8_t>(c), 0}), passes ? std::string(1, char(c)) : "") << c;
  }
  EXPECT_EQ(KeyCodeOf({'a', 30}), "a");
  EXPECT_EQ(KeyCodeOf({' ', 57}), " ");
  EXPECT_EQ(KeyCodeOf({0xE0, 0}), "\xE0");  // a typed alpha, not an extended key
  EXPECT_EQ(KeyCodeOf({0xFF, 0}), "\xFF");
}

TEST(Keys, ReadKeyDoesNotWaitAndNextKeySkipsKeysThatGiveNothing) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EXPECT_EQ(ReadKey(), "");
  m.Press({9, 15});  // Tab gives nothing
  m.Press(pc::bios::kF1);
  m.Type("x");
  // ReadKey reports nothing for the Tab although F1 waits behind it, whereas NextKey goes on until
  // a stroke gives a code.
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(NextKey(), std::string(1, key::kF1));
  EXPECT_EQ(NextKey(), "x");
  EXPECT_FALSE(RunUntilScriptEnds([] { NextKey(); }));
}

TEST(Keys, WaitKeyUpperCasesAndTakesTheMouseButtons) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.hasMouse = true;
  mouseState = 0;
  int m2 = 0, m3 = 0, m4 = 0;
  EXPECT_EQ(MouseCall(0, m2, m3, m4), -1);
  EXPECT_EQ(mouseState, -1);

  m.Type("y");
  EXPECT_EQ(WaitKey(), "Y");

  Click(m, true, 10, 3);
  EXPECT_EQ(WaitKey(), "\r");
  // The right button goes down, k is typed, and the button comes up. WaitKey returns the button
  // first, and k stays queued for ReadKey, which does not upper-case it.
  m.MoveMouse({false, true, 10, 3});
  m.Type("k");  // typed while the button is held: kept for later
  m.MoveMouse({false, false, 10, 3});
  EXPECT_EQ(WaitKey(), std::string(1, key::kRightButton));
  EXPECT_EQ(ReadKey(), "k");
}

TEST(Mouse, CallsReachTheDriverOnlyWhenItIsReady) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.hasMouse = true;
  m.mouse = {false, false, 33, 7};
  int m2 = 0, m3 = 0, m4 = 0;
  // Before detection (no driver): nothing is called, not even the reset.
  EXPECT_EQ(MouseCall(3, m2, m3, m4), 0);
  EXPECT_EQ(MouseCall(0, m2, m3, m4), 0);
  EXPECT_EQ(mouseState, -31999);

  mouseState = 0;
  EXPECT_EQ(MouseCall(3, m2, m3, m4), 0) << "found but not reset";
  EXPECT_EQ(MouseCall(0, m2, m3, m4), -1);
  EXPECT_EQ(MouseCall(3, m2, m3, m4), 33) << "the pointer's column";
  // The position comes back in units of 8 per cell: column 33 becomes 264 and row 7 becomes 56,
  // while the return value is the plain column.
  EXPECT_EQ(m3, 33 * 8);
  EXPECT_EQ(m4, 7 * 8);
  EXPECT_EQ(m.beeps, 0);
  EXPECT_EQ(MouseCall(9, m2, m3, m4), 0);
  EXPECT_EQ(m.beeps, 2);

  m.mouse = {true, false, 1, 1};
  // No release is queued behind the pressed button, so the call never returns and the script runs
  // out.
  EXPECT_FALSE(RunUntilScriptEnds([&] { MouseCall(3, m2, m3, m4); }))
      << "a held button is waited for";
}

TEST(Mouse, ADriverThatIsNotThereStaysAbsent) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.hasMouse = false;
  mouseState = 0;
  int m2 = 0, m3 = 0, m4 = 0;
  EXPECT_EQ(MouseCall(0, m2, m3, m4), 0);
  EXPECT_EQ(mouseState, 0);
  // Without a mouse the reset leaves mouseState at 0, and WaitKey must still serve the keyboard.
  m.Type("n");
  EXPECT_EQ(WaitKey(), "N");
}

TEST(UpperCaseCell, FoldsSmallLettersWithAccentsToo) {
  struct Case { std::string text, upper; };
  const Case cases[] = {
      {"azAZ09 ,.", "AZAZ09 ,."},
      {"\x87\x81\x82\x83\x84\x85\x86", "\x80\x9A\x90\xB6\x8E\xB7\x8F"},  // çüéâäàå
      {"\x88\x89\x8A\x8B\x8C\x8D\x91", "\xD2\xD3\xD4\xD8\xD7\xDE\x92"},  // êëèïîìæ
      {"\x93\x94\x95\x96\x97\x9B", "\xE2\x99\xE3\xEA\xEB\x9D"},          // ôöòûùø
      {"\xA0\xA1\xA2\xA3\xA4\xC6\xE4\xEC", "\xB5\xD6\xE0\xE9\xA5\xC7\xE5\xED"},
      // Capitals, letters without a capital (ÿ ß µ) and signs stay as they are.
      {"\x80\x9A\x90\xA5\x98\xE1\xE6\xB3\xC4", "\x80\x9A\x90\xA5\x98\xE1\xE6\xB3\xC4"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCaseCell(c.text), c.upper) << c.text;
  // Keys, file names and menu letters keep the plain a..z upper-casing.
  EXPECT_EQ(UpperCaseLetter('\x82'), '\x82');
}
