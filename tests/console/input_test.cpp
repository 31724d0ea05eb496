/*
 * Checks the character filters by themselves, then the input routines on a headless machine: keys
 * are queued, the cursor is placed, one routine is called, and its result is compared along with
 * the text and cursor it leaves. InputField and InputNumber take typed text under a filter, while
 * AskYesNo and PickNumber offer an answer that arrows change and Enter takes. Keys have to be
 * queued before the call, since a routine that finds none goes on waiting; RunUntilScriptEnds then
 * gives false.
 */
#include <gtest/gtest.h>

#include "console/input.h"
#include "console_test_support.h"

namespace {

// What InputField returns for the keys typed (and Enter), from row 5, column 10.
std::string Typed(const std::string& filter, int maxLength, const std::string& keys) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type(keys + "\r");
  Locate(5, 10);
  return InputField(filter, maxLength);
}

}  // namespace

TEST(Filters, EachKeywordLetsThroughItsCharacters) {
  // Sample keys per class: letter, digit, blank, comma, sign, point, other sign, high byte.
  const std::string keys = "a1 ,+.#\x82";
  struct Case { const char* filter; const char* passes; };
  // A filter that is no keyword is itself the list of characters let through: "0123456789:."
  // passes 1 and the point from the sample keys, and an empty filter passes nothing. The third
  // argument of FilterAllows is the text typed so far, empty here, so a sign or point is tried as
  // the first character.
  const Case cases[] = {
      {"UPPERCASE", "a1 ,+.#\x82"}, {"LOWERCASE", "a1 ,+.#\x82"}, {"NOFEED", "a1 ,+.#\x82"},
      {"LETTERS", "a +#\x82"},       {"NUMERIC", "1+."},             {"DOLLARS", "a1 +.#\x82"},
      {"WHOLE", "1"},                {"INTEGER", "1+"},              {"NOPUNC", "a1"},
      {"NOCOMMA", "a1 +.#\x82"},     {"NOSPACE", "a1+.#\x82"},       {"0123456789:.", "1."},
      {"", ""},
  };
  for (const Case& c : cases)
    for (char key : keys)
      EXPECT_EQ(FilterAllows(c.filter, key, ""), std::string(c.passes).find(key) != std::string::npos)
          << "filter " << c.filter << " key " << int(static_cast<unsigned char>(key));
  for (const char* filter : {"UPPERCASE", "LOWERCASE", "NOCOMMA", "\"abc", "LETTERS"}) {
    EXPECT_FALSE(FilterAllows(filter, '"', "")) << filter;
    EXPECT_FALSE(FilterAllows(filter, '\t', "")) << filter;
    EXPECT_FALSE(FilterAllows(filter, 27, "")) << filter;
  }
}

TEST(Filters, SignsFirstAndOnePointForNumericAndDollars) {
  // These two filters look at the text already typed: a sign passes while it is empty, a point
  // while it holds none. INTEGER does not look, so it takes a sign behind 12.
  for (const char* filter : {"NUMERIC", "DOLLARS"}) {
    EXPECT_TRUE(FilterAllows(filter, '-', ""));
    EXPECT_FALSE(FilterAllows(filter, '-', "1"));
    EXPECT_TRUE(FilterAllows(filter, '.', "-1"));
    EXPECT_FALSE(FilterAllows(filter, '.', "1.5"));
  }
  EXPECT_TRUE(FilterAllows("INTEGER", '-', "12"));
  EXPECT_TRUE(FilterUpperCases("NOPUNC"));
  EXPECT_FALSE(FilterUpperCases("LOWERCASE"));
}

TEST(InputField, TypingUnderTheFilters) {
  struct Case { const char* filter; int maxLength; const char* keys; const char* result; };
  // Refused keys are dropped and typing goes on. In "a1 2.-34" the letter, blank, point and sign
  // fall out, and the 4 exceeds the length of 3, leaving 123. In "1.5\b\b.7" two backspaces leave
  // 1, so a point is allowed again.
  const Case cases[] = {
      {"WHOLE", 3, "a1 2.-34", "123"},
      {"NUMERIC", 8, "-1.5", "-1.5"},
      {"NUMERIC", 8, "1-5", "15"},
      {"NUMERIC", 8, "1.5.2", "1.52"},
      {"NUMERIC", 8, "1.5\b\b.7", "1.7"},
      {"NOPUNC", 8, "cust.dar", "CUSTDAR"},
      {"UPPERCASE", 20, "Smith, John", "SMITH, JOHN"},
      {"LOWERCASE", 20, "Say \"hi\"", "Say hi"},
      {"0123456789:.", 11, "12:30 .5x", "12:30.5"},
      {"LETTERS", 10, "\b\bab", "ab"},
      {"NOCOMMA", 10, "a,b", "AB"},
      {"UPPERCASE", 10, "", ""},
      {"UPPERCASE", 0, "abc", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Typed(c.filter, c.maxLength, c.keys), c.result) << c.filter << " [" << c.keys << "]";
}

TEST(InputField, EchoesAtTheCursorAndErasesWithBackspace) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type("abc\b");
  m.Press(pc::bios::kEscape);
  m.Press(pc::bios::kUp);
  m.Press(pc::bios::kF1);
  m.Type("d\r");
  Locate(5, 10);
  // Hidden beforehand, so that the visible cursor checked at the end must come from InputField.
  ShowCursor(false);
  EXPECT_EQ(InputField("LOWERCASE", 10), "abd");
  EXPECT_EQ(TrimmedText(5), std::string(9, ' ') + "abd");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_TRUE(pc::video.cursorVisible);
}

TEST(InputField, NoFeedKeepsTheCursorOnTheRow) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type("Ab\r");
  Locate(7, 3);
  EXPECT_EQ(InputField("NOFEED", 5), "Ab");
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 5);
}

TEST(InputField, TextBehindColumn80IsKeptButNotShown) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type("abcdef\b\bXY\r");
  Locate(9, 77);
  // Columns 77 to 80 show abcd; e and f are stored unseen. The two backspaces remove them again,
  // and X and Y take their place in the result without reaching row 10.
  EXPECT_EQ(InputField("LOWERCASE", 10), "abcdXY");
  EXPECT_EQ(pc::TextAt(9, 77, 4), "abcd");
  EXPECT_EQ(TrimmedText(10), "");
}

TEST(InputField, WaitsOnlyForEnter) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type("abc");
  m.Press(pc::bios::kEscape);
  EXPECT_FALSE(RunUntilScriptEnds([] { InputField("UPPERCASE", 5); }));
}

TEST(InputNumber, WritesThePromptWithTheBoundsAndAsksAgainOutOfRange) {
  pc::HeadlessMachine& m = StartConsoleTest();
  // 19 is above 18 and the empty entry is refused in mode 0, so each leads to another try until 7
  // is accepted.
  m.Type("19\r\r7\r");
  Locate(2, 4);
  EXPECT_EQ(InputNumber("Field #", 1, 18, 2, "WHOLE", 0), 7);
  EXPECT_EQ(TrimmedText(2), "   Field # [ 1 .. 18 ] .. 7");
}

TEST(InputNumber, EmptyEntryIsNoNumberOnlyInModeMinusOne) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type("\r");
  EXPECT_EQ(InputNumber("", 1, 18, 2, "WHOLE", -1), kNoNumber);
  m.Type("\r");
  EXPECT_FALSE(RunUntilScriptEnds([] { InputNumber("", 1, 18, 2, "WHOLE", 0); }));
}

TEST(InputNumber, ARefusedValueIsNotReturnedByALaterEmptyEntry) {
  pc::HeadlessMachine& m = StartConsoleTest();
  // After 19 is refused, the empty entry must give kNoNumber and not the 19 left from the first
  // try.
  m.Type("19\r\r");
  EXPECT_EQ(InputNumber("", 1, 18, 2, "WHOLE", -1), kNoNumber);
  m.Type("abc\r\r");
  EXPECT_EQ(InputNumber("", 1, 18, 3, "LOWERCASE", -1), kNoNumber);
}

TEST(InputNumber, ModeNineNineNineOffersToAcceptAValueAboveTheTop) {
  pc::HeadlessMachine& m = StartConsoleTest();
  // 19 is above the top, so a beep and a question on the next row follow, and y accepts it. With
  // n, as for 25 below, the field is asked again. m.beeps adds up over the whole test, so it is
  // still 2 after the 0, which raises no question.
  m.Type("19\ry");
  Locate(10, 1);
  EXPECT_EQ(InputNumber("Copies", 1, 18, 2, "WHOLE", 999), 19);
  EXPECT_EQ(m.beeps, 1);
  EXPECT_EQ(TrimmedText(11), "") << "the question is blanked afterwards";

  m.Type("25\rn5\r");
  Locate(10, 1);
  EXPECT_EQ(InputNumber("Copies", 1, 18, 2, "WHOLE", 999), 5);
  EXPECT_EQ(TrimmedText(10), "Copies [ 1 .. 18 ] .. 5");

  m.Type("0\r3\r");  // below the bottom: asked again without the question
  EXPECT_EQ(InputNumber("", 1, 18, 2, "WHOLE", 999), 3);
  EXPECT_EQ(m.beeps, 2);
}

TEST(InputNumber, TheFieldIsBlankedBeforeEachEntry) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.Type("99\r4\r");
  Locate(3, 1);
  PrintText("xxxxxx");
  Locate(3, 1);
  EXPECT_EQ(InputNumber("", 1, 9, 3, "WHOLE", 0), 4);
  // The field is three columns wide, so three of the six x go. The second 9 of the refused 99 is
  // blanked too, or 4 would read as 49.
  EXPECT_EQ(TrimmedText(3), "4  xxx");
}

TEST(AskYesNo, OffersNAndTurnsItOverWithArrowsAndTheRightButton) {
  struct Case { std::vector<pc::KeyStroke> keys; const char* answer; int beeps; };
  const Case cases[] = {
      {{pc::bios::kEnter}, "N", 0},
      {{pc::bios::kUp, pc::bios::kEnter}, "Y", 0},
      {{pc::bios::kLeft, pc::bios::kRight, pc::bios::kEnter}, "N", 0},
      {{{'y', 0}}, "Y", 0},
      {{{'x', 0}, {'q', 0}, {'n', 0}}, "N", 2},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine& m = StartConsoleTest();
    for (auto k : c.keys) m.Press(k);
    Locate(12, 1);
    // A full row of # shows that the routine clears the row behind its answer and not just the
    // cells it writes.
    PrintText(std::string(80, '#'));
    Locate(12, 1);
    EXPECT_EQ(AskYesNo("Save?"), c.answer);
    EXPECT_EQ(TrimmedText(12), std::string("Save? [Y/N] .. ") + c.answer);
    EXPECT_EQ(m.beeps, c.beeps);
    EXPECT_EQ(CursorRow(), 13);
  }
}

TEST(AskYesNo, TheQuitVariantTakesQ) {
  pc::HeadlessMachine& m = StartConsoleTest();
  m.hasMouse = true;
  mouseState = -1;
  Click(m, false);
  m.Type("q");
  Locate(4, 1);
  EXPECT_EQ(AskYesNoQuit("Go on"), "Q");
  EXPECT_EQ(TrimmedText(4), "Go on [Y/N/Quit] .. Q");
  // N is offered at first, so one right click turns it to Y, which the left click then takes as
  // Enter would.
  Click(m, false);  // right button: Y offered
  Click(m, true);   // left button: taken
  EXPECT_EQ(AskYesNoQuit(""), "Y");
}

TEST(PickNumber, OffersTheLowestAndCyclesThroughTheRange) {
  struct Case { int lowest, highest, kind; std::vector<pc::KeyStroke> keys; int value; const char* shown; };
  // Kind 2 shows letters for numbers, with A for 0: c gives 2, and a lowest of -3 is raised to 0.
  // Up from 1 wraps to 4. A key outside the range, such as 9, is passed over, and a fitting one is
  // taken without Enter.
  const Case cases[] = {
      {1, 4, 1, {pc::bios::kEnter}, 1, "Pick [1 .. 4] .. 1"},
      {1, 4, 1, {pc::bios::kUp, pc::bios::kEnter}, 4, "Pick [1 .. 4] .. 4"},
      {1, 4, 1, {pc::bios::kDown, pc::bios::kRight, pc::bios::kEnter}, 3, "Pick [1 .. 4] .. 3"},
      {1, 4, 1, {{'9', 0}, {'3', 0}}, 3, "Pick [1 .. 4] .. 3"},
      {0, 2, 2, {{'c', 0}}, 2, "Pick [A .. C] .. C"},
      {-3, 2, 2, {pc::bios::kEnter}, 0, "Pick [A .. C] .. A"},
      {0, 2, 2, {pc::bios::kLeft, pc::bios::kEnter}, 2, "Pick [A .. C] .. C"},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine& m = StartConsoleTest();
    for (auto k : c.keys) m.Press(k);
    Locate(6, 1);
    EXPECT_EQ(PickNumber("Pick", c.lowest, c.highest, c.kind), c.value) << c.shown;
    EXPECT_EQ(TrimmedText(6), c.shown);
  }
}
