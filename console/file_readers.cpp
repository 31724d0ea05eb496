// The readers of the file routines: items and lines of an input file, read by
// blocks and split by a table of stop bytes.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/console.h"
#include "console/console_parts.h"
#include "console/open_files.h"

namespace {

// Reads up to `size` bytes, as many as there are: fewer only at the end of the
// file or on a failure (errno set, `failed` true).
size_t ReadUpTo(int descriptor, char* into, size_t size, bool& failed) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(descriptor, into + got, size - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = true;
      break;
    }
    got += static_cast<size_t>(n);
  }
  return got;
}

// Reads the next block of an input file behind what is left unused. A byte 26
// ends the file: nothing after it is kept or read. False when nothing more came.
// Kept out of line, so that the byte readers around it stay small.
[[gnu::noinline]] bool ReadBlock(OpenTextFile& file) {
  if (file.allRead) return false;
  size_t kept = file.length - file.position;
  if (kept + file.blockSize > file.capacity) {
    auto larger = std::make_unique_for_overwrite<char[]>(kept + file.blockSize);
    if (kept > 0) std::memcpy(larger.get(), file.next(), kept);
    file.buffer = std::move(larger);
    file.capacity = kept + file.blockSize;
  } else if (kept > 0) {
    std::memmove(file.buffer.get(), file.next(), kept);
  }
  file.position = 0;
  bool failed = false;
  size_t got = ReadUpTo(file.descriptor, file.buffer.get() + kept, file.blockSize, failed);
  file.length = kept + got;
  if (got < file.blockSize) {
    file.allRead = true;
    if (failed) TrapErrno();
  }
  if (const void* end = std::memchr(file.buffer.get() + kept, 26, got)) {
    file.length = static_cast<const char*>(end) - file.buffer.get();
    file.allRead = true;
    file.endedAtByte26 = true;
  }
  return got > 0 && file.length > kept;
}

bool HasByte(OpenTextFile& file) { return file.position < file.length || ReadBlock(file); }

// The next byte of an input file, or EOF at its end (a byte 26 ends it too).
int NextByte(OpenTextFile& file) {
  if (!HasByte(file)) return EOF;
  return static_cast<unsigned char>(file.buffer[file.position++]);
}

// The bytes that end an item or a line.
enum Stops : uint8_t { kLineEnd = 1, kComma = 2, kQuote = 4 };
constexpr std::array<uint8_t, 256> kStops = [] {
  std::array<uint8_t, 256> stops{};
  stops['\r'] = stops['\n'] = kLineEnd;
  stops[','] = kComma;
  stops['"'] = kQuote;
  return stops;
}();

// The first of the stops (the line ends always among them) from `p` on, or
// `end`. Where the processor allows, sixteen bytes are looked at per step.
template <uint8_t stops>
const char* FindStop(const char* p, const char* end) {
  static_assert((stops & kLineEnd) != 0 && (stops & (kComma | kQuote)) != (kComma | kQuote));
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i other = _mm_set1_epi8((stops & kQuote) != 0 ? '"' : (stops & kComma) != 0 ? ',' : '\r');
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                                _mm_cmpeq_epi8(bytes, other));
    if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits))) return p + std::countr_zero(mask);
  }
#endif
  while (p < end && !(kStops[static_cast<unsigned char>(*p)] & stops)) ++p;
  return p;
}

// Appends to `text` (unless null: the bytes are dropped) the bytes up to the
// first of the stops (not taken) or the end of the file; returns the stop byte,
// or EOF.
template <uint8_t stops>
int TakeUntil(OpenTextFile& file, std::string* text) {
  while (HasByte(file)) {
    const char* begin = file.next();
    const char* end = file.end();
    const char* p = FindStop<stops>(begin, end);
    if (text) text->append(begin, p - begin);
    file.position += p - begin;
    if (p < end) return static_cast<unsigned char>(*p);
  }
  return EOF;
}

// After a CR, a following LF belongs to the same line end.
void SkipLineFeed(OpenTextFile& file) {
  if (HasByte(file) && file.buffer[file.position] == '\n') ++file.position;
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Reads to the end of the item: past a comma or a line end.
void SkipToItemEnd(OpenTextFile& file) {
  int c = TakeUntil<kComma | kLineEnd>(file, nullptr);
  if (c == EOF) return;
  ++file.position;
  if (c == '\r') SkipLineFeed(file);
}

// The start of every read: the input file of the number and its first byte
// (behind leading blanks when asked), or nullptr after the trap (no file, or
// nothing left to read).
OpenTextFile* StartRead(int number, bool skipBlanks, int& first) {
  ioOk = -1;
  OpenTextFile* file = FileFor(number, true);
  if (!file) return nullptr;
  first = NextByte(*file);
  while (skipBlanks && first == ' ') first = NextByte(*file);
  if (first == EOF) {
    Trap(file_error::kPastEnd);
    return nullptr;
  }
  return file;
}

// The rest of a quoted item, its opening quote read: it runs to its closing
// quote (at most to the line end), and what follows the quote up to the comma
// or line end is dropped. A byte 26 inside the quotes ends the file before the
// item is whole: the item is not read (the end of the file is returned), so no
// caller takes a cut item for the whole one.
std::string QuotedItem(OpenTextFile& file) {
  const char* begin = file.next();
  const char* end = file.end();
  const char* stop = FindStop<kQuote | kLineEnd>(begin, end);
  // Most items, every one a database file holds: the closing quote and CR LF,
  // all in what was read.
  if (end - stop >= 3 && stop[0] == '"' && stop[1] == '\r' && stop[2] == '\n') {
    file.position += stop + 3 - begin;
    return std::string(begin, stop);
  }
  std::string item;
  int c = TakeUntil<kQuote | kLineEnd>(file, &item);
  if (c == EOF && file.endedAtByte26) {
    Trap(file_error::kPastEnd);
    return kEndOfFile;
  }
  if (c != EOF) ++file.position;
  if (c == '"') SkipToItemEnd(file);
  else if (c == '\r') SkipLineFeed(file);
  return item;
}

}  // namespace

std::string ReadItem(int number) {
  int c = 0;
  OpenTextFile* file = StartRead(number, true, c);
  if (!file) return kEndOfFile;
  if (c == '"') return QuotedItem(*file);
  std::string item;
  if (c != ',' && !IsLineEnd(c)) {
    item += static_cast<char>(c);
    c = TakeUntil<kComma | kLineEnd>(*file, &item);
    if (c != EOF) ++file->position;
  }
  if (c == '\r') SkipLineFeed(*file);
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

std::string ReadLine(int number) {
  int c = 0;
  OpenTextFile* file = StartRead(number, false, c);
  if (!file) return kEndOfFile;
  std::string line;
  if (!IsLineEnd(c)) {
    line += static_cast<char>(c);
    c = TakeUntil<kLineEnd>(*file, &line);
    if (c != EOF) ++file->position;
  }
  if (c == '\r') SkipLineFeed(*file);
  return line;
}
