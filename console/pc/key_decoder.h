// Turns the bytes a terminal sends for keys and the mouse into PC keystrokes
// (character, scan code) and mouse states. A push parser: the terminal machine
// adds bytes as they arrive and tells it when the escape timeout has passed
// without a new byte; nothing here reads a clock or a descriptor.
//
// Understood: xterm, VT220, rxvt and Linux-console forms of the cursor and
// editing keys, F1..F12, their Shift/Alt/Ctrl variants (CSI 1;5A, SS3 5A,
// rxvt ESC O a / CSI 5^ / ESC ESC [A), UTF-8 text (mapped to CP437) and xterm
// mouse reports (SGR and the older X10 form). A sequence the table does not
// know is swallowed whole. ESC followed by a byte that starts no sequence is
// Escape, then that byte as typed (a quick Escape-then-letter stays two keys).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/pc/pc.h"

namespace pc {

struct InputEvent {
  enum class Kind { Key, Mouse };
  Kind kind = Kind::Key;
  KeyStroke key;     // for Key
  MouseState mouse;  // for Mouse: the whole state after the report
  bool operator==(const InputEvent&) const = default;
};

// The escape delay an ESCDELAY value gives: whole milliseconds from 0 to
// 10000; anything else (unset, empty, not a number) keeps the default.
std::chrono::milliseconds EscapeDelayFrom(const char* value);

class KeyDecoder {
 public:
  // How long a lone ESC waits for a following byte before it counts as Escape,
  // unless ESCDELAY says otherwise (SetEscapeDelay).
  static constexpr std::chrono::milliseconds kEscapeTimeout{50};
  // A sequence longer than this is no key: it is dropped up to its final byte.
  static constexpr size_t kLongestSequence = 32;

  void Add(uint8_t byte);
  void Add(std::string_view bytes);
  // The wait for the byte after an ESC (a slow link splits sequences).
  void SetEscapeDelay(std::chrono::milliseconds delay) { escapeDelay_ = delay; }
  std::chrono::milliseconds escapeDelay() const { return escapeDelay_; }
  // `elapsed` has passed since the last byte arrived and no byte followed.
  // From the escape delay on, a held ESC becomes Escape and a stalled
  // sequence is dropped.
  void Timeout(std::chrono::milliseconds elapsed);
  // True while bytes are held that only more input or a timeout can settle.
  bool Waiting() const { return !held_.empty() || discarding_; }

  std::optional<InputEvent> Next();
  bool HasEvents() const { return !events_.empty(); }
  const MouseState& mouse() const { return mouse_; }

 private:
  enum class Step { NeedMore, Consumed };
  struct Sequence;
  Step ParseHeld();
  Step ParseEscape();
  Step ParseControlSequence(size_t start, bool alt);
  Step ParseSs3(size_t start, bool alt);
  Step ParseX10Mouse(size_t start);
  Step HoldOrDiscard();
  Step ParseUtf8();
  void DispatchControlSequence(const Sequence& sequence, bool alt);
  void DispatchSs3(const Sequence& sequence, bool alt);
  void Consume(size_t count) { held_.erase(0, count); }
  void EmitKey(KeyStroke key);
  void EmitTyped(uint8_t byte);
  void ReportMouse(int buttons, int x, int y, bool release);
  void Discard(uint8_t byte);

  std::chrono::milliseconds escapeDelay_ = kEscapeTimeout;
  std::string held_;
  bool discarding_ = false;  // inside an over-long sequence: drop up to its final byte
  std::deque<InputEvent> events_;
  MouseState mouse_;
};

}  // namespace pc
