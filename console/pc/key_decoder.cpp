#include "console/pc/key_decoder.h"

#include <algorithm>
#include <array>

#include "console/pc/cp437.h"

namespace pc {

namespace {

constexpr uint8_t kEsc = 0x1B;

// The keys terminals send as sequences, and the scan codes the PC keyboard
// gives for each alone and with Shift, Ctrl or Alt held.
enum class Key { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 };

struct Scans {
  uint8_t plain, shift, ctrl, alt;
};

constexpr Scans kScansOf[] = {
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // PgUp
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
};

// F1..F10 run in steps of one from these; F11 and F12 sit apart.
constexpr Scans kFunctionBase{59, 84, 94, 104};
constexpr Scans kF11{133, 135, 137, 139};
constexpr Scans kF12{134, 136, 138, 140};

Scans ScansOf(Key key, int functionNumber) {
  if (key != Key::F1) return kScansOf[static_cast<int>(key)];
  if (functionNumber == 11) return kF11;
  if (functionNumber == 12) return kF12;
  auto step = static_cast<uint8_t>(functionNumber - 1);
  return {static_cast<uint8_t>(kFunctionBase.plain + step), static_cast<uint8_t>(kFunctionBase.shift + step),
          static_cast<uint8_t>(kFunctionBase.ctrl + step), static_cast<uint8_t>(kFunctionBase.alt + step)};
}

// Modifier bits as xterm counts them in its parameter (value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

KeyStroke Extended(Key key, int functionNumber, int modifiers) {
  Scans scans = ScansOf(key, functionNumber);
  if (modifiers & kCtrl) return {0, scans.ctrl};
  if (modifiers & kAlt) return {0, scans.alt};
  if (modifiers & kShift) return {0, scans.shift};
  return {0, scans.plain};
}

// The key of the final byte of CSI A..D, H, F and of SS3 A..D, H, F.
std::optional<Key> CursorKey(uint8_t final) {
  switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    default: return std::nullopt;
  }
}

// The number of CSI n ~ (VT220, xterm, rxvt, Linux console): the key and, for
// F keys, their number.
std::optional<std::pair<Key, int>> TildeKey(int number) {
  switch (number) {
    case 1: case 7: return std::pair{Key::Home, 0};
    case 2: return std::pair{Key::Ins, 0};
    case 3: return std::pair{Key::Del, 0};
    case 4: case 8: return std::pair{Key::End, 0};
    case 5: return std::pair{Key::PgUp, 0};
    case 6: return std::pair{Key::PgDn, 0};
    case 11: case 12: case 13: case 14: case 15: return std::pair{Key::F1, number - 10};
    case 17: case 18: case 19: case 20: case 21: return std::pair{Key::F1, number - 11};
    case 23: case 24: return std::pair{Key::F1, number - 12};
    default: return std::nullopt;
  }
}

// The modifier bits of an xterm parameter (2 = Shift, 3 = Alt, 5 = Ctrl ...).
int ModifierBits(int parameter) { return parameter >= 2 ? (parameter - 1) & 7 : 0; }

constexpr KeyStroke kEnter{13, 28};
constexpr KeyStroke kEscape{27, 1};
constexpr KeyStroke kBackspace{8, 14};
constexpr KeyStroke kTab{9, 15};
constexpr KeyStroke kShiftTab{0, 15};

}  // namespace

// A control sequence split into its parts: an optional private marker
// ('<', '=', '>', '?'), up to eight numeric parameters, and the final byte.
struct KeyDecoder::Sequence {
  uint8_t marker = 0;
  std::array<int, 8> parameters{};
  int count = 0;  // parameters given
  uint8_t final = 0;
  bool inNumber = false;
  int Parameter(int index, int otherwise) const { return index < count ? parameters[index] : otherwise; }

  // Reads digits and separators from text[i]: returns the index of the first other byte.
  size_t Read(const std::string& text, size_t i) {
    for (; i < text.size(); ++i) {
      char byte = text[i];
      bool digit = byte >= '0' && byte <= '9';
      if (!digit && byte != ';' && byte != ':') return i;
      if (!inNumber && count < static_cast<int>(parameters.size())) parameters[count++] = 0;
      inNumber = digit;
      if (digit) parameters[count - 1] = std::min(parameters[count - 1] * 10 + (byte - '0'), 99999);
    }
    return i;
  }
};

void KeyDecoder::Add(uint8_t byte) {
  if (discarding_) {
    Discard(byte);
    return;
  }
  held_ += static_cast<char>(byte);
  while (!held_.empty() && !discarding_ && ParseHeld() == Step::Consumed) {
  }
}

void KeyDecoder::Add(std::string_view bytes) {
  for (char c : bytes) Add(static_cast<uint8_t>(c));
}

std::chrono::milliseconds EscapeDelayFrom(const char* value) {
  if (value == nullptr || *value == '\0') return KeyDecoder::kEscapeTimeout;
  long milliseconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return KeyDecoder::kEscapeTimeout;
    milliseconds = milliseconds * 10 + (*c - '0');
    if (milliseconds > 10000) return KeyDecoder::kEscapeTimeout;
  }
  return std::chrono::milliseconds(milliseconds);
}

void KeyDecoder::Timeout(std::chrono::milliseconds elapsed) {
  if (elapsed < escapeDelay_) return;
  discarding_ = false;
  // Only a run of ESCs is a key of its own; anything else held is a stalled
  // sequence or a cut UTF-8 character.
  bool allEscapes = std::all_of(held_.begin(), held_.end(), [](char c) { return c == kEsc; });
  if (allEscapes)
    for (size_t i = 0; i < held_.size(); ++i) EmitKey(kEscape);
  held_.clear();
}

std::optional<InputEvent> KeyDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void KeyDecoder::EmitKey(KeyStroke key) { events_.push_back(InputEvent{InputEvent::Kind::Key, key, {}}); }

// A single byte as the keyboard gives it: Enter, Tab and Backspace with their
// scan codes (the DEL most terminals send for Backspace included), Ctrl+Space
// as the extended key 0,3, everything else as its character.
void KeyDecoder::EmitTyped(uint8_t byte) {
  switch (byte) {
    case 13: EmitKey(kEnter); return;
    case 9: EmitKey(kTab); return;
    case 8: case 127: EmitKey(kBackspace); return;
    case 0: EmitKey({0, 3}); return;
    default: EmitKey({byte, 0});
  }
}

// Pre: held_ is not empty.
KeyDecoder::Step KeyDecoder::ParseHeld() {
  auto first = static_cast<uint8_t>(held_[0]);
  if (first == kEsc) return ParseEscape();
  if (first >= 0x80) return ParseUtf8();
  EmitTyped(first);
  Consume(1);
  return Step::Consumed;
}

// Pre: held_ starts with ESC.
KeyDecoder::Step KeyDecoder::ParseEscape() {
  if (held_.size() < 2) return Step::NeedMore;
  auto second = static_cast<uint8_t>(held_[1]);
  if (second == '[') return ParseControlSequence(2, false);
  if (second == 'O') return ParseSs3(2, false);
  if (second == kEsc) {
    // rxvt sends Alt+key as ESC before the key's own sequence.
    if (held_.size() < 3) return Step::NeedMore;
    auto third = static_cast<uint8_t>(held_[2]);
    if (third == '[') return ParseControlSequence(3, true);
    if (third == 'O') return ParseSs3(3, true);
  }
  EmitKey(kEscape);
  Consume(1);
  return Step::Consumed;
}

// Pre: held_[start - 1] is '[' of ESC [ (or ESC ESC [).
KeyDecoder::Step KeyDecoder::ParseControlSequence(size_t start, bool alt) {
  if (held_.size() <= start) return Step::NeedMore;
  auto first = static_cast<uint8_t>(held_[start]);
  if (first == '[') {
    // Linux console F1..F5: ESC [ [ A..E.
    if (held_.size() <= start + 1) return Step::NeedMore;
    auto final = static_cast<uint8_t>(held_[start + 1]);
    if (final < 0x20) {
      Consume(start + 1);  // cut off: the control byte starts something new
      return Step::Consumed;
    }
    if (final >= 'A' && final <= 'E') EmitKey(Extended(Key::F1, final - 'A' + 1, alt ? kAlt : 0));
    Consume(start + 2);
    return Step::Consumed;
  }
  if (first == 'M') return ParseX10Mouse(start + 1);

  Sequence sequence;
  size_t i = start;
  if (first == '<' || first == '=' || first == '>' || first == '?') {
    sequence.marker = first;
    ++i;
  }
  for (i = sequence.Read(held_, i); i < held_.size(); i = sequence.Read(held_, i + 1)) {
    auto byte = static_cast<uint8_t>(held_[i]);
    if (byte == '$' || (byte >= 0x40 && byte <= 0x7E)) {
      // rxvt ends its Shift forms with '$', otherwise an intermediate byte.
      sequence.final = byte;
      Consume(i + 1);
      DispatchControlSequence(sequence, alt);
      return Step::Consumed;
    }
    if (byte < 0x20 || byte > 0x3F) {
      // A control byte or text inside the sequence: the sequence was cut off.
      Consume(i);
      return Step::Consumed;
    }
    // Intermediate bytes and stray markers: part of a sequence we do not know.
    if (!sequence.marker) sequence.marker = '?';
  }
  return HoldOrDiscard();
}

KeyDecoder::Step KeyDecoder::HoldOrDiscard() {
  if (held_.size() <= kLongestSequence) return Step::NeedMore;
  held_.clear();
  discarding_ = true;
  return Step::Consumed;
}

void KeyDecoder::DispatchControlSequence(const Sequence& sequence, bool alt) {
  int altBit = alt ? kAlt : 0;
  if (sequence.marker == '<') {
    if ((sequence.final == 'M' || sequence.final == 'm') && sequence.count >= 3)
      ReportMouse(sequence.parameters[0], sequence.parameters[1], sequence.parameters[2], sequence.final == 'm');
    return;
  }
  if (sequence.marker) return;
  uint8_t final = sequence.final;
  // Cursor keys and F1..F4 carry no number but the modifier: CSI 1;5A, and
  // CSI 5A from terminals of the older form.
  int lastModifiers = sequence.count ? ModifierBits(sequence.parameters[sequence.count - 1]) : 0;
  if (auto cursorKey = CursorKey(final)) {
    EmitKey(Extended(*cursorKey, 0, lastModifiers | altBit));
  } else if (final >= 'P' && final <= 'S') {
    EmitKey(Extended(Key::F1, final - 'P' + 1, lastModifiers | altBit));
  } else if (final >= 'a' && final <= 'd') {
    // rxvt Shift+arrow.
    EmitKey(Extended(*CursorKey(static_cast<uint8_t>(final - 'a' + 'A')), 0, kShift | altBit));
  } else if (final == 'Z') {
    EmitKey(kShiftTab);
  } else if (final == '~' || final == '^' || final == '$' || final == '@') {
    auto tildeKey = TildeKey(sequence.Parameter(0, 0));
    if (!tildeKey) return;
    int modifiers = final == '~' ? ModifierBits(sequence.Parameter(1, 1))
                    : final == '$' ? kShift
                                   : kCtrl;
    EmitKey(Extended(tildeKey->first, tildeKey->second, modifiers | altBit));
  }
}

// Pre: held_[start - 1] is 'O' of ESC O (or ESC ESC O).
KeyDecoder::Step KeyDecoder::ParseSs3(size_t start, bool alt) {
  Sequence sequence;
  size_t i = sequence.Read(held_, start);
  if (i >= held_.size()) return HoldOrDiscard();
  auto byte = static_cast<uint8_t>(held_[i]);
  if (byte >= 0x40 && byte <= 0x7E) {
    sequence.final = byte;
    Consume(i + 1);
    DispatchSs3(sequence, alt);
  } else {
    Consume(i);
  }
  return Step::Consumed;
}

void KeyDecoder::DispatchSs3(const Sequence& sequence, bool alt) {
  int modifiers = (sequence.count ? ModifierBits(sequence.parameters[sequence.count - 1]) : 0) | (alt ? kAlt : 0);
  uint8_t final = sequence.final;
  if (auto key = CursorKey(final)) {
    EmitKey(Extended(*key, 0, modifiers));
  } else if (final >= 'P' && final <= 'S') {
    EmitKey(Extended(Key::F1, final - 'P' + 1, modifiers));
  } else if (final >= 'a' && final <= 'd') {
    // rxvt Ctrl+arrow.
    EmitKey(Extended(*CursorKey(static_cast<uint8_t>(final - 'a' + 'A')), 0, kCtrl | modifiers));
  } else if (final == 'M') {
    EmitKey(kEnter);  // keypad Enter in application mode
  } else if (final >= 'j' && final <= 'y') {
    EmitTyped(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));  // keypad in application mode
  }
}

// X10 mouse report: ESC [ M and three bytes, each offset by 32.
KeyDecoder::Step KeyDecoder::ParseX10Mouse(size_t start) {
  if (held_.size() < start + 3) return Step::NeedMore;
  int buttons = static_cast<uint8_t>(held_[start]) - 32;
  int x = static_cast<uint8_t>(held_[start + 1]) - 32;
  int y = static_cast<uint8_t>(held_[start + 2]) - 32;
  Consume(start + 3);
  bool release = (buttons & 3) == 3 && !(buttons & 64);
  ReportMouse(release ? 0 : buttons, x, y, release);
  return Step::Consumed;
}

// An xterm mouse report: button bits (0 left, 1 middle, 2 right; 32 motion,
// 64 wheel), 1-based cell position, press or release. An X10 release names no
// button, so it lets go of both.
void KeyDecoder::ReportMouse(int buttons, int x, int y, bool release) {
  mouse_.column = std::clamp(x - 1, 0, kColumns - 1);
  mouse_.row = std::clamp(y - 1, 0, kRows - 1);
  bool wheel = buttons & 64;
  bool motion = buttons & 32;
  if (!wheel && !motion) {
    int button = buttons & 3;
    bool down = !release;
    if (button == 0) mouse_.leftDown = down;
    if (button == 2) mouse_.rightDown = down;
    if (release && button == 3) mouse_.leftDown = mouse_.rightDown = false;
  }
  events_.push_back(InputEvent{InputEvent::Kind::Mouse, {}, mouse_});
}

// UTF-8 text: one character to its CP437 byte; characters outside the code
// page, and malformed bytes, give nothing.
KeyDecoder::Step KeyDecoder::ParseUtf8() {
  Utf8Character decoded = DecodeUtf8(held_);
  if (decoded.character == kUtf8Cut) return Step::NeedMore;
  Consume(decoded.length);
  if (decoded.character != kNotUtf8)
    if (auto byte = TypedCharacterToCp437(decoded.character)) EmitKey({*byte, 0});
  return Step::Consumed;
}

// Inside an over-long sequence: everything up to and including its final byte
// goes; a control byte ends it too and is read as typed.
void KeyDecoder::Discard(uint8_t byte) {
  if (byte >= 0x40 && byte <= 0x7E) {
    discarding_ = false;
  } else if (byte < 0x20 || byte >= 0x7F) {
    discarding_ = false;
    Add(byte);
  }
}

}  // namespace pc
