#include "launcher/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "launcher/cp437.h"

namespace darvrun {
namespace {

// Restores the scroll region without moving the cursor.
constexpr char kResetRegion[] = "\x1b" "7" "\x1b[r" "\x1b" "8";

struct TerminalState {
  termios saved{};
  termios mode{};        // the launcher's own mode, taken again after a stop
  bool started = false;  // standard input is a terminal whose mode was saved
  volatile sig_atomic_t raw = 0;
  volatile sig_atomic_t regionSet = 0;
  volatile sig_atomic_t lent = 0;     // an interactive program has the terminal
  volatile sig_atomic_t repaint = 0;  // the screen is to be drawn again
  volatile sig_atomic_t resized = 0;
  bool tooSmall = false;   // the notice shows; output goes to the model only, keys are dropped
  int noticeRows = 0;      // the rows the notice takes
  int windowRows = kScreenRows;
  volatile sig_atomic_t leftScreen = 0;  // the cursor went below the screen for good
  int wake[2] = {-1, -1};  // signal handlers write here to end a wait
  // The program running, to which SIGTERM and SIGHUP are passed on: its pid, or
  // minus the pid for the process group of a watched program; 0 for none.
  volatile sig_atomic_t child = 0;
  volatile sig_atomic_t pendingSignal = 0;  // passed on, to end the launcher after the child
  bool cursorKnown = false;  // the model's cursor is the terminal's
  ScreenModel model;         // what the launcher has written, to draw the screen again from
  std::string output;
};

TerminalState terminal;

// Waits until the descriptor is ready; false when poll itself fails.
bool AwaitReady(int fd, short events, int timeout) {
  pollfd ready{fd, events, 0};
  int got = poll(&ready, 1, timeout);
  return got >= 0 || errno == EINTR;
}

// A terminal set to non-blocking mode (by whoever started us) is waited for.
void WriteAll(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && AwaitReady(STDOUT_FILENO, POLLOUT, -1)) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

void Send(const char* text) {
  if (!terminal.tooSmall) terminal.output += text;
}

void SendCharacter(uint8_t byte) {
  if (!terminal.tooSmall) AppendCp437AsUtf8(terminal.output, byte);
}

void ResetRegion() {
  if (!terminal.regionSet) return;
  Send(kResetRegion);
  terminal.regionSet = 0;
}

// Confines scrolling to the 25 rows of the PC screen on a taller terminal.
void SetRegion() {
  if (terminal.regionSet) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row <= kScreenRows) return;
  Send("\x1b[1;25r");
  terminal.regionSet = 1;
}

termios RawMode(termios mode) {
  mode.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  mode.c_oflag &= ~OPOST;
  mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag = (mode.c_cflag & ~(CSIZE | PARENB)) | CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

void EnterRawMode(bool outputProcessing = false) {
  if (!terminal.started) return;
  termios raw = RawMode(terminal.saved);
  if (outputProcessing) raw.c_oflag |= terminal.saved.c_oflag & OPOST;
  terminal.mode = raw;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) terminal.raw = 1;
}

void LeaveRawMode(int when) {
  if (!terminal.raw) return;
  tcsetattr(STDIN_FILENO, when, &terminal.saved);
  terminal.raw = 0;
}

// Appends the decimal digits of a number from 0 up; async-signal-safe.
size_t AppendDecimal(char* out, int number) {
  char digits[12];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  for (size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  return count;
}

// The launcher's last output: the cursor to the start of a line below all it
// drew (the window scrolled when that is past its last row), then the note and
// a line end when there is a note. The shell's prompt comes there, not inside
// the box. Where a program run last left the cursor, it stays. Once only;
// async-signal-safe. Pre: the scroll region is reset.
void WriteFreshLine(const char* note) {
  if (!terminal.started || terminal.leftScreen) return;
  terminal.leftScreen = 1;
  char bytes[96];
  size_t size = 0;
  auto append = [&](const char* text) {
    while (*text && size < sizeof bytes) bytes[size++] = *text++;
  };
  int row = terminal.tooSmall ? terminal.noticeRows + 1 : terminal.cursorKnown ? terminal.model.FreshLineRow() : 0;
  if (row > 0) {
    append("\x1b[");
    size += AppendDecimal(bytes + size, std::min(row, terminal.windowRows));
    append(";1H");
    if (row > terminal.windowRows) append("\r\n");
  }
  if (*note) {
    append(note);
    append("\r\n");
  }
  write(STDOUT_FILENO, bytes, size);
}

// Only what is safe in a signal handler: the region reset, the fresh line, the
// saved mode.
void OnFatalSignal(int signal) {
  if (terminal.regionSet) write(STDOUT_FILENO, kResetRegion, sizeof kResetRegion - 1);
  terminal.regionSet = 0;
  if (terminal.raw && !terminal.lent) WriteFreshLine("");
  if (terminal.raw) tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Wake() {
  if (terminal.wake[1] >= 0) write(terminal.wake[1], "", 1);
}

// Ctrl+Z from outside (the launcher reads Ctrl+Z as a key): the terminal is put
// back before the launcher stops; an interactive program stops with it.
void OnStop(int) {
  int error = errno;
  if (terminal.lent) {
    if (terminal.child > 0) kill(static_cast<pid_t>(terminal.child), SIGTSTP);
  } else if (terminal.raw) {
    if (terminal.regionSet) write(STDOUT_FILENO, kResetRegion, sizeof kResetRegion - 1);
    terminal.regionSet = 0;
    constexpr char kToBottom[] = "\x1b[999;1H\r\n";
    write(STDOUT_FILENO, kToBottom, sizeof kToBottom - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
  }
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);
  std::signal(SIGTSTP, OnStop);  // continued
  errno = error;
}

void OnResize(int) {
  int error = errno;
  terminal.resized = 1;
  Wake();
  errno = error;
}

// Going on after a stop: the launcher's mode again, and the screen drawn again.
void OnContinue(int) {
  int error = errno;
  if (!terminal.lent && terminal.raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.mode);
    terminal.resized = 1;  // the window may have changed meanwhile; drawn again either way
    Wake();
  }
  errno = error;
}

// SIGTERM or SIGHUP while a program runs: it gets the signal, and the launcher
// ends once it has ended (the terminal put back first).
void OnTerminate(int signal) {
  if (!terminal.child) {
    OnFatalSignal(signal);
    return;
  }
  int error = errno;
  kill(static_cast<pid_t>(terminal.child), signal);
  terminal.pendingSignal = signal;
  errno = error;
}

enum class Polled { Input, Ready, TimedOut };

// The screen as the launcher wrote it, drawn again whole.
void Repaint() {
  terminal.regionSet = 0;
  SetRegion();
  Send("\x1b[H\x1b[2J");
  for (int row = 1; row <= terminal.model.Rows(); ++row) {
    std::string cells = terminal.model.TrimmedRow(row);
    if (cells.empty()) continue;
    Send(("\x1b[" + std::to_string(row) + ";1H").c_str());
    for (char cell : cells) SendCharacter(static_cast<uint8_t>(cell));
  }
  Send(("\x1b[" + std::to_string(terminal.model.row()) + ";" + std::to_string(terminal.model.column()) + "H").c_str());
  terminal.cursorKnown = true;
  FlushTerminal();
}

// The launcher needs 80 x 24; row 25, when there is one, is used as on the PC.
// A smaller window gets a notice, the needed size first, wrapped to the window,
// until it is made larger. True when the size is enough.
bool CheckSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return true;
  terminal.windowRows = size.ws_row;
  terminal.tooSmall = size.ws_col < kScreenColumns || size.ws_row < kScreenRows - 1;
  if (terminal.tooSmall) {
    terminal.output.clear();
    std::vector<std::string> lines = TooSmallNotice(size.ws_col, size.ws_row);
    std::string notice = "\x1b[r\x1b[2J";
    for (size_t i = 0; i < lines.size(); ++i) notice += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
    WriteAll(notice.data(), notice.size());
    terminal.noticeRows = static_cast<int>(lines.size());
    terminal.regionSet = 0;
    return false;
  }
  terminal.model.SetRows(std::min<int>(size.ws_row, kScreenRows));
  return true;
}

// What the signal handlers left to do.
void HandleTerminalEvents() {
  char drained[16];
  while (terminal.wake[0] >= 0 && read(terminal.wake[0], drained, sizeof drained) > 0) {}
  if (terminal.resized) {
    terminal.resized = 0;
    if (CheckSize()) terminal.repaint = 1;
  }
  if (terminal.repaint) {
    terminal.repaint = 0;
    Repaint();
  }
}

// Waits for terminal input, or for `fd` (unless -1) to be ready, until the
// deadline; a signal's work (a repaint) is done on the way.
Polled PollTerminal(int fd, short events, std::optional<KeyClock::time_point> deadline) {
  for (;;) {
    HandleTerminalEvents();
    pollfd ready[3] = {{STDIN_FILENO, POLLIN, 0}, {fd, events, 0}, {terminal.wake[0], POLLIN, 0}};
    int got = poll(ready, 3, MillisecondsUntil(deadline));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Polled::TimedOut;
    if (fd >= 0 && ready[1].revents) return Polled::Ready;
    if (ready[0].revents) return Polled::Input;
  }
}

class StandardInput : public ByteSource {
 public:
  std::optional<uint8_t> NextByte(std::optional<std::chrono::milliseconds> wait) override {
    std::optional<KeyClock::time_point> deadline;
    if (wait) deadline = KeyClock::now() + *wait;
    while (next_ >= size_) {
      if (ended_ || PollTerminal(-1, 0, deadline) == Polled::TimedOut) return std::nullopt;
      Fill();
    }
    return buffer_[next_++];
  }
  bool Ended() const override { return ended_ && next_ >= size_; }
  bool Buffered() const { return next_ < size_; }

  // Reads what has been typed. Nothing yet (a non-blocking terminal, a signal)
  // is no end of input; only an end of file or a failed read is.
  void Fill() {
    ssize_t got = read(STDIN_FILENO, buffer_, sizeof buffer_);
    if (got > 0 && terminal.tooSmall) {
      // Keys typed while the notice shows are dropped, unseen; Ctrl+C still acts.
      if (std::find(buffer_, buffer_ + got, kBreakKey) == buffer_ + got) return;
      buffer_[0] = kBreakKey;
      got = 1;
    }
    if (got > 0) {
      size_ = static_cast<size_t>(got);
      next_ = 0;
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      ended_ = true;
    }
  }

 private:
  uint8_t buffer_[64];
  size_t size_ = 0;
  size_t next_ = 0;
  bool ended_ = false;
};

StandardInput standardInput;

}  // namespace

void StartTerminal() {
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that ends early must not end us
  terminal.started = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &terminal.saved) == 0;
  EnterRawMode();
  for (int signal : {SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, OnFatalSignal);
  for (int signal : {SIGTERM, SIGHUP}) std::signal(signal, OnTerminate);
  if (pipe2(terminal.wake, O_NONBLOCK | O_CLOEXEC) != 0) terminal.wake[0] = terminal.wake[1] = -1;
  std::signal(SIGTSTP, OnStop);
  std::signal(SIGCONT, OnContinue);
  std::signal(SIGWINCH, OnResize);
  std::atexit(RestoreTerminal);
  if (terminal.started) CheckSize();
}

std::vector<std::string> TooSmallNotice(int columns, int rows) {
  std::string text = "80x24 needed: darvrun needs a window of at least 80 x 24 characters; this one is " +
                     std::to_string(columns) + " x " + std::to_string(rows) + ". Make it larger to go on.";
  // Words in lines short of the last column; a word longer than that is cut.
  const size_t width = static_cast<size_t>(std::max(columns - 1, 1));
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, ""));
    line += (line.empty() ? "" : " ") + word;
    for (; line.size() > width; line.erase(0, width)) lines.push_back(line.substr(0, width));
  }
  if (!line.empty()) lines.push_back(line);
  lines.resize(std::min(lines.size(), static_cast<size_t>(std::max(rows, 0))));
  return lines;
}

void LeaveScreen(const char* note) {
  ResetRegion();
  FlushTerminal();
  WriteFreshLine(note);
}

void RestoreTerminal() {
  LeaveScreen("");
  LeaveRawMode(TCSAFLUSH);  // type-ahead does not spill into the shell
}

void SetRunningChild(pid_t pid, bool ownGroup) { terminal.child = ownGroup ? -pid : pid; }

void EndIfSignalled() {
  int signal = terminal.pendingSignal;
  if (!signal) return;
  RestoreTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void HandTerminalToChild() {
  ResetRegion();
  FlushTerminal();
  LeaveRawMode(TCSADRAIN);
  terminal.lent = 1;
  terminal.cursorKnown = false;
}

void ShareTerminalOutput() {
  ResetRegion();
  FlushTerminal();
  EnterRawMode(true);
  terminal.cursorKnown = false;
}

void TakeTerminalBack() {
  EnterRawMode();
  // What an interactive program left on the screen is not known here.
  if (terminal.lent) terminal.model.ClearScreen();
  terminal.lent = 0;
  terminal.repaint = 0;
  terminal.resized = 0;
  terminal.cursorKnown = false;
  if (terminal.started) CheckSize();
}

void FlushTerminal() {
  WriteAll(terminal.output.data(), terminal.output.size());
  terminal.output.clear();
}

void TerminalScreen::WriteByte(uint8_t byte) {
  bool lastColumn = terminal.model.column() == kScreenColumns;
  terminal.model.WriteByte(byte);
  if (byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a') {
    const char control[] = {static_cast<char>(byte), '\0'};
    Send(control);
    return;
  }
  SendCharacter(byte);
  // The PC moves on to the next row at once; a terminal holds the cursor at the margin.
  if (terminal.cursorKnown && lastColumn) Send("\r\n");
}

void TerminalScreen::MoveCursor(int row, int column) {
  SetRegion();
  terminal.model.MoveCursor(row, column);
  terminal.cursorKnown = true;
  Send(("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H").c_str());
}

int TerminalScreen::Rows() const { return terminal.model.Rows(); }

void TerminalScreen::ClearScreen() {
  SetRegion();
  terminal.model.ClearScreen();
  terminal.cursorKnown = true;
  Send("\x1b[H\x1b[2J");
}

int TerminalKeyboard::NextKey() {
  FlushTerminal();
  return DecodeKey(standardInput);
}

WaitEnd TerminalKeyboard::WaitFor(int fd, short events, std::optional<KeyClock::time_point> deadline) {
  FlushTerminal();
  for (;;) {
    if (standardInput.Buffered()) {
      if (int key = DecodeKeyFrom(*standardInput.NextByte(std::chrono::milliseconds(0)), standardInput))
        return {WaitEnd::Key, key};
      continue;
    }
    if (standardInput.Ended()) return {WaitEnd::Key, kEndOfInput};
    switch (PollTerminal(fd, events, deadline)) {
      case Polled::Input: standardInput.Fill(); break;
      case Polled::Ready: return {WaitEnd::Ready};
      case Polled::TimedOut: return {WaitEnd::TimedOut};
    }
  }
}

}  // namespace darvrun
