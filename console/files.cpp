// The text-file routines and their error trap: files by number, whole-file
// output through a temporary file put in place at the close, the readers of
// items and lines, the directory listing and the match of names without regard
// to case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/console.h"
#include "console/console_parts.h"
#include "console/pc/pc.h"

int ioOk = -1;
bool fileErrorsQuiet = false;

// --- The error trap of the file routines ------------------------------------------

namespace {

// The error codes of the file routines.
constexpr int kBadFileNumber = 52, kFileNotFound = 53, kBadFileMode = 54, kDeviceError = 57;
constexpr int kDiskFull = 61, kPastEnd = 62, kBadFileName = 64, kTooManyFiles = 67;
constexpr int kPermissionDenied = 70, kAccessError = 75;

// Every failed file operation ends here: ioOk = 0. A missing or bad file, a bad
// file number and the end of the file are left to the caller; any other failure
// is also written at the cursor, with the wait for Enter said. A line that would
// run past column 79 from there (the cursor at a progress mark near the end of
// its row) starts further left on the row, so it is read whole and a border in
// column 80 stays.
void Trap(int code) {
  ioOk = 0;
  if (code == kBadFileNumber || code == kFileNotFound || code == kPastEnd || code == kBadFileName)
    return;
  if (fileErrorsQuiet) return;
  const std::string text = "ERROR #" + NumberText(static_cast<float>(code)) + " IN STDIO MODULE - Press Enter";
  const int lastColumn = pc::kColumns - 1;
  const int length = static_cast<int>(text.size());
  if (CursorColumn() + length - 1 > lastColumn) Locate(CursorRow(), std::max(1, lastColumn - length + 1));
  PrintText(text);
  WaitForEnter();
}

int CodeOfErrno(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR: return kFileNotFound;
    case ENAMETOOLONG: case EINVAL: case EILSEQ: return kBadFileName;
    case EBADF: return kBadFileNumber;
    case ENOSPC: case EFBIG: case EDQUOT: return kDiskFull;
    case EACCES: case EPERM: case EROFS: case ETXTBSY: return kPermissionDenied;
    case EISDIR: return kAccessError;
    case EMFILE: case ENFILE: return kTooManyFiles;
    default: return kDeviceError;
  }
}

void TrapErrno() { Trap(CodeOfErrno(errno)); }

// --- Open files -------------------------------------------------------------------

struct OpenTextFile {
  std::FILE* stream = nullptr;
  char mode = 'I';         // I input, O output (to a temporary file), A append
  std::string path;        // the file as named (for O: where the temporary file goes)
  std::string tempPath;    // O only
  bool writeFailed = false;
  // Input is read by blocks (a database file in one): bytes `position` to
  // `length` of `buffer` were read and are not yet used, up to a byte 26 at most.
  // The buffer is never cleared first: the read overwrites it.
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;
  size_t length = 0;
  size_t position = 0;
  size_t blockSize = 0;
  const char* next() const { return buffer.get() + position; }
  const char* end() const { return buffer.get() + length; }
  bool allRead = false;    // a byte 26, the physical end or a read failure was met
};

std::map<int, OpenTextFile> openFiles;
// The file the last lookup found, so a run of reads does not search the map for each item.
int cachedNumber = 0;
OpenTextFile* cachedFile = nullptr;

void ForgetCachedFile() { cachedFile = nullptr; }

std::string Upper(std::string text) {
  for (char& c : text) c = UpperCaseLetter(c);
  return text;
}

// Splits a path into its directory (with the final "/", or empty) and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Calls `visit` with the name of each entry of a directory (empty: the current
// one) in the directory's own order, the hidden ones (our own temporary files
// among them) left out. No entry is looked at beyond its name.
template <class Visit>
void ForEachEntry(const std::string& directory, Visit&& visit) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '\0' || entry->d_name[0] == '.') continue;
    visit(std::string_view(entry->d_name));
  }
  ::closedir(dir);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  return true;
}

bool MatchesPattern(const std::string& name, const std::string& pattern);

// The names of the regular files of a directory that match a pattern, sorted
// without regard to case. Only the names that match are looked at on the disk.
std::vector<std::string> DirectoryFiles(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> names;
  ForEachEntry(directory, [&](std::string_view entry) {
    std::string name(entry);
    if (MatchesPattern(name, pattern) && IsRegularFile(directory + name)) names.push_back(std::move(name));
  });
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  return names;
}

// A wildcard match as the directory search does it: * any run, ? one character,
// letters without regard to case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // What follows the last * must end the name: most names of a large directory
  // fail here, at the cost of a few letters.
  std::size_t star = pattern.rfind('*');
  std::size_t tail = star == std::string::npos ? pattern.size() : pattern.size() - star - 1;
  if (star == std::string::npos ? name.size() != tail : name.size() < tail) return false;
  for (std::size_t k = 1; k <= tail; ++k) {
    char wanted = pattern[pattern.size() - k];
    if (wanted != '?' && UpperCaseLetter(wanted) != UpperCaseLetter(name[name.size() - k])) return false;
  }
  std::string n = Upper(name), p = Upper(pattern);
  std::size_t i = 0, j = 0, starAt = std::string::npos, resumeAt = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      starAt = j++;
      resumeAt = i;
    } else if (starAt != std::string::npos) {
      j = starAt + 1;
      i = ++resumeAt;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

// The mode a new file gets: the old file's, or what the umask allows.
mode_t NewFileMode(const std::string& oldPath) {
  struct stat info {};
  if (!oldPath.empty() && ::stat(oldPath.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Whole-file output replaces the file a name stands for: through a symbolic
// link that is the file linked to (the link itself stays), and a file the user
// may not write is refused as a plain open for output would refuse it.
bool PrepareReplacement(OpenTextFile& file) {
  if (!IsRegularFile(file.path)) return true;
  if (char* target = ::realpath(file.path.c_str(), nullptr)) {
    file.path = target;
    std::free(target);
  }
  return ::access(file.path.c_str(), W_OK) == 0;
}

// Opens a temporary file beside the target for whole-file output.
bool OpenTemporary(OpenTextFile& file) {
  auto [directory, name] = SplitPath(file.path);
  std::string pattern = directory + "." + name + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::fchmod(fd, NewFileMode(IsRegularFile(file.path) ? file.path : ""));
  file.stream = ::fdopen(fd, "wb");
  if (!file.stream) {
    int error = errno;
    ::close(fd);
    ::unlink(pattern.c_str());
    errno = error;
    return false;
  }
  file.tempPath = pattern;
  return true;
}

// Closes a file. Whole-file output is flushed, synced and renamed over the old
// file only when every write went well; otherwise the old file stays and the
// temporary one goes. Returns false (errno set) on a failure not yet trapped.
bool CloseOpenFile(OpenTextFile& file, bool& alreadyTrapped) {
  alreadyTrapped = file.writeFailed;
  bool good = !file.writeFailed;
  int error = 0;
  if (file.mode != 'I') {
    if (good && std::fflush(file.stream) != 0) good = false, error = errno;
    if (good && ::fsync(::fileno(file.stream)) != 0 && errno != EINVAL)
      good = false, error = errno;
  }
  if (std::fclose(file.stream) != 0 && good) good = false, error = errno;
  file.stream = nullptr;
  if (file.mode == 'O') {
    if (good && ::rename(file.tempPath.c_str(), file.path.c_str()) != 0) good = false, error = errno;
    if (!good) ::unlink(file.tempPath.c_str());
  }
  errno = error;
  return good;
}

// Drops a file without committing it: unfinished whole-file output is thrown
// away (the old file stays as it was), any other file is simply closed.
void DropOpenFile(OpenTextFile& file) {
  std::fclose(file.stream);
  file.stream = nullptr;
  if (file.mode == 'O') ::unlink(file.tempPath.c_str());
}

OpenTextFile* FileOfNumber(int number) {
  if (cachedFile && cachedNumber == number) return cachedFile;
  auto it = openFiles.find(number);
  if (it == openFiles.end()) return nullptr;
  cachedNumber = number;
  cachedFile = &it->second;
  return cachedFile;
}

// The file open under the number for the mode group (reading or writing), or
// nullptr after the trap.
OpenTextFile* FileFor(int number, bool forReading) {
  OpenTextFile* file = FileOfNumber(number);
  if (!file) {
    Trap(kBadFileNumber);
    return nullptr;
  }
  if ((file->mode == 'I') != forReading) {
    Trap(kBadFileMode);
    return nullptr;
  }
  return file;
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
  size_t got = std::fread(file.buffer.get() + kept, 1, file.blockSize, file.stream);
  file.length = kept + got;
  if (got < file.blockSize) {
    file.allRead = true;
    if (std::ferror(file.stream)) TrapErrno();
  }
  if (const void* end = std::memchr(file.buffer.get() + kept, 26, got)) {
    file.length = static_cast<const char*>(end) - file.buffer.get();
    file.allRead = true;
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

}  // namespace

// --- File routines --------------------------------------------------------------

std::string FindFileName(const std::string& name) {
  if (name.empty()) return "";
  if (IsRegularFile(name)) return name;
  // Missing as written: the directory is read once, and only names that match
  // are looked at on the disk. Of several, the first in byte order.
  const auto parts = SplitPath(name);
  const std::string& directory = parts.first;
  const std::string& base = parts.second;
  std::string found;
  ForEachEntry(directory, [&](std::string_view entry) {
    if (SameIgnoringCase(entry, base) && (found.empty() || entry < found) &&
        IsRegularFile(directory + std::string(entry)))
      found = entry;
  });
  return found.empty() ? "" : directory + found;
}

FileIdentity IdentityOfFile(const std::string& name) {
  std::string path = FindFileName(name);
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

int OpenFile(const std::string& name, int number, const std::string& mode) {
  ioOk = -1;
  // A number still busy is freed first. Whole-file output left unfinished there
  // is thrown away, never committed: only CloseFile puts a written file in place.
  if (OpenTextFile* busy = FileOfNumber(number)) {
    if (busy->mode == 'O')
      AbandonFile(number);
    else
      CloseFile(number);
  }
  ioOk = -1;
  char letter = mode.empty() ? ' ' : UpperCaseLetter(mode[0]);
  if (letter != 'I' && letter != 'O' && letter != 'A') {
    Trap(kBadFileMode);
    return ioOk;
  }
  if (name.empty() || name.find('\0') != std::string::npos || name.back() == '/') {
    Trap(kBadFileName);
    return ioOk;
  }
  OpenTextFile file;
  file.mode = letter;
  std::string existing = FindFileName(name);
  file.path = existing.empty() ? name : existing;
  if (letter == 'I') {
    if (existing.empty()) {
      Trap(kFileNotFound);
      return ioOk;
    }
    file.stream = std::fopen(file.path.c_str(), "rb");
    // A database file is read in one block; a larger file in blocks of its limit.
    struct stat info {};
    long long size = file.stream && ::fstat(::fileno(file.stream), &info) == 0 ? info.st_size : 0;
    file.blockSize = static_cast<size_t>(std::clamp(size + 1, 4096LL, 8LL << 20));
  } else if (letter == 'A') {
    file.stream = std::fopen(file.path.c_str(), "ab");
  } else if (!PrepareReplacement(file) || !OpenTemporary(file)) {
    file.stream = nullptr;
  }
  if (!file.stream) {
    TrapErrno();
    return ioOk;
  }
  ForgetCachedFile();
  openFiles[number] = std::move(file);
  return ioOk;
}

namespace {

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
    Trap(kPastEnd);
    return nullptr;
  }
  return file;
}

}  // namespace

namespace {

// The rest of a quoted item, its opening quote read: it runs to its closing
// quote (at most to the line end), and what follows the quote up to the comma
// or line end is dropped.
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

void PrintTo(int number, const std::string& text) { WriteTo(number, text + "\r\n"); }

void WriteTo(int number, const std::string& bytes) {
  ioOk = -1;
  OpenTextFile* file = FileFor(number, false);
  if (!file) return;
  if (file->writeFailed) {
    ioOk = 0;  // told once already; the old file stays
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file->stream) != bytes.size()) {
    file->writeFailed = true;
    TrapErrno();
  }
}

int WriteWholeFile(const std::string& name, const std::string& bytes) {
  constexpr int kWholeFile = -1;  // a number no caller of the file routines uses
  if (OpenFile(name, kWholeFile, "O") == 0) return ioOk;
  FileGuard unfinished(kWholeFile);
  WriteTo(kWholeFile, bytes);
  if (ioOk != 0) CloseFile(kWholeFile);
  return ioOk;
}

void CloseFile(int number) {
  ioOk = -1;
  OpenTextFile* file = FileOfNumber(number);
  if (!file) return;
  OpenTextFile closing = std::move(*file);
  ForgetCachedFile();
  openFiles.erase(number);
  bool alreadyTrapped = false;
  if (!CloseOpenFile(closing, alreadyTrapped)) {
    if (alreadyTrapped)
      ioOk = 0;
    else
      TrapErrno();
  }
}

void AbandonFile(int number) {
  auto it = openFiles.find(number);
  if (it == openFiles.end()) return;
  DropOpenFile(it->second);
  ForgetCachedFile();
  openFiles.erase(it);
}

void DeleteFile(const std::string& name) {
  ioOk = -1;
  std::string existing = FindFileName(name);
  if (existing.empty()) {
    Trap(name.empty() ? kBadFileName : kFileNotFound);
    return;
  }
  if (::unlink(existing.c_str()) != 0) TrapErrno();
}

std::optional<size_t> ListFiles(const std::string& pattern, size_t first, int lastRow) {
  ioOk = -1;
  constexpr int kColumnWidth = 16;
  auto [directory, namePattern] = SplitPath(pattern);
  std::vector<std::string> names = DirectoryFiles(directory, namePattern);
  if (names.empty()) {
    PrintLine("No files found");
    return std::nullopt;
  }
  // A line end on row 24 would scroll the menu box away, so the list ends
  // there at the latest; the names that do not fit are left for the next page.
  constexpr int kLastScreenRow = pc::kRows - 1;
  lastRow = std::min(lastRow, kLastScreenRow);
  const int left = std::min(CursorColumn(), pc::kColumns);
  std::optional<size_t> notShown;
  for (size_t i = first; i < names.size() && !notShown; ++i) {
    const std::string& name = names[i];
    int width = (static_cast<int>(name.size()) / kColumnWidth + 1) * kColumnWidth;
    if (CursorColumn() > left && CursorColumn() + width - 1 > pc::kColumns) {
      if (CursorRow() >= lastRow) {
        notShown = i;
        break;
      }
      PrintLine();
      Locate(CursorRow(), left);
    }
    PrintText(name + std::string(width - name.size(), ' '));
  }
  if (CursorRow() < kLastScreenRow) PrintLine();
  return notShown;
}

void ResetFileState() {
  ioOk = -1;
  fileErrorsQuiet = false;
  // Files left open by an interrupted scenario are dropped; whole-file output
  // that was never closed leaves the old file as it was.
  for (auto& [number, file] : openFiles) DropOpenFile(file);
  ForgetCachedFile();
  openFiles.clear();
}
