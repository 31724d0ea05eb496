#include "launcher/keyboard.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "launcher/cp437.h"

namespace darvrun {
namespace {

Keyboard* currentKeyboard = nullptr;
std::chrono::milliseconds escapeWait = kEscapeWait;

int Extended(int scanCode) { return scanCode * 256; }

// Scan codes of the keys a CSI "~" sequence names by number.
int TildeKey(int number) {
  switch (number) {
    case 1: case 7: return Extended(71);   // Home
    case 2: return Extended(82);           // Ins
    case 3: return Extended(83);           // Del
    case 4: case 8: return Extended(79);   // End
    case 5: return Extended(73);           // PgUp
    case 6: return Extended(81);           // PgDn
    case 11: case 12: case 13: case 14: case 15: return Extended(59 + number - 11);  // F1-F5
    case 17: case 18: case 19: case 20: case 21: return Extended(64 + number - 17);  // F6-F10
    case 23: return Extended(133);         // F11
    case 24: return Extended(134);         // F12
    default: return 0;
  }
}

// Scan codes of the keys a final letter names (CSI or SS3).
int LetterKey(char final) {
  switch (final) {
    case 'A': return Extended(72);  // Up
    case 'B': return Extended(80);  // Down
    case 'C': return Extended(77);  // Right
    case 'D': return Extended(75);  // Left
    case 'H': return Extended(71);  // Home
    case 'F': return Extended(79);  // End
    case 'E': return Extended(76);  // keypad 5
    case 'P': case 'Q': case 'R': case 'S': return Extended(59 + final - 'P');  // F1-F4
    default: return 0;
  }
}

// Ctrl with a cursor key has scan codes of its own on the PC.
int WithControl(int key) {
  switch (key / 256) {
    case 75: return Extended(115);
    case 77: return Extended(116);
    case 71: return Extended(119);
    case 79: return Extended(117);
    case 73: return Extended(132);
    case 81: return Extended(118);
    case 72: return Extended(141);
    case 80: return Extended(145);
    default: return key;
  }
}

// Alt with a letter or digit: the scan code of that key.
int AltKey(uint8_t byte) {
  constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int firstScan[] = {16, 30, 44};
  char lower = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
  for (int r = 0; r < 3; ++r)
    if (size_t at = rows[r].find(lower); at != std::string_view::npos) return Extended(firstScan[r] + at);
  if (byte >= '1' && byte <= '9') return Extended(120 + byte - '1');
  if (byte == '0') return Extended(129);
  return 0;
}

// Pre: ESC "[" has been read. Reads the parameters and the final byte, however
// many come between; 0 for a sequence the launcher does not know.
int ReadControlSequence(ByteSource& source) {
  int numbers[2] = {0, 0};
  int count = 0;
  bool reply = false;  // a private marker ("<", "=", ">", "?"): a terminal's reply, no key
  for (bool first = true;; first = false) {
    std::optional<uint8_t> byte = source.NextByte(escapeWait);
    if (!byte) return 0;
    if (*byte == '[' && first) {  // Linux console F1-F5: ESC [ [ A..E
      std::optional<uint8_t> letter = source.NextByte(escapeWait);
      return letter && *letter >= 'A' && *letter <= 'E' ? Extended(59 + *letter - 'A') : 0;
    }
    if (*byte >= '0' && *byte <= '9') {
      if (count == 0) count = 1;
      if (count <= 2 && numbers[count - 1] < 1000) numbers[count - 1] = numbers[count - 1] * 10 + (*byte - '0');
      continue;
    }
    if (*byte == ';') {
      count = (count == 0 ? 1 : count) + 1;
      continue;
    }
    if (*byte == '$' && count <= 1 && !reply) return TildeKey(numbers[0]);  // rxvt Shift forms
    if (*byte >= 0x3c && *byte <= 0x3f) reply = true;
    if (*byte < 0x40 || *byte > 0x7e) continue;  // other parameter and intermediate bytes
    if (reply) return 0;
    int key = *byte == '~' ? TildeKey(numbers[0]) : LetterKey(static_cast<char>(*byte));
    int modifier = count >= 2 ? numbers[1] : 0;
    if (key && (modifier == 5 || modifier == 6)) key = WithControl(key);
    if (*byte == '^') key = WithControl(TildeKey(numbers[0]));  // rxvt Ctrl forms
    return key;
  }
}

// Pre: ESC "O" has been read. Modifier digits some terminals put first are skipped.
int ReadSingleShift(ByteSource& source) {
  for (;;) {
    std::optional<uint8_t> final = source.NextByte(escapeWait);
    if (!final) return 0;
    if ((*final >= '0' && *final <= '9') || *final == ';') continue;
    if (*final >= 'a' && *final <= 'd') return WithControl(LetterKey(static_cast<char>("ABCD"[*final - 'a'])));
    return LetterKey(static_cast<char>(*final));
  }
}

// Pre: the introducer of a control string (a terminal's OSC, DCS, APC, PM or
// SOS reply) has been read. Swallows it up to BEL or ESC "\"; a terminal may
// send a long one in several pieces, so the wait between bytes is longer.
int SwallowControlString(ByteSource& source) {
  std::chrono::milliseconds wait = std::max(escapeWait, kControlStringWait);
  for (;;) {
    std::optional<uint8_t> byte = source.NextByte(wait);
    if (!byte || *byte == '\a') return 0;
    if (*byte == 0x1b) {  // ESC "\" ends it; an ESC before anything else breaks it off
      source.NextByte(escapeWait);
      return 0;
    }
  }
}

bool IntroducesControlString(uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// Pre: ESC and an intermediate byte (blank to "/") have been read: the sequence
// goes on to its final byte.
int SwallowIntermediates(ByteSource& source) {
  for (;;) {
    std::optional<uint8_t> byte = source.NextByte(escapeWait);
    if (!byte || (*byte >= 0x30 && *byte <= 0x7e)) return 0;
  }
}

// Pre: ESC has been read.
int ReadEscape(ByteSource& source) {
  std::optional<uint8_t> next = source.NextByte(escapeWait);
  if (!next) return kEscapeKey;
  if (*next == '[') return ReadControlSequence(source);
  if (*next == 'O') return ReadSingleShift(source);
  if (IntroducesControlString(*next)) return SwallowControlString(source);
  if (*next >= 0x20 && *next <= 0x2f) return SwallowIntermediates(source);
  if (*next == 0x1b) return kEscapeKey;
  return AltKey(*next);
}

// Pre: the lead byte of a UTF-8 sequence has been read. The CP437 code of the
// character, or 0 when there is none.
int ReadUtf8(ByteSource& source, uint8_t lead) {
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0;
  char32_t character = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    std::optional<uint8_t> byte = source.NextByte(escapeWait);
    if (!byte || (*byte & 0xC0) != 0x80) return 0;
    character = (character << 6) | (*byte & 0x3F);
  }
  std::optional<uint8_t> code = UnicodeToCp437(character);
  return code ? *code : 0;
}

}  // namespace

std::chrono::milliseconds EscapeWaitFrom(const char* value) {
  if (!value || !*value) return kEscapeWait;
  int milliseconds = 0;
  auto [end, error] = std::from_chars(value, value + std::strlen(value), milliseconds);
  if (error != std::errc{} || *end != '\0' || milliseconds < 0) return kEscapeWait;
  return std::chrono::milliseconds(std::min(milliseconds, 10000));
}

void SetEscapeWait(std::chrono::milliseconds wait) { escapeWait = wait; }

int DecodeKeyFrom(uint8_t first, ByteSource& source) {
  if (first == 0x1b) return ReadEscape(source);
  if (first == 0x7f) return '\b';
  if (first >= 0x80) return ReadUtf8(source, first);
  return first;
}

int DecodeKey(ByteSource& source) {
  for (;;) {
    std::optional<uint8_t> byte = source.NextByte(std::nullopt);
    if (!byte) {
      if (source.Ended()) return kEndOfInput;
      continue;
    }
    if (int key = DecodeKeyFrom(*byte, source)) return key;
    if (source.Ended()) return kEndOfInput;
  }
}

int Keyboard::ReadKeyCode() {
  if (pending_) {
    int key = *pending_;
    pending_.reset();
    return key;
  }
  int key;
  if (keptKeys_.empty()) {
    key = NextKey();
  } else {
    key = keptKeys_.front();
    keptKeys_.pop_front();
  }
  if (key == kBreakKey || key == kEndOfInput) throw LauncherBreak{};
  return key;
}

WaitEnd Keyboard::WaitFor(int fd, short events, std::optional<KeyClock::time_point> deadline) {
  if (std::optional<int> key = TypedKey()) return {WaitEnd::Key, *key};
  if (fd < 0 && !deadline) return {WaitEnd::Key, NextKey()};
  for (;;) {
    pollfd ready{fd, events, 0};
    int got = poll(&ready, fd >= 0 ? 1 : 0, MillisecondsUntil(deadline));
    if (got > 0) return {WaitEnd::Ready};
    if (got == 0 || errno != EINTR) return {WaitEnd::TimedOut};
  }
}

int Keyboard::ReadCharacter() {
  int key = ReadKeyCode();
  if (key < 256) return key;
  pending_ = key;
  return 0;
}

int MillisecondsUntil(std::optional<KeyClock::time_point> deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyClock::now());
  return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

void SetKeyboard(Keyboard& keyboard) { currentKeyboard = &keyboard; }

bool HasKeyboard() { return currentKeyboard != nullptr; }

WaitEnd WaitForKeyOr(int fd, short events, std::optional<KeyClock::time_point> deadline) {
  return currentKeyboard->WaitFor(fd, events, deadline);
}

void KeepKey(int key) { currentKeyboard->KeepKey(key); }

bool IsCancelKey(int key) { return key == kEscapeKey || key == kBreakKey || key == kEndOfInput; }

void DropKeysUntil(KeyClock::time_point deadline) {
  for (;;) {
    WaitEnd end = WaitForKeyOr(-1, 0, deadline);
    if (end.what != WaitEnd::Key) return;
    if (end.key == kBreakKey || end.key == kEndOfInput) throw LauncherBreak{};
  }
}

int ReadKeyCode() { return currentKeyboard->ReadKeyCode(); }

int ReadCharacter() { return currentKeyboard->ReadCharacter(); }

}  // namespace darvrun
