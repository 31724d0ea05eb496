// Key codes as the launcher reads them: an ordinary key is its CP437 code, an
// extended key its PC scan code times 256.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace darvrun {

constexpr int kEscapeKey = 27;
constexpr int kBreakKey = 3;  // Ctrl+C
constexpr int kEndOfInput = -1;

// Where the key decoder takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte; waits at most `wait`, or with no limit when it is empty.
  // Nothing when the wait ran out or the input has ended.
  virtual std::optional<uint8_t> NextByte(std::optional<std::chrono::milliseconds> wait) = 0;
  // True when the input has ended for good.
  virtual bool Ended() const = 0;
};

// How long the decoder waits after ESC for the rest of a key's sequence, unless
// ESCDELAY says otherwise.
constexpr std::chrono::milliseconds kEscapeWait{50};
// The wait between the bytes of a terminal's control string (its reply to a
// colour or clipboard query), which may come in pieces.
constexpr std::chrono::milliseconds kControlStringWait{500};

// The wait that the value of ESCDELAY (milliseconds) gives: kEscapeWait when it
// is unset or no number, at most ten seconds.
std::chrono::milliseconds EscapeWaitFrom(const char* value);
void SetEscapeWait(std::chrono::milliseconds wait);

// Reads one keystroke from terminal input: the terminal's sequences for cursor,
// editing and function keys (xterm, VT220, rxvt, Linux console) and Alt with a
// letter or digit become scan code times 256; UTF-8 becomes CP437 (characters
// outside it are dropped); unknown sequences, and the control strings a
// terminal sends (OSC, DCS, APC, PM, SOS), are swallowed whole however long.
// kEndOfInput when the input has ended.
int DecodeKey(ByteSource& source);
// The keystroke that the byte read begins; 0 when it began a sequence that was
// swallowed or a character outside CP437.
int DecodeKeyFrom(uint8_t first, ByteSource& source);

using KeyClock = std::chrono::steady_clock;

// The poll timeout that ends at the deadline (-1 for none).
int MillisecondsUntil(std::optional<KeyClock::time_point> deadline);

// What ended a wait on the keyboard and on something else.
struct WaitEnd {
  enum What { Key, Ready, TimedOut };
  What what;
  int key = 0;  // the key typed, kBreakKey and kEndOfInput included
};

// The keys the launcher reads.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Throws LauncherBreak on Ctrl+C and at the end of input.
  int ReadKeyCode();
  // One character code, as the PC's single read: an extended key gives 0 here
  // and stays pending for the next read (which no box option accepts).
  int ReadCharacter();
  // Waits until a key is typed, until `fd` (unless it is -1) is ready for the
  // poll events, or until the deadline passes (no deadline: no limit).
  virtual WaitEnd WaitFor(int fd, short events, std::optional<KeyClock::time_point> deadline);
  // A key that a wait took but does not act on is kept for the next key read.
  void KeepKey(int key) { keptKeys_.push_back(key); }

 protected:
  // The next keystroke, waited for; kBreakKey and kEndOfInput as they come.
  virtual int NextKey() = 0;
  // A keystroke already typed, taken without waiting.
  virtual std::optional<int> TypedKey() { return std::nullopt; }

 private:
  std::optional<int> pending_;
  std::deque<int> keptKeys_;
};

// Thrown by a key read on Ctrl+C or at the end of input: the launcher ends as
// the PC's break did.
struct LauncherBreak {};

void SetKeyboard(Keyboard& keyboard);
bool HasKeyboard();
int ReadKeyCode();
int ReadCharacter();
WaitEnd WaitForKeyOr(int fd, short events, std::optional<KeyClock::time_point> deadline);
void KeepKey(int key);
// Escape and Ctrl+C cancel what the launcher waits for; so does the end of input.
bool IsCancelKey(int key);
// Waits until the deadline, dropping the keys typed meanwhile; Ctrl+C (and the
// end of input) ends the launcher at once.
void DropKeysUntil(KeyClock::time_point deadline);

}  // namespace darvrun
