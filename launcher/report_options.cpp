#include "launcher/report_options.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "launcher/files.h"
#include "launcher/keyboard.h"
#include "launcher/programs.h"
#include "launcher/screen.h"
#include "launcher/terminal.h"

namespace darvrun {

bool textEndOfFile = true;
bool textReadStopped = false;

namespace {

constexpr char kReportFile[] = "REPORT.LIS";
constexpr char kNewLine[] = "\n\r";
constexpr size_t kShownWidth = 79;
constexpr char kPrintingCancelled[] = "Printing cancelled";

// A page is 23 lines, the first still on the screen with the prompt: 22 when the
// terminal has 24 rows.
int PageLines() { return CurrentScreen().Rows() - 2; }

std::FILE* textFile = nullptr;
std::function<void(int)> secondTickWait;
// How long a printer destination may take no byte before the copy is given up.
std::chrono::milliseconds printerPatience{10000};
// A long line is read on in blocks of this many bytes, with a look at the
// keyboard between them.
constexpr size_t kLineBlock = 65536;
// How often the opening of a FIFO that nobody reads yet is tried again.
constexpr std::chrono::milliseconds kOpenRetry{100};

enum class Action { View, Print, Port, RunAgain, Exit };

struct Option {
  char shown;
  const char* description;
  char other;  // the lower-case letter also accepted, or 0
  char echo;   // 0: nothing is echoed
  Action action;
};

constexpr Option kOptions[] = {
    {'V', "View on screen.", 'v', 'V', Action::View},
    {'P', "Print (using DOS - PRINT command)", 'p', 'P', Action::Print},
    {'1', "LPT1: Print queue", 0, '1', Action::Port},
    {'2', "LPT2: Print queue", 0, '2', Action::Port},
    {'3', "LPT3: Print queue", 0, '3', Action::Port},
    {'R', "Return to D.A.R.V.", 'r', 0, Action::RunAgain},
    {'E', "Exit to DOS.", 'e', 0, Action::Exit},
};

// Row 18 of the box, the arrows written with character codes.
const std::string kArrowRow =
    "\xBA" + std::string(16, ' ') + "\xB3" + "\\\\62\\\\62   \\\\60\\\\60" + "\xB3" + std::string(52, ' ') + "\xBA";

std::string DoubleBorder(char left, char right) { return left + std::string(77, '\xCD') + right; }

std::string OptionRow(const Option& option) {
  std::string description = option.description;
  description.resize(50, ' ');
  return "\xBA" + std::string(16, ' ') + "\xB3   " + option.shown + "   \xB3  " + description + "\xBA";
}

std::vector<std::string> BoxLines() {
  std::string divider = "\xC7" + std::string(77, '\xC4') + "\xB6";
  divider[17] = divider[25] = '\xC2';
  std::vector<std::string> lines{
      DoubleBorder('\xC9', '\xBB'),
      "\xBA" + std::string(17, ' ') + "D.A.R.V   REPORT OPTIONS:" + std::string(35, ' ') + "\xBA",
      divider};
  for (const Option& option : kOptions) lines.push_back(OptionRow(option));
  lines.push_back(kArrowRow);
  lines.push_back(DoubleBorder('\xC8', '\xBC'));
  return lines;
}

void DrawBox() {
  PositionCursor(8, 1);
  for (const std::string& line : BoxLines()) WriteScreenText(line + kNewLine);
}

const Option* FindOption(int key) {
  for (const Option& option : kOptions)
    if (key != 0 && (key == option.shown || key == option.other)) return &option;
  return nullptr;
}

void WrongKey() {
  WriteScreenText("\a");
  PositionCursor(18, 9);
  WriteScreenText(std::string("Please ") + kNewLine);
  WaitSecondTicks(1);
  PositionCursor(18, 29);
  WriteScreenText(std::string("Press correct key ") + kNewLine);
  WaitSecondTicks(2);
  PositionCursor(18, 1);
  WriteScreenText(kArrowRow + kNewLine);
}

void WaitForAnyKey() {
  WriteScreenText(std::string(kNewLine) + "Strike a key when ready . . ." + kNewLine);
  ReadCharacter();
}

// PRINT hands the report to the spooler. When it fails, its own message stays
// on the screen until a key is struck.
void PrintReport() {
  PositionCursor(20, 1);
  RunResult result = RunProgram("PRINT", {FindFile(kReportFile).value_or(kReportFile)}, ChildMode::Watched);
  if (result.cancelled) ShowErrorText(kPrintingCancelled);
  if (!result.started || result.status != 0) WaitForAnyKey();
  RunCommandInterpreter({"CLS"});
}

// Rows 20 to 23 are blanked before the copy, so whatever the copy or the printer
// command says stays visible under the box.
void CopyToPort(char digit) {
  ClearRowsFrom(20);
  PositionCursor(20, 1);
  if (std::optional<std::string> report = FindFile(kReportFile))
    CopyFileTo(*report, std::string("LPT") + digit);
  else
    TellIfNotAFile(kReportFile);
}

// The DOS error that matches a failure of the system, when there is one.
std::optional<int> DosErrorCode(int error, bool creating) {
  switch (error) {
    case ENOENT: return creating ? 3 : 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return 5;
    case ENOMEM: return 8;
    default: return std::nullopt;
  }
}

std::string NotAFileText(std::string_view name) { return std::string(name) + " is not a regular file"; }

void ShowFailure(int error, bool creating) {
  if (std::optional<int> code = DosErrorCode(error, creating)) ShowSystemError(*code);
  else ShowErrorText(std::strerror(error));
}

// Where a copy goes: a file descriptor, and the printer command behind it when
// it is a pipe. A printer port that is a regular file is added to, not replaced.
struct Destination {
  int fd = -1;
  std::optional<PipedProgram> printer;
  bool appended = false;
};

bool IsPrinterPort(std::string_view name) {
  return name.size() == 4 && (name.substr(0, 3) == "LPT" || name.substr(0, 3) == "lpt") && name[3] >= '1' &&
         name[3] <= '3';
}

bool SameFile(int a, int b) {
  struct stat first {}, second {};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// How a copy to a destination that may block ends.
enum class CopyEnd { Done, Cancelled, NotReady, Failed };

void TellCopyEnd(CopyEnd end, int error) {
  if (end == CopyEnd::Cancelled) ShowErrorText(kPrintingCancelled);
  if (end == CopyEnd::NotReady) ShowErrorText("Printer not ready");
  if (end == CopyEnd::Failed) ShowFailure(error, false);
}

// Waits until the descriptor (unless -1) is ready for the events while watching
// the keyboard: Escape or Ctrl+C cancel; other keys are kept for the box.
CopyEnd AwaitDestination(int fd, short events, KeyClock::time_point deadline) {
  for (;;) {
    WaitEnd end = WaitForKeyOr(fd, events, deadline);
    if (end.what == WaitEnd::Ready) return CopyEnd::Done;
    if (end.what == WaitEnd::TimedOut) return CopyEnd::NotReady;
    if (IsCancelKey(end.key)) return CopyEnd::Cancelled;
    KeepKey(end.key);
  }
}

// Opens the path for writing without blocking: a FIFO that nobody reads yet is
// tried again until someone does, the patience runs out or the user cancels.
int OpenWithoutBlocking(const std::string& path, bool append, CopyEnd& end, int& error) {
  auto deadline = KeyClock::now() + printerPatience;
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0);
  for (;;) {
    int fd = open(path.c_str(), flags, 0666);
    error = errno;
    if (fd >= 0 || error != ENXIO) {
      end = fd >= 0 ? CopyEnd::Done : CopyEnd::Failed;
      return fd;
    }
    end = AwaitDestination(-1, 0, std::min(deadline, KeyClock::now() + kOpenRetry));
    if (end == CopyEnd::Cancelled || KeyClock::now() >= deadline) return -1;
  }
}

// The destination is emptied only once it is known not to be the source itself
// (through another name or a link). A printer port that names a file is added
// to, as darv adds its labels and reports to it: what was printed before stays.
std::optional<Destination> OpenDestination(std::string_view name, int source) {
  std::string path(name);
  bool port = IsPrinterPort(name);
  if (port) {
    std::string setting = GetEnvironmentValue(name);
    if (setting.empty() || setting[0] == '|') {
      std::string command = setting.empty() ? "lp -o raw" : setting.substr(1);
      std::optional<PipedProgram> printer = StartWithPipe({CommandInterpreterPath(), "-c", command});
      if (!printer) {
        ShowErrorText("The printer command could not be started");
        return std::nullopt;
      }
      return Destination{printer->input, printer};
    }
    path = setting;
  }
  CopyEnd end;
  int error = 0;
  int fd = OpenWithoutBlocking(path, port, end, error);
  if (fd < 0) {
    if (end == CopyEnd::Failed) ShowFailure(error, true);
    else TellCopyEnd(end, 0);
    return std::nullopt;
  }
  if (SameFile(fd, source)) {
    close(fd);
    ShowErrorText("File cannot be copied onto itself");
    return std::nullopt;
  }
  struct stat status {};
  if (!port && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) != 0) {
    ShowFailure(errno, true);
    close(fd);
    return std::nullopt;
  }
  return Destination{fd, std::nullopt, port};
}

// Writes all of the bytes to a destination that may take them slowly or not at
// all: given up when it takes nothing for the patience.
CopyEnd WriteAll(int fd, const char* bytes, size_t size, int& error) {
  auto deadline = KeyClock::now() + printerPatience;
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<size_t>(written);
      deadline = KeyClock::now() + printerPatience;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (CopyEnd end = AwaitDestination(fd, POLLOUT, deadline); end != CopyEnd::Done) return end;
    } else if (written == 0 || errno != EINTR) {
      error = written < 0 ? errno : EIO;
      return CopyEnd::Failed;
    }
  }
  return CopyEnd::Done;
}

// Copies until the end of the source.
CopyEnd CopyBytes(int from, int to, std::vector<char>& buffer, int& error) {
  for (;;) {
    ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      return CopyEnd::Failed;
    }
    if (got == 0) return CopyEnd::Done;
    if (CopyEnd end = WriteAll(to, buffer.data(), static_cast<size_t>(got), error); end != CopyEnd::Done) return end;
  }
}

void CloseDestination(Destination& destination, int source) {
  if (destination.printer) {
    RunResult result = FinishPipedProgram(*destination.printer);
    if (result.cancelled) TellCopyEnd(CopyEnd::Cancelled, 0);
    else if (result.status != 0) ShowErrorText("The printer command failed");
    return;
  }
  // A copy takes the report's date; a device has none to set, and a printer
  // file added to keeps the date of its last addition.
  struct stat status {};
  if (!destination.appended && fstat(source, &status) == 0) {
    timespec times[2] = {status.st_atim, status.st_mtim};
    futimens(destination.fd, times);
  }
  if (close(destination.fd) != 0) ShowFailure(errno, true);
}

// A copy given up: a printer command is ended before it prints a part.
void AbandonDestination(Destination& destination) {
  if (destination.printer) StopPipedProgram(*destination.printer);
  else close(destination.fd);
}

}  // namespace

BoxChoice ShowReportOptions() {
  for (;;) {
    DrawBox();
    const Option* option = nullptr;
    while (!option) {
      PositionCursor(18, 22);
      option = FindOption(ReadKeyCode());
      if (!option) WrongKey();
    }
    if (option->echo) WriteScreenText(std::string(1, option->echo) + kNewLine);
    switch (option->action) {
      case Action::View: ViewReport(); break;
      case Action::Print: PrintReport(); break;
      case Action::Port: CopyToPort(option->shown); break;
      case Action::RunAgain: return BoxChoice::RunAgain;
      case Action::Exit: return BoxChoice::Exit;
    }
  }
}

void ViewReport() {
  PositionCursor(20, 1);
  if (!FindFile(kReportFile)) TellIfNotAFile(kReportFile);
  int lineCounter = 1;
  std::string line;
  ReadTextLine(kReportFile, line);
  while (!textReadStopped) {
    // The line ends at its line feed even when a zero byte ends its text early.
    WriteScreenText(line.substr(0, kShownWidth));
    WriteScreenText(kNewLine);
    if (++lineCounter > PageLines()) {
      WriteScreenText(std::string(kNewLine) + "[ENTER] for more, [ESC] to cancel .. ");
      int key = ReadKeyCode();
      WriteScreenText(kNewLine);
      if (key == kEscapeKey) break;
      lineCounter = 1;
    }
    ReadTextLine("", line);
    if (textReadStopped) break;
    if (textEndOfFile) {
      WaitForAnyKey();
      break;
    }
  }
  CloseTextFile();
  RunCommandInterpreter({"CLS"});
}

// Escape typed meanwhile stops the reading of a long line; Ctrl+C ends the
// launcher; other keys are kept for the pager's prompts.
bool StopTyped() {
  if (!HasKeyboard()) return false;
  for (;;) {
    WaitEnd end = WaitForKeyOr(-1, 0, KeyClock::now());
    if (end.what != WaitEnd::Key) return false;
    if (end.key == kBreakKey || end.key == kEndOfInput) throw LauncherBreak{};
    if (end.key == kEscapeKey) return true;
    KeepKey(end.key);
  }
}

void ReadTextLine(std::string_view fileName, std::string& line) {
  line.clear();
  textReadStopped = false;
  if (!fileName.empty()) {
    fileName.remove_prefix(std::min(fileName.find_first_not_of(' '), fileName.size()));
    CloseTextFile();
    std::optional<std::string> path = FindFile(fileName);
    bool notAFile = false;
    int fd = path ? OpenForReading(*path, notAFile) : -1;
    if (fd >= 0 && !(textFile = fdopen(fd, "rb"))) close(fd);
    if (textFile) textEndOfFile = false;
  }
  if (!textFile) {
    textEndOfFile = true;
    return;
  }
  for (size_t count = 1;; ++count) {
    int byte = std::getc(textFile);
    if (byte == EOF) {
      textEndOfFile = true;
      return;
    }
    if (byte == '\n') return;
    if (byte != '\r' && line.size() < kLineLimit) line += static_cast<char>(byte);
    if (count % kLineBlock == 0 && StopTyped()) {
      textReadStopped = textEndOfFile = true;
      return;
    }
  }
}

void CloseTextFile() {
  if (textFile) std::fclose(textFile);
  textFile = nullptr;
}

void CopyFileTo(std::string_view source, std::string_view destination) {
  std::vector<char> buffer;
  try {
    buffer.resize(65520);
  } catch (const std::bad_alloc&) {
    try {
      buffer.resize(4096);
    } catch (const std::bad_alloc&) {
      ShowSystemError(8);
      return;
    }
  }
  bool notAFile = false;
  int from = OpenForReading(std::string(source), notAFile);
  if (from < 0) {
    if (notAFile) ShowErrorText(NotAFileText(source));
    else ShowFailure(errno, false);
    return;
  }
  std::optional<Destination> to = OpenDestination(destination, from);
  if (to) {
    int error = 0;
    CopyEnd end = CopyBytes(from, to->fd, buffer, error);
    if (end == CopyEnd::Cancelled || end == CopyEnd::NotReady) AbandonDestination(*to);
    TellCopyEnd(end, error);
    if (end == CopyEnd::Done || end == CopyEnd::Failed) CloseDestination(*to, from);
  }
  close(from);
}

void ShowSystemError(int code) {
  static const char* const kTexts[] = {
      "",
      "Invalid function number",
      "File not found",
      "Path not found",
      "Too many open files",
      "Access denied",
      "Invalid handle",
      "Memory control blocks destroyed",
      "Insufficient memory",
      "Invalid memory block address",
      "Invalid environment",
      "Invalid format",
      "Invalid access code",
      "Invalid data",
      "",
      "Invalid drive specified",
      "Attempted to remove the current directory",
      "Not same device",
      "No more files",
  };
  bool known = code > 0 && code < static_cast<int>(std::size(kTexts)) && kTexts[code][0] != '\0';
  ShowErrorText(known ? kTexts[code] : ("Error " + std::to_string(code)).c_str());
}

bool TellIfNotAFile(std::string_view name) {
  std::optional<std::string> other = FindOtherThanFile(name);
  if (other) ShowErrorText(NotAFileText(*other));
  return other.has_value();
}

void ShowErrorText(std::string_view text) {
  WriteScreenText("*** ERROR ***  " + std::string(text) + kNewLine);
}

void WaitSecondTicks(int count) {
  if (secondTickWait) {
    secondTickWait(count);
    return;
  }
  using namespace std::chrono;
  for (int tick = 0; tick < count; ++tick) {
    auto untilTick = floor<seconds>(system_clock::now()) + seconds(1) - system_clock::now();
    DropKeysUntil(KeyClock::now() + untilTick);
  }
}

void SetSecondTickWait(std::function<void(int)> wait) { secondTickWait = std::move(wait); }

void SetPrinterPatience(std::chrono::milliseconds patience) { printerPatience = patience; }

}  // namespace darvrun
