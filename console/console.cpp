// The STDIO module: start-up with VEL.CFG and the end of the run, writing into
// the video grid, the clearing routines and the colours, the text-file routines
// with their error trap, the key table and the mouse.
#include "console/console.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "console/pc/pc.h"

int textColour = 7;
int backColour = 0;
int savedTextColour = 7;
int savedBackColour = 0;
int clearAttribute = 7;
int ioOk = -1;
int mouseState = -31999;

namespace {

constexpr int kLastClearedRow = 24;

// The cell attribute PrintText writes with, as the last ApplyColours or Print*
// routine left it, and the one the clearing routines blank with.
uint8_t writeAttribute = 0x07;
uint8_t clearCellAttribute = 0x07;
// The row (0-based) whose column 80 a write filled, or -1: while the cursor
// still stands on that cell, it is behind the row's end and the rest of the
// text is cut. (A cursor moved by anyone else is no longer behind the end.)
int pastEndRow = -1;

bool PastRowEnd() {
  return pastEndRow >= 0 && pc::video.cursorRow == pastEndRow &&
         pc::video.cursorColumn == pc::kColumns - 1;
}
// Keys that arrived while a mouse button was held (MouseCall waits for its
// release); they are handed out before the machine is asked again.
std::deque<pc::KeyStroke> heldKeys;

pc::VideoMemory& video() { return pc::video; }

void SetWriteColours(int text, int back) { writeAttribute = CellAttribute(text, back); }

void RestoreWriteColours() { SetWriteColours(textColour, backColour); }

// Writes the text at the cursor with the attribute, cut at column 80.
void WriteCells(const std::string& text, uint8_t attribute) {
  auto& v = video();
  for (unsigned char c : text) {
    if (PastRowEnd()) return;
    v.cells[v.cursorRow][v.cursorColumn] = pc::Cell{c, attribute};
    if (v.cursorColumn == pc::kColumns - 1)
      pastEndRow = v.cursorRow;
    else
      ++v.cursorColumn;
  }
}

void WriteInColours(const std::string& text, int textNumber, int backNumber) {
  SetWriteColours(textNumber, backNumber);
  WriteCells(text, writeAttribute);
  RestoreWriteColours();
}

// Blanks columns from..to (1-based) of a row with the clear attribute; row 25
// is never cleared.
void BlankCells(int row, int fromColumn, int toColumn) {
  if (row > kLastClearedRow) return;
  for (int c = fromColumn; c <= toColumn; ++c)
    video().cells[row - 1][c - 1] = pc::Cell{' ', clearCellAttribute};
}

// Blanks from a place to the end of row 24; nothing on row 25. Column 81 is
// the place behind a row that was written to its end.
void BlankToScreenEnd(int row, int column) {
  for (int r = row; r <= kLastClearedRow; ++r) BlankCells(r, r == row ? column : 1, pc::kColumns);
}

// The rows 1 to 24 move up one; row 24 becomes blank. Row 25 is left alone.
void ScrollUp() {
  auto& v = video();
  for (int r = 0; r < kLastClearedRow - 1; ++r)
    for (int c = 0; c < pc::kColumns; ++c) v.cells[r][c] = v.cells[r + 1][c];
  for (int c = 0; c < pc::kColumns; ++c) v.cells[kLastClearedRow - 1][c] = pc::Cell{' ', writeAttribute};
}

std::optional<pc::KeyStroke> PollKeyStroke() {
  if (!heldKeys.empty()) {
    pc::KeyStroke key = heldKeys.front();
    heldKeys.pop_front();
    return key;
  }
  return pc::machine().PollKey();
}

// Waits until the button the test names is released; keys typed meanwhile are kept.
template <typename Held>
void WaitForRelease(Held held) {
  while (held(pc::machine().Mouse())) {
    if (auto key = pc::machine().PollKey())
      heldKeys.push_back(*key);
    else if (held(pc::machine().Mouse()))  // the poll may have seen the release
      pc::machine().WaitForInput();
  }
}

}  // namespace

uint8_t CellAttribute(int text, int back) {
  // The cell has three bits of background: 8..15 show as 0..7 (14 as 6, which
  // start-up makes yellow through the palette) and never turn on blinking.
  int foreground = text & 15;
  int attribute = ((back & 7) << 4) | foreground;
  if (text >= 16 && text <= 31) attribute |= 0x80;
  return static_cast<uint8_t>(attribute);
}

// --- Writing -----------------------------------------------------------------

void PrintText(const std::string& text) { WriteCells(text, writeAttribute); }

void PrintLine(const std::string& text) {
  PrintText(text);
  auto& v = video();
  pastEndRow = -1;
  v.cursorColumn = 0;
  if (v.cursorRow < kLastClearedRow - 1)
    ++v.cursorRow;
  else if (v.cursorRow == kLastClearedRow - 1)
    ScrollUp();
  // On row 25 the line end only returns to column 1: that row is outside the
  // scrolling text rows.
}

void PrintNumber(float value) { PrintText(NumberText(value) + " "); }

void Locate(int row, int column) {
  if (row < 1) row = 1;
  if (row > pc::kRows) row = pc::kRows;
  if (column < 1) column = 1;
  pastEndRow = column > pc::kColumns ? row - 1 : -1;
  if (column > pc::kColumns) column = pc::kColumns;
  video().cursorRow = row - 1;
  video().cursorColumn = column - 1;
}

int CursorRow() { return video().cursorRow + 1; }
int CursorColumn() { return video().cursorColumn + 1 + (PastRowEnd() ? 1 : 0); }
void ShowCursor(bool visible) { video().cursorVisible = visible; }
void Beep() { pc::machine().Beep(); }

// --- Screen routines -----------------------------------------------------------

void ClearFromRow(int row) {
  Locate(row, 1);
  BlankToScreenEnd(CursorRow(), 1);
}

void ClearLineFromRow(int row) {
  Locate(row, 1);
  BlankCells(CursorRow(), 1, pc::kColumns);
}

void ClearToScreenEnd() { BlankToScreenEnd(CursorRow(), CursorColumn()); }

void ClearToLineEnd() { BlankCells(CursorRow(), CursorColumn(), pc::kColumns); }

void ClearScreen() {
  Locate(1, 1);
  ShowCursor(true);
  BlankToScreenEnd(1, 1);
}

void ApplyColours() {
  RestoreWriteColours();
  clearAttribute = backColour * 16 + textColour;
  clearCellAttribute = CellAttribute(textColour, backColour);
}

void PrintReverse(const std::string& text) {
  WriteInColours(text, backColour, textColour == 15 ? 14 : textColour);
}

void PrintBright(const std::string& text) {
  WriteInColours(text, textColour == 15 ? 14 : 15, backColour);
}

void PrintBlinking(const std::string& text) { WriteInColours(text, textColour + 16, backColour); }

void PrintMarked(const std::string& text) { WriteInColours(text, 0, 6); }

void PrintCentred(const std::string& text) {
  int column = 40 - static_cast<int>(text.size() / 2);
  Locate(CursorRow(), column);
  PrintLine(text);
}

SavedRow SaveRow(int row) {
  SavedRow saved;
  std::copy_n(video().cells[row - 1], pc::kColumns, saved.begin());
  return saved;
}

void RestoreRow(int row, const SavedRow& saved) {
  std::copy(saved.begin(), saved.end(), video().cells[row - 1]);
}

void BlankField(int n) {
  if (n <= 0) return;
  int row = CursorRow(), column = CursorColumn();
  PrintText(std::string(n, ' '));
  Locate(row, column);
}

// --- Keys ----------------------------------------------------------------------

char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string KeyCodeOf(pc::KeyStroke stroke) {
  // 0xE0 with a scan code is the second set of cursor keys of the enhanced keyboard.
  bool extended = stroke.character == 0 || (stroke.character == 0xE0 && stroke.scan != 0);
  if (extended) {
    char code = 0;
    switch (stroke.scan) {
      case 72: code = key::kUp; break;
      case 80: code = key::kDown; break;
      case 75: code = key::kLeft; break;
      case 77: code = key::kRight; break;
      case 73: code = key::kPgUp; break;
      case 81: code = key::kPgDn; break;
      case 71: code = key::kHome; break;
      case 79: code = key::kEnd; break;
      case 82: code = key::kIns; break;
      case 83: code = key::kDel; break;
      case 63: code = key::kF5; break;
      case 59: code = key::kF1; break;
      case 60: code = key::kF2; break;
      case 61: code = key::kF3; break;
      case 62: code = key::kF4; break;
      case 114: code = key::kCtrlPrtSc; break;
      case 152: code = key::kAltUp; break;
      case 160: code = key::kAltDown; break;
      case 155: code = key::kAltLeft; break;
      case 157: code = key::kAltRight; break;
      case 141: code = key::kCtrlUp; break;
      case 145: code = key::kCtrlDown; break;
      case 115: code = key::kCtrlLeft; break;
      case 116: code = key::kCtrlRight; break;
      default: return "";
    }
    return std::string(1, code);
  }
  unsigned char c = stroke.character;
  // Of the control codes only Ctrl+C, Backspace, Enter and Escape pass.
  if (c < 32 && c != 3 && c != 8 && c != 13 && c != 27) return "";
  return std::string(1, static_cast<char>(c));
}

std::string ReadKey() {
  auto stroke = PollKeyStroke();
  if (!stroke) return "";
  return KeyCodeOf(*stroke);
}

std::string NextKey() {
  for (;;) {
    if (auto stroke = PollKeyStroke()) {
      std::string code = KeyCodeOf(*stroke);
      if (!code.empty()) return code;
      continue;  // a key that gives nothing: look at the next one at once
    }
    pc::machine().WaitForInput();
  }
}

std::string WaitKey() {
  for (;;) {
    auto stroke = PollKeyStroke();
    if (stroke) {
      std::string code = KeyCodeOf(*stroke);
      if (!code.empty()) {
        code[0] = UpperCaseLetter(code[0]);
        return code;
      }
    }
    int m2 = 0, m3 = 0, m4 = 0;
    int buttons = MouseCall(3, m2, m3, m4);
    if (buttons == -1) return std::string(1, key::kEnter);
    if (buttons == -2) return std::string(1, key::kRightButton);
    if (!stroke) pc::machine().WaitForInput();
  }
}

// --- Mouse ---------------------------------------------------------------------

int MouseCall(int function, int& m2, int& m3, int& m4) {
  pc::Machine& m = pc::machine();
  if (function == 0) {
    if (mouseState == -31999) return 0;
    // Reset: the driver answers -1 and the number of buttons when it is there.
    if (!m.HasMouse()) return 0;
    m2 = 2;
    mouseState = -1;
    return -1;
  }
  if (function < 1 || function > 4) {
    m.Beep();
    m.Beep();
    return 0;
  }
  if (mouseState != -1) return 0;
  switch (function) {
    case 1:  // show and hide the pointer: the presenter draws none of its own
    case 2:
      return function;
    case 3: {
      pc::MouseState state = m.Mouse();
      m2 = (state.leftDown ? 1 : 0) | (state.rightDown ? 2 : 0);
      m3 = state.column * 8;
      m4 = state.row * 8;
      if (state.leftDown) {
        WaitForRelease([](const pc::MouseState& s) { return s.leftDown; });
        return -1;
      }
      if (state.rightDown) {
        WaitForRelease([](const pc::MouseState& s) { return s.rightDown; });
        return -2;
      }
      return (m3 + 4) / 8;
    }
    default:  // 4, set the pointer: a terminal pointer cannot be moved
      return function;
  }
}

// --- The error trap of the file routines ------------------------------------------

namespace {

// The error codes of the file routines.
constexpr int kBadFileNumber = 52, kFileNotFound = 53, kBadFileMode = 54, kDeviceError = 57;
constexpr int kDiskFull = 61, kPastEnd = 62, kBadFileName = 64, kTooManyFiles = 67;
constexpr int kPermissionDenied = 70, kAccessError = 75;

const std::string kEndOfFile(1, '\x1a');

void WaitForEnter() {
  while (NextKey() != std::string(1, key::kEnter)) {
  }
}

// Every failed file operation ends here: ioOk = 0. A missing or bad file, a bad
// file number and the end of the file are left to the caller; any other failure
// is also written at the cursor and waits for Enter.
void Trap(int code) {
  ioOk = 0;
  if (code == kBadFileNumber || code == kFileNotFound || code == kPastEnd || code == kBadFileName)
    return;
  PrintText("ERROR #" + NumberText(static_cast<float>(code)) + " IN STDIO MODULE");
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
  bool atEnd = false;      // a byte 26 or the physical end was read
};

std::map<int, OpenTextFile> openFiles;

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

// The names of the regular files of a directory (empty: the current one), sorted
// without regard to case.
std::vector<std::string> DirectoryFiles(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;  // also our own temporary files
    if (IsRegularFile(directory + name)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  return names;
}

// A wildcard match as the directory search does it: * any run, ? one character,
// letters without regard to case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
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
  auto it = openFiles.find(number);
  return it == openFiles.end() ? nullptr : &it->second;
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

// The next byte of an input file, or EOF at its end (a byte 26 ends it too).
int NextByte(OpenTextFile& file) {
  if (file.atEnd) return EOF;
  int c = std::getc(file.stream);
  if (c == EOF || c == 26) {
    if (c == EOF && std::ferror(file.stream)) TrapErrno();
    file.atEnd = true;
    return EOF;
  }
  return c;
}

int PeekByte(OpenTextFile& file) {
  int c = NextByte(file);
  if (c != EOF) std::ungetc(c, file.stream);
  return c;
}

// After a CR, a following LF belongs to the same line end.
void SkipLineFeed(OpenTextFile& file) {
  if (PeekByte(file) == '\n') NextByte(file);
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Reads to the end of the item: past a comma or a line end.
void SkipToItemEnd(OpenTextFile& file) {
  for (int c = NextByte(file); c != EOF; c = NextByte(file)) {
    if (c == ',') return;
    if (IsLineEnd(c)) {
      if (c == '\r') SkipLineFeed(file);
      return;
    }
  }
}

}  // namespace

// --- File routines --------------------------------------------------------------

std::string FindFileName(const std::string& name) {
  if (name.empty()) return "";
  if (IsRegularFile(name)) return name;
  auto [directory, base] = SplitPath(name);
  std::string wanted = Upper(base);
  for (const std::string& entry : DirectoryFiles(directory))
    if (Upper(entry) == wanted) return directory + entry;
  return "";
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
  } else if (letter == 'A') {
    file.stream = std::fopen(file.path.c_str(), "ab");
  } else if (!PrepareReplacement(file) || !OpenTemporary(file)) {
    file.stream = nullptr;
  }
  if (!file.stream) {
    TrapErrno();
    return ioOk;
  }
  openFiles[number] = file;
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

std::string ReadItem(int number) {
  int c = 0;
  OpenTextFile* file = StartRead(number, true, c);
  if (!file) return kEndOfFile;
  std::string item;
  if (c == '"') {
    // A quoted item runs to its closing quote (at most to the line end); what
    // follows the quote up to the comma or line end is dropped.
    for (c = NextByte(*file); c != EOF && c != '"' && !IsLineEnd(c); c = NextByte(*file))
      item += static_cast<char>(c);
    if (c == '"') SkipToItemEnd(*file);
    else if (c == '\r') SkipLineFeed(*file);
    return item;
  }
  for (; c != EOF && c != ',' && !IsLineEnd(c); c = NextByte(*file)) item += static_cast<char>(c);
  if (c == '\r') SkipLineFeed(*file);
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

std::string ReadLine(int number) {
  int c = 0;
  OpenTextFile* file = StartRead(number, false, c);
  if (!file) return kEndOfFile;
  std::string line;
  for (; c != EOF && !IsLineEnd(c); c = NextByte(*file)) line += static_cast<char>(c);
  if (c == '\r') SkipLineFeed(*file);
  return line;
}

void PrintTo(int number, const std::string& text) {
  ioOk = -1;
  OpenTextFile* file = FileFor(number, false);
  if (!file) return;
  if (file->writeFailed) {
    ioOk = 0;  // told once already; the old file stays
    return;
  }
  std::string line = text + "\r\n";
  if (std::fwrite(line.data(), 1, line.size(), file->stream) != line.size()) {
    file->writeFailed = true;
    TrapErrno();
  }
}

void CloseFile(int number) {
  ioOk = -1;
  OpenTextFile* file = FileOfNumber(number);
  if (!file) return;
  OpenTextFile closing = *file;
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

void ListFiles(const std::string& pattern) {
  ioOk = -1;
  constexpr int kColumnWidth = 16;
  auto [directory, namePattern] = SplitPath(pattern);
  std::vector<std::string> names;
  for (const std::string& name : DirectoryFiles(directory))
    if (MatchesPattern(name, namePattern)) names.push_back(name);
  if (names.empty()) {
    PrintLine("No files found");
    return;
  }
  // The list ends on row 24: a line end there would scroll the menu box away, so
  // names that do not fit are left out.
  constexpr int kLastListRow = pc::kRows - 1;
  const int left = std::min(CursorColumn(), pc::kColumns);
  for (const std::string& name : names) {
    int width = (static_cast<int>(name.size()) / kColumnWidth + 1) * kColumnWidth;
    if (CursorColumn() > left && CursorColumn() + width - 1 > pc::kColumns) {
      if (CursorRow() >= kLastListRow) return;
      PrintLine();
      Locate(CursorRow(), left);
    }
    PrintText(name + std::string(width - name.size(), ' '));
  }
  if (CursorRow() < kLastListRow) PrintLine();
}

// --- Start and end ---------------------------------------------------------------

namespace {

// The VEL.CFG read: the two colour numbers, then optionally sixteen palette entries.
bool WholeColourNumber(const std::string& item, int& colour) {
  if (item.empty() || item == kEndOfFile) return false;
  float value = ParseNumber(item);
  if (value < 0 || value > 15 || value != static_cast<float>(static_cast<int>(value))) return false;
  colour = static_cast<int>(value);
  return true;
}

// A palette entry "ab" with both digits 0..7 as its EGA value a + 8 x b, or -1.
int PaletteValue(const std::string& item) {
  float value = ParseNumber(item);
  if (value < 0 || value > 77 || value != static_cast<float>(static_cast<int>(value))) return -1;
  int a = static_cast<int>(value) / 10, b = static_cast<int>(value) % 10;
  if (a > 7 || b > 7) return -1;
  return a + 8 * b;
}

// The next number of the colour file. Numbers are read as numbers are: an empty
// line holds none, so it is passed over (a file ending in a blank line has no
// more entries, and a blank line between entries shifts none of them).
std::string NextColourItem() {
  std::string item = ReadItem(1);
  while (item.empty()) item = ReadItem(1);
  return item;
}

void ReadColourFile(const std::string& path) {
  if (!OpenFile(path, 1, "I")) return;
  pc::video.palette[6] = 62;
  int text = 0, back = 0;
  bool textGood = WholeColourNumber(NextColourItem(), text);
  bool backGood = WholeColourNumber(NextColourItem(), back);
  if (textGood && backGood) {
    textColour = text;
    backColour = back;
  }
  std::string item = NextColourItem();
  if (item != kEndOfFile) {
    uint8_t palette[16];
    int entries = 0;
    for (; entries < 16; ++entries) {
      if (entries > 0) item = NextColourItem();
      if (item == kEndOfFile) {
        PrintText("ERROR:NOT ENOUGH COLORS");
        WaitForEnter();
        break;
      }
      int value = PaletteValue(item);
      if (value < 0) {
        PrintText("ERROR:COLOR # TOO HIGH");
        WaitForEnter();
        break;
      }
      palette[entries] = static_cast<uint8_t>(value);
    }
    if (entries == 16) std::copy(palette, palette + 16, pc::video.palette);
  }
  CloseFile(1);
}

}  // namespace

std::string ColourFilePath() {
  const char* vel = std::getenv("VEL");
  std::string directory = vel ? vel : "";
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory + "VEL.CFG";
}

bool InitConsole() {
  bool colour = true;
  textColour = 7;
  backColour = 0;
  if (pc::machine().Monochrome())
    colour = false;
  else
    ReadColourFile(ColourFilePath());
  savedTextColour = textColour;
  savedBackColour = backColour;
  ApplyColours();
  ClearScreen();
  if (pc::machine().HasMouse()) {
    mouseState = 0;
    int m2 = 0, m3 = 0, m4 = 0;
    MouseCall(0, m2, m3, m4);
  } else {
    mouseState = -31999;
  }
  return colour;
}

void RestoreConsole() {
  textColour = savedTextColour;
  backColour = savedBackColour;
  ApplyColours();
  ClearToScreenEnd();
  PrintLine();
  pc::machine().Flush();
}

// --- State ---------------------------------------------------------------------

void ResetConsoleState() {
  textColour = 7;
  backColour = 0;
  savedTextColour = 7;
  savedBackColour = 0;
  clearAttribute = 7;
  ioOk = -1;
  mouseState = -31999;
  writeAttribute = 0x07;
  clearCellAttribute = 0x07;
  pastEndRow = -1;
  heldKeys.clear();
  // Files left open by an interrupted scenario are dropped; whole-file output
  // that was never closed leaves the old file as it was.
  for (auto& [number, file] : openFiles) DropOpenFile(file);
  openFiles.clear();
}
