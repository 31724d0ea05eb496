/*
 * Checks how a stream of terminal bytes becomes PC key codes. Two byte sources feed DecodeKey: one
 * has all its input ready, the other delivers bytes after set delays, without real waiting, so
 * that timing rules can be tested exactly. DecodeKey is called until it returns kEndOfInput, and
 * the collected keys are compared. The final test covers the keyboard layer above, where an
 * extended key can be read in two steps.
 */
#include "launcher/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher_test_support.h"

namespace darvrun {
namespace {

// Terminal input that has all arrived: a wait past its end runs out at once.
class TextInput : public ByteSource {
 public:
  explicit TextInput(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<uint8_t> NextByte(std::optional<std::chrono::milliseconds>) override {
    if (next_ == bytes_.size()) return std::nullopt;
    // The cast keeps bytes above 127 positive where char is signed; 0xC3 must arrive as 195.
    return static_cast<uint8_t>(bytes_[next_++]);
  }
  bool Ended() const override { return next_ == bytes_.size(); }

 private:
  std::string bytes_;
  size_t next_ = 0;
};

std::vector<int> DecodeAll(const std::string& bytes) {
  TextInput input(bytes);
  std::vector<int> keys;
  for (int key; (key = DecodeKey(input)) != kEndOfInput;) keys.push_back(key);
  return keys;
}

// An extended key is its scan code times 256, so its low byte is 0 and it cannot be mistaken for a
// character: Scan(72) is 18432.
constexpr int Scan(int code) { return code * 256; }

TEST(DecodeKey, TurnsTerminalInputIntoPcKeyCodes) {
  struct Case {
    // Some literals are split after an escape because C++ takes every hex digit that follows \x:
    // written together, \x1b and E would be read as one number.
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"v1\r", {'v', '1', 13}},
      {"\x7f\x03", {8, 3}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {Scan(72), Scan(80), Scan(77), Scan(75)}},
      {"\x1bOH\x1b[F\x1b[1~\x1b[4~", {Scan(71), Scan(79), Scan(71), Scan(79)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Scan(82), Scan(83), Scan(73), Scan(81)}},
      {"\x1bOP\x1b[15~\x1b[[A\x1b[24~", {Scan(59), Scan(63), Scan(59), Scan(134)}},
      {"\x1b[1;5D\x1b[1;5C\x1bOd\x1b[5^", {Scan(115), Scan(116), Scan(115), Scan(132)}},
      {"\x1bv\x1b" "E\x1b" "1", {Scan(47), Scan(18), Scan(120)}},
      {"\x1b", {27}},
      {"\x1b\x1b", {27}},
      // UTF-8 to code page 437; characters it lacks are dropped.
      {"\xc3\xa9\xe2\x95\x94", {130, 201}},
      {"\xe2\x82\xacx", {'x'}},
      // Unknown sequences are swallowed whole, however long, and terminal
      // replies never make keys: OSC, DCS, APC up to BEL or ESC "\\".
      {"\x1b[99~x\x1b[200;3;4zy", {'x', 'y'}},
      {"\x1b[" + std::string(40, '1') + ";" + std::string(40, '2') + "~e", {'e'}},
      {"\x1b]11;rgb:1111/2222/3333\x07" "e", {'e'}},
      {"\x1b]52;c;" + std::string(300, 'Q') + "1\x1b\\e", {'e'}},
      {"\x1bP1+r544e=787465726d\x1b\\\x1b_Gi=1;OK\x1b\\e", {'e'}},
      {"\x1b[?64;1;2;6;9;15;18;21;22c\x1b[?2026;2$y\x1b[4;2$ye", {'e'}},
      {"\x1b(B\x1bO1;5P\x1b[2$", {Scan(59), Scan(82)}},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Control bytes are shown as a caret and the character 64 higher, so ESC, 27, appears as ^[ in
    // a failure message.
    for (unsigned char byte : c.bytes) shown += byte < 32 ? "^" + std::string(1, char(byte + 64)) : std::string(1, char(byte));
    EXPECT_EQ(DecodeAll(c.bytes), c.keys) << "input: " << shown;
  }
}

// Terminal input as it arrives over a slow link: each byte comes its delay
// after the one before; a wait shorter than that runs out.
class SlowInput : public ByteSource {
 public:
  explicit SlowInput(std::vector<std::pair<int, uint8_t>> bytes) : bytes_(std::move(bytes)) {}
  std::optional<uint8_t> NextByte(std::optional<std::chrono::milliseconds> wait) override {
    if (next_ == bytes_.size()) return std::nullopt;
    auto& [delay, byte] = bytes_[next_];
    if (wait && wait->count() < delay) {
      // The time already waited is taken off, so repeated waits add up: after a wait of 100 ms, a
      // byte due in 120 is 20 ms away. Ended stays false meanwhile, which tells a timeout from the
      // end of input. With no wait given, the byte is delivered at once.
      delay -= static_cast<int>(wait->count());
      return std::nullopt;
    }
    ++next_;
    return byte;
  }
  bool Ended() const override { return next_ == bytes_.size(); }

 private:
  std::vector<std::pair<int, uint8_t>> bytes_;
  size_t next_ = 0;
};

TEST(DecodeKey, WaitsAfterEscapeAsLongAsEscdelaySays) {
  struct Case {
    const char* escdelay;
    std::vector<int> keys;  // of ESC, then "[A" 120 ms later
  };
  // The rest of the sequence comes 120 ms after ESC. A wait of 100 runs out first and yields three
  // separate keys, while 200 is long enough to join them into the up arrow. An unset, empty or
  // unreadable setting behaves like the short wait.
  const Case cases[] = {
      {nullptr, {27, '[', 'A'}},
      {"", {27, '[', 'A'}},
      {"x5", {27, '[', 'A'}},
      {"100", {27, '[', 'A'}},
      {"200", {Scan(72)}},
  };
  for (const Case& c : cases) {
    SetEscapeWait(EscapeWaitFrom(c.escdelay));
    SlowInput input({{0, 0x1b}, {120, '['}, {0, 'A'}});
    std::vector<int> keys;
    for (int key; (key = DecodeKey(input)) != kEndOfInput;) keys.push_back(key);
    EXPECT_EQ(keys, c.keys) << "ESCDELAY=" << (c.escdelay ? c.escdelay : "(unset)");
  }
  // The wait is shared by all decoding in the process, so it is put back for the tests that
  // follow.
  SetEscapeWait(kEscapeWait);
  EXPECT_EQ(EscapeWaitFrom("0"), std::chrono::milliseconds(0));
  // A number too large to use falls back to the default wait.
  EXPECT_EQ(EscapeWaitFrom("99999999999"), kEscapeWait);
}

TEST(DecodeKey, SwallowsATerminalReplyThatComesInPieces) {
  // The 300 ms pause falls inside the reply. Giving up there would turn the remaining ; and 1 into
  // keys; only the e after the closing BEL is one.
  SlowInput reply({{0, 0x1b}, {0, ']'}, {0, '1'}, {0, '1'}, {300, ';'}, {0, '1'}, {0, 0x07}, {0, 'e'}});
  EXPECT_EQ(DecodeKey(reply), 'e');
}

TEST(Keyboard, ASingleCharacterReadLeavesTheExtendedKeyPending) {
  ScriptedKeyboard keyboard({Scan(72), 'x'});
  // The 0 announces an extended key without consuming it, so the next call still gets the full
  // code.
  EXPECT_EQ(keyboard.ReadCharacter(), 0);
  EXPECT_EQ(keyboard.ReadKeyCode(), Scan(72));
  EXPECT_EQ(keyboard.ReadCharacter(), 'x');
}

}  // namespace
}  // namespace darvrun
