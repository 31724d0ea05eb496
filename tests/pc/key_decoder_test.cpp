/*
 * Feeds byte sequences as different terminals send them to KeyDecoder and checks the PC keystrokes
 * and mouse states that come out. Bytes go in through Add, Timeout reports how long the input has
 * been silent, and Next hands out finished events until there are none. The timeout matters
 * because a lone ESC may be the Escape key or the start of a longer sequence. Most tests are
 * tables of input and expected keys that run through Keys and ExpectAll.
 */
#include "console/pc/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc/headless.h"

namespace pc {
namespace {

using namespace std::chrono_literals;

// For failure messages: control and non-ASCII bytes are spelled out, so a raw sequence does not
// act on the terminal that shows the report.
std::string Show(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1B) text += "ESC ";
    else if (c < 0x20 || c >= 0x7F) text += "\\x" + std::to_string(c) + " ";
    else text += static_cast<char>(c);
  }
  return text;
}

// Every key the decoder produces for the bytes, with the escape timeout passed at the end.
std::vector<KeyStroke> Keys(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Add(bytes);
  // Settles what is left at the end of the input: a lone ESC becomes the Escape key, and an
  // unfinished sequence or character is dropped.
  decoder.Timeout(KeyDecoder::kEscapeTimeout);
  std::vector<KeyStroke> keys;
  while (auto event = decoder.Next())
    if (event->kind == InputEvent::Kind::Key) keys.push_back(event->key);
  return keys;
}

// Key lists are compared as text so that a failure shows both sides in full; F2, for instance,
// reads "(0,60)".
std::string Text(const std::vector<KeyStroke>& keys) {
  std::string text;
  for (auto k : keys) text += "(" + std::to_string(k.character) + "," + std::to_string(k.scan) + ")";
  return text;
}

// An empty key list means that the input must be swallowed without a trace. As a C string, bytes
// cannot contain a zero byte.
struct Case {
  const char* bytes;
  std::vector<KeyStroke> keys;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Text(Keys(c.bytes)), Text(c.keys)) << "input: " << Show(c.bytes);
}

// These keys have character 0 and are told apart by their scan code alone.
constexpr KeyStroke kCtrlUp{0, 141}, kCtrlDown{0, 145}, kCtrlLeft{0, 115}, kCtrlRight{0, 116};
constexpr KeyStroke kAltUp{0, 152}, kAltDown{0, 160}, kAltLeft{0, 155}, kAltRight{0, 157};
constexpr KeyStroke kF2{0, 60}, kF3{0, 61}, kF4{0, 62};

TEST(KeyDecoder, Xterm) {
  using namespace bios;
  // The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl and 3 is
  // Alt, while 7 is Alt with Ctrl, which counts as Ctrl.
  ExpectAll({
      {"\x1b[A", {kUp}}, {"\x1b[B", {kDown}}, {"\x1b[C", {kRight}}, {"\x1b[D", {kLeft}},
      {"\x1bOA", {kUp}}, {"\x1bOD", {kLeft}},  // application cursor mode
      {"\x1b[H", {kHome}}, {"\x1b[F", {kEnd}}, {"\x1bOH", {kHome}}, {"\x1bOF", {kEnd}},
      {"\x1b[2~", {kIns}}, {"\x1b[3~", {kDel}}, {"\x1b[5~", {kPgUp}}, {"\x1b[6~", {kPgDn}},
      {"\x1bOP", {kF1}}, {"\x1bOQ", {kF2}}, {"\x1bOR", {kF3}}, {"\x1bOS", {kF4}}, {"\x1b[15~", {kF5}},
      {"\x1b[1;5A", {kCtrlUp}}, {"\x1b[1;5B", {kCtrlDown}}, {"\x1b[1;5D", {kCtrlLeft}}, {"\x1b[1;5C", {kCtrlRight}},
      {"\x1b[1;3A", {kAltUp}}, {"\x1b[1;3B", {kAltDown}}, {"\x1b[1;3D", {kAltLeft}}, {"\x1b[1;3C", {kAltRight}},
      {"\x1b[1;2A", {kUp}},                                   // Shift+Up is Up, as on the PC
      {"\x1b[1;7A", {kCtrlUp}},                               // Ctrl wins over Alt
      {"\x1b[1;5H", {{0, 119}}}, {"\x1b[3;5~", {{0, 147}}},   // Ctrl+Home, Ctrl+Del
      {"\x1b[1;2P", {{0, 84}}}, {"\x1b[24~", {{0, 134}}},      // Shift+F1, F12
      {"\x1b[5A", {kCtrlUp}}, {"\x1b[3D", {kAltLeft}},          // the older form, modifier alone
  });
}

TEST(KeyDecoder, Vt220AndLinuxConsole) {
  using namespace bios;
  // The Linux console sends F1 to F5 with a second bracket and one letter. That letter belongs to
  // the sequence even when it is unknown, so "[[Z" must not leave a typed Z.
  ExpectAll({
      {"\x1b[1~", {kHome}}, {"\x1b[4~", {kEnd}},
      {"\x1b[[A", {kF1}}, {"\x1b[[B", {kF2}}, {"\x1b[[E", {kF5}}, {"\x1b[[Z", {}},
      {"\x1b[17~", {{0, 64}}},  // F6
  });
}

TEST(KeyDecoder, Rxvt) {
  using namespace bios;
  // rxvt puts the modifier into the last byte: ^ for Ctrl, $ for Shift and @ for both. Lower-case
  // arrow letters mean Ctrl after O but Shift after the bracket, and Alt is one more ESC in front.
  ExpectAll({
      {"\x1b[7~", {kHome}}, {"\x1b[8~", {kEnd}}, {"\x1b[11~", {kF1}}, {"\x1b[14~", {kF4}},
      {"\x1bOa", {kCtrlUp}}, {"\x1bOb", {kCtrlDown}}, {"\x1bOc", {kCtrlRight}}, {"\x1bOd", {kCtrlLeft}},
      {"\x1b[a", {kUp}}, {"\x1b[d", {kLeft}},                   // Shift+arrows
      {"\x1b\x1b[A", {kAltUp}}, {"\x1b\x1b[D", {kAltLeft}}, {"\x1b\x1bOB", {kAltDown}},
      {"\x1b[5^", {{0, 132}}}, {"\x1b[3$", {kDel}}, {"\x1b[2@", {{0, 146}}},
      {"\x1bO5A", {kCtrlUp}}, {"\x1bO3D", {kAltLeft}},          // old xterm SS3 modifier
  });
}

TEST(KeyDecoder, SingleBytesAndEscape) {
  using namespace bios;
  // A doubled ESC counts as two Escape keys only because no sequence follows it; before "[A" the
  // first one means Alt.
  ExpectAll({
      {"a", {{'a', 0}}}, {"\r", {kEnter}}, {"\x7f", {kBackspace}}, {"\b", {kBackspace}},
      {"\t", {{9, 15}}}, {"\x03", {{3, 0}}}, {"\x1a", {{26, 0}}},  // Ctrl+C and Ctrl+Z arrive as codes
      {"\x1b", {kEscape}}, {"\x1b\x1b", {kEscape, kEscape}},
      {"\x1bx", {kEscape, {'x', 0}}},                       // Escape, then a quickly typed letter
      {"\x1b[Z", {{0, 15}}},                                 // Shift+Tab
  });
}

TEST(KeyDecoder, Utf8BecomesCp437AndOthersAreDropped) {
  // C3 A9 decodes to U+00E9, which is byte 130 in the code page. A byte that cannot continue a
  // character is not lost with it but read afresh, as the bracket after C3 shows.
  ExpectAll({
      {"\xc3\xa9", {{130, 0}}},                           // é
      {"\xc3\x87", {{128, 0}}}, {"\xe2\x95\x94", {{0xC9, 0}}},  // Ç, ╔
      {"\xe2\x82\xac", {}},                               // € is not in the code page
      {"\xf0\x9f\x98\x80z", {{'z', 0}}},                  // emoji dropped, next key kept
      {"\xc3(", {{'(', 0}}},                               // cut character: the rest is typed
      {"\xc0\x80", {}}, {"\xe0\x80\xaf", {}}, {"\xed\xa0\x80", {}},  // overlong, surrogate
      {"\xa9x", {{'x', 0}}},                               // stray continuation byte
      {"\xc3", {}},                                        // stalled: dropped at the timeout
  });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  using namespace bios;
  // A sequence is consumed up to its final byte, so its digits and semicolons never show up as
  // typed text. An ESC inside one abandons it and starts the next.
  ExpectAll({
      {"\x1b[99~x", {{'x', 0}}}, {"\x1b[200~", {}}, {"\x1b[?1;2cq", {{'q', 0}}},
      {"\x1b[1;5Xy", {{'y', 0}}}, {"\x1bOzw", {{'w', 0}}}, {"\x1b[E", {}},
      {"\x1b[1;2 qA", {{'A', 0}}},                        // intermediate byte
      {"\x1b[12\x1b[A", {kUp}}, {"\x1b[[\x1b[B", {kDown}},  // cut off by the next sequence
      {"\x1b[1;5", {}},                                   // stalled: dropped at the timeout
  });
}

TEST(KeyDecoder, OverlongSequenceIsDroppedUpToItsFinalByte) {
  // The 500 digits are discarded while the decoder keeps looking for the end, so the tilde goes
  // with them and only k is left.
  std::string flood = "\x1b[" + std::string(500, '1') + "~k";
  EXPECT_EQ(Text(Keys(flood)), Text({{'k', 0}}));
  // A carriage return cannot be part of the sequence: it ends the discarding and still counts as
  // Enter.
  std::string cut = "\x1b[" + std::string(100, ';') + "\rk";
  EXPECT_EQ(Text(Keys(cut)), Text({bios::kEnter, {'k', 0}}));
}

// ESCDELAY sets the wait after an ESC, so a sequence split by a slow link
// still arrives as one key.
TEST(KeyDecoder, EscapeDelayFromTheEnvironment) {
  // Only a plain whole number from 0 to 10000 is taken. An unset or empty value, a sign, a leading
  // blank, a unit or a larger number falls back to 50.
  struct DelayCase {
    const char* value;
    long milliseconds;
  } cases[] = {{nullptr, 50}, {"", 50}, {"300", 300}, {"0", 0}, {"10000", 10000},
               {"10001", 50}, {"-5", 50}, {"12ms", 50}, {" 20", 50}};
  for (const DelayCase& c : cases)
    EXPECT_EQ(EscapeDelayFrom(c.value).count(), c.milliseconds) << (c.value ? c.value : "unset");

  KeyDecoder decoder;
  decoder.SetEscapeDelay(300ms);
  decoder.Add(0x1B);
  // 200 ms is less than the 300 set above, so the ESC stays open and can still become the Up key.
  decoder.Timeout(200ms);
  EXPECT_FALSE(decoder.Next());
  decoder.Add("[A");
  EXPECT_EQ(decoder.Next()->key, bios::kUp);
  decoder.Add(0x1B);
  decoder.Timeout(300ms);
  EXPECT_EQ(decoder.Next()->key, bios::kEscape);
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.Add(0x1B);
  EXPECT_TRUE(decoder.Waiting());
  // One millisecond short of the limit must not release the Escape key.
  decoder.Timeout(KeyDecoder::kEscapeTimeout - 1ms);
  EXPECT_FALSE(decoder.Next());
  decoder.Add("[A");  // the rest arrived in time: one key
  EXPECT_EQ(decoder.Next()->key, bios::kUp);
  EXPECT_FALSE(decoder.Waiting());

  decoder.Add(0x1B);
  decoder.Timeout(KeyDecoder::kEscapeTimeout);
  EXPECT_EQ(decoder.Next()->key, bios::kEscape);
  EXPECT_FALSE(decoder.Waiting());
  decoder.Add("[A");  // after the timeout these are typed text
  EXPECT_EQ(decoder.Next()->key, (KeyStroke{'[', 0}));
  EXPECT_EQ(decoder.Next()->key, (KeyStroke{'A', 0}));
}

TEST(KeyDecoder, BytesMayArriveOneAtATime) {
  KeyDecoder decoder;
  // The decoder has to keep its state between calls, in the middle of a key sequence, a two-byte
  // character and a mouse report alike.
  for (char c : std::string("\x1b[1;5C\xc3\xa9\x1b[<0;3;4M")) decoder.Add(static_cast<uint8_t>(c));
  EXPECT_EQ(decoder.Next()->key, (KeyStroke{0, 116}));
  EXPECT_EQ(decoder.Next()->key, (KeyStroke{130, 0}));
  EXPECT_EQ(decoder.Next()->kind, InputEvent::Kind::Mouse);
}

// There is no Timeout here, so the input must consist of complete reports; any key among the
// events fails the test.
std::vector<MouseState> MouseStates(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Add(bytes);
  std::vector<MouseState> states;
  while (auto event = decoder.Next()) {
    EXPECT_EQ(event->kind, InputEvent::Kind::Mouse) << Show(bytes);
    states.push_back(event->mouse);
  }
  return states;
}

TEST(KeyDecoder, SgrMouseReportsInCharacterCells) {
  // A report holds button, column and row, counted from 1, so 10;5 becomes column 9, row 4. M is a
  // press and m a release; button 0 is the left one and 2 the right.
  auto states = MouseStates("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;1;1M\x1b[<2;1;1m");
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(states[0], (MouseState{true, false, 9, 4}));
  EXPECT_EQ(states[1], (MouseState{false, false, 9, 4}));
  EXPECT_EQ(states[2], (MouseState{false, true, 0, 0}));
  EXPECT_EQ(states[3], (MouseState{false, false, 0, 0}));

  // Wheel and motion move the pointer only; a position off the grid stays on its edge.
  states = MouseStates("\x1b[<0;2;2M\x1b[<64;3;3M\x1b[<32;200;90M");
  ASSERT_EQ(states.size(), 3u);
  // Button codes 64 (wheel) and 32 (motion) leave the left button down from the first report.
  // Position 200;90 is held to the last cell, 79 and 24.
  EXPECT_EQ(states[1], (MouseState{true, false, 2, 2}));
  EXPECT_EQ(states[2], (MouseState{true, false, 79, 24}));
}

TEST(KeyDecoder, X10MouseReports) {
  // The older form sends each value as one byte with 32 added: 32 + 5 is the fifth column, index
  // 4. Button value 3 is a release that does not name the button, and it must clear the left one.
  auto states = MouseStates(std::string("\x1b[M") + char(32 + 0) + char(32 + 5) + char(32 + 3) + "\x1b[M" +
                            char(32 + 3) + char(32 + 5) + char(32 + 3));
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0], (MouseState{true, false, 4, 2}));
  EXPECT_EQ(states[1], (MouseState{false, false, 4, 2}));
}

}  // namespace
}  // namespace pc
