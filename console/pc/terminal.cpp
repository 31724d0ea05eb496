#include "console/pc/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/pc/key_decoder.h"
#include "console/pc/presenter.h"
#include "console/pc/terminal_kind.h"

namespace pc {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

// What the signal handlers use, all set up before they are installed: the
// terminal modes, the fixed bytes that undo our settings, and the self-pipe
// that wakes the input wait.
struct termios savedModes;
struct termios rawModes;
std::atomic<bool> rawActive{false};     // our modes are in force
std::atomic<bool> stoppedBySignal{false};
std::atomic<bool> resizePending{false};
char restoreBytes[64];
size_t restoreLength = 0;
bool mouseReporting = false;
std::string programName;  // as the user knows it, for the too-small notice
int wakePipe[2] = {-1, -1};
void (*terminationHook)() = nullptr;
std::atomic<int> terminationPending{0};  // the signal whose end waits for the hook

// write() until everything is out, also when the terminal was left
// non-blocking (an outside program may do that); async-signal-safe.
void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(kOut, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        struct pollfd room {kOut, POLLOUT, 0};
        if (poll(&room, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteAll(const std::string& bytes) { WriteAll(bytes.data(), bytes.size()); }

void Wake() {
  char byte = 0;
  if (wakePipe[1] >= 0) (void)!write(wakePipe[1], &byte, 1);
}

// tcsetattr, again when a signal cut it short; async-signal-safe.
bool SetModes(int when, const struct termios& modes) {
  while (tcsetattr(kIn, when, &modes) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Puts our modes in force: raw input, line wrap at the right margin (the
// presenter counts on it), mouse reports. Async-signal-safe (the SIGCONT path).
bool EnterRawMode() {
  if (!SetModes(TCSADRAIN, rawModes)) return false;
  constexpr char kAutoWrap[] = "\x1b[?7h";
  WriteAll(kAutoWrap, sizeof kAutoWrap - 1);
  if (mouseReporting) WriteAll(kMouseOn, sizeof kMouseOn - 1);
  rawActive = true;
  return true;
}

void OnResize(int) {
  int saved = errno;
  resizePending = true;
  Wake();
  errno = saved;
}

// The outside program running with the terminal, or 0 (SetRunningChild).
std::atomic<pid_t> runningChild{0};

// The signal's own end, with the terminal back as it was.
[[noreturn]] void EndBySignal(int signalNumber) {
  EmergencyRestore();
  signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);
}

bool EndsWithHook(int signalNumber) {
  return terminationHook != nullptr && (signalNumber == SIGTERM || signalNumber == SIGHUP);
}

// Every signal whose default ends the process: the terminal back as it was,
// then the signal's own end. SIGTERM and SIGHUP with a termination hook wait
// for the next look at input, where the hook can run safely. Once one waits,
// further ones (a closed window sends more than one, from more than one side)
// only pass on to the running child: they never end the program before the
// hook has run, however busy it is meanwhile.
void OnTerminate(int signalNumber) {
  int saved = errno;
  // An outside program running with the terminal gets the signal too (it has
  // SIGINT and SIGQUIT from the terminal itself).
  if (pid_t child = runningChild.load(); child > 0 && signalNumber != SIGINT && signalNumber != SIGQUIT)
    kill(child, signalNumber);
  if (!EndsWithHook(signalNumber)) EndBySignal(signalNumber);
  int none = 0;
  terminationPending.compare_exchange_strong(none, signalNumber);
  Wake();
  errno = saved;
}

// A stop from outside (kill -TSTP; Ctrl+Z itself arrives as a key): hand back
// the terminal, stop, and take it again on SIGCONT.
void OnStop(int) {
  int saved = errno;
  if (rawActive) {
    EmergencyRestore();
    stoppedBySignal = true;
  }
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  errno = saved;
}

// The terminal is gone (hung up, closed): end as a hang-up does, also when
// SIGHUP came in blocked from whoever started us, so nothing spins on a dead
// descriptor.
[[noreturn]] void FinishTermination();

[[noreturn]] void EndAsHangUp() {
  int none = 0;
  terminationPending.compare_exchange_strong(none, SIGHUP);
  FinishTermination();
}

// True when poll saw the terminal hang up or go away.
bool HungUp(const struct pollfd& terminal) { return terminal.revents & (POLLHUP | POLLERR | POLLNVAL); }

void OnContinue(int) {
  int saved = errno;
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  if (stoppedBySignal.exchange(false)) {
    EnterRawMode();
    resizePending = true;  // repaint everything
    Wake();
  }
  errno = saved;
}

// The signals whose default action ends the process, crashes aside (those
// have the crash guard) and SIGXFSZ and SIGPIPE, which are ignored.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGVTALRM,
                                  SIGPROF, SIGXCPU,   SIGIO,   SIGPWR,  SIGSYS,  SIGTRAP, SIGSTKFLT};

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto install = [](int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
  };
  install(SIGWINCH, OnResize);
  for (int signalNumber : kEndingSignals) install(signalNumber, OnTerminate);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) install(signalNumber, OnTerminate);
  // The crash signals, SIGABRT among them, are the crash guard's alone
  // (console/crash_guard.h): it puts the terminal back too.
  // A write past the file-size limit or into a closed pipe fails with an error
  // that is told where it happens, instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  install(SIGTSTP, OnStop);
  install(SIGCONT, OnContinue);
  std::atexit(StopTerminal);
}

// The terminal modes of a PC keyboard: every byte as it comes, no echo, no
// signals from Ctrl+C or Ctrl+Z, no flow control, no output processing.
struct termios RawModesFrom(const struct termios& modes) {
  struct termios raw = modes;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void PrepareRestoreBytes() {
  std::string bytes = "\x1b[0m";
  if (mouseReporting) bytes += kMouseOff;
  bytes += "\x1b[?25h";
  restoreLength = std::min(bytes.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, bytes.data(), restoreLength);
}

class TerminalMachine : public Machine {
 public:
  TerminalMachine(ColourMode mode, TerminalAbilities abilities) : presenter_(mode, abilities) {
    QuerySize();
    decoder_.SetEscapeDelay(EscapeDelayFrom(std::getenv("ESCDELAY")));
  }
  ~TerminalMachine() override;

  void Flush() override;
  std::optional<KeyStroke> PollKey() override;
  void WaitForInput() override;
  MouseState Mouse() override { return mouse_; }
  bool HasMouse() override { return mouseReporting; }
  bool Monochrome() override { return presenter_.mode() == ColourMode::Monochrome; }
  void Beep() override {
    if (!stopped_) WriteAll("\a", 1);
  }
  void SuspendForChild() override;
  void ResumeAfterChild() override;

  // The last grid, the cursor where the grid has it, and our modes undone.
  void Stop();

 private:
  void QuerySize();
  // Row 25 is never used, so 24 rows are enough.
  bool TooSmall() const { return rows_ < kRows - 1 || columns_ < kColumns; }
  void TakeSignals();
  void ShowNotice();
  void DropKeysUnseen();
  void Render();
  void ReadInput(int timeoutMilliseconds);
  void SettleEscape();
  int EscapeWaitLeft() const;
  bool ApplyMouseStep();

  Presenter presenter_;
  KeyDecoder decoder_;
  // Keys and mouse states in the order they came. A mouse state takes effect
  // when input is next looked at, one per look, so a press and its release
  // that arrive together are still seen as a press and a release.
  std::deque<InputEvent> input_;
  MouseState mouse_;        // in effect, as Mouse() reports it
  MouseState lastQueued_;   // the latest state queued, for dropping repeats
  Clock::time_point lastByte_ = Clock::now();
  int rows_ = kRows;
  int columns_ = kColumns;
  bool noticeShown_ = false;
  bool stopped_ = false;
};

TerminalMachine* terminal = nullptr;

// Replaced by another machine: the terminal is put back first.
TerminalMachine::~TerminalMachine() {
  Stop();
  if (terminal == this) terminal = nullptr;
}

void TerminalMachine::QuerySize() {
  struct winsize size {};
  if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
  presenter_.SetTerminalColumns(columns_);
  presenter_.SetTerminalRows(rows_);
}

// A resize (or a return from a stop) makes the whole grid go out again.
void TerminalMachine::TakeSignals() {
  if (!resizePending.exchange(false)) return;
  QuerySize();
  presenter_.Invalidate();
  noticeShown_ = false;
}

// Each line placed on its own row, short of the last column, so nothing
// scrolls or waits at the margin.
void TerminalMachine::ShowNotice() {
  std::string out = "\x1b[0m\x1b[2J";
  std::vector<std::string> lines = TooSmallNotice(programName, columns_, rows_);
  for (size_t i = 0; i < lines.size(); ++i) out += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
  WriteAll(out);
  presenter_.Invalidate();
  noticeShown_ = true;
}

// Keys typed while the notice shows were typed blind, at questions the user
// never saw: they go, whether read already or still waiting in the terminal.
void TerminalMachine::DropKeysUnseen() {
  struct pollfd terminalInput {kIn, POLLIN, 0};
  char bytes[4096];
  while (poll(&terminalInput, 1, 0) > 0) {
    if (HungUp(terminalInput)) EndAsHangUp();
    ssize_t n = read(kIn, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) EndAsHangUp();
    if (n < 0) break;
  }
  auto delay = decoder_.escapeDelay();
  decoder_ = KeyDecoder();
  decoder_.SetEscapeDelay(delay);
  input_.clear();
}

void TerminalMachine::Render() {
  std::string out;
  presenter_.Render(video, out);
  WriteAll(out);
}

// Too small a window shows the notice and waits here for a resize: the grid
// is never drawn broken.
void TerminalMachine::Flush() {
  if (stopped_ || !rawActive) return;  // ended, or the terminal is lent out
  TakeSignals();
  bool noticeWasUp = false;
  while (TooSmall()) {
    if (!noticeShown_) ShowNotice();
    noticeWasUp = true;
    DropKeysUnseen();
    struct pollfd fds[2] = {{wakePipe[0], POLLIN, 0}, {kIn, POLLIN, 0}};
    if (poll(fds, 2, -1) > 0 && HungUp(fds[1])) EndAsHangUp();
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    if (terminationPending) FinishTermination();
    TakeSignals();
  }
  // Keys that came with the resize, before the grid is back, were typed blind too.
  if (noticeWasUp) DropKeysUnseen();
  Render();
}

// Waits up to the timeout (-1: no limit) for input or a signal, then hands
// what came to the decoder and collects what it made of it.
void TerminalMachine::ReadInput(int timeoutMilliseconds) {
  if (terminationPending) FinishTermination();
  struct pollfd fds[2] = {{kIn, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMilliseconds);
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (ready > 0 && (fds[0].revents & POLLIN || HungUp(fds[0]))) {
    char bytes[4096];
    ssize_t n = read(kIn, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Add(std::string_view(bytes, static_cast<size_t>(n)));
      lastByte_ = Clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      EndAsHangUp();
    }
  }
  SettleEscape();
  while (auto event = decoder_.Next()) {
    if (event->kind == InputEvent::Kind::Key) {
      input_.push_back(*event);
    } else if (!(event->mouse == lastQueued_)) {
      lastQueued_ = event->mouse;
      input_.push_back(*event);
    }
  }
}

void TerminalMachine::SettleEscape() {
  if (!decoder_.Waiting()) return;
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_);
  decoder_.Timeout(elapsed);
}

int TerminalMachine::EscapeWaitLeft() const {
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_);
  long long left = (decoder_.escapeDelay() - elapsed).count() + 1;
  return static_cast<int>(std::clamp(left, 0LL, 1000LL));
}

bool TerminalMachine::ApplyMouseStep() {
  if (input_.empty() || input_.front().kind != InputEvent::Kind::Mouse) return false;
  mouse_ = input_.front().mouse;
  input_.pop_front();
  return true;
}

std::optional<KeyStroke> TerminalMachine::PollKey() {
  if (!stopped_) ReadInput(0);
  if (!input_.empty() && !ApplyMouseStep()) {
    KeyStroke key = input_.front().key;
    input_.pop_front();
    return key;
  }
  Flush();
  return std::nullopt;
}

// Returns once a key or a mouse state is waiting. A mouse state that came
// during the wait is left for the next look (the poll that follows), so the
// caller sees it before any later one; one already waiting on entry is
// applied here, so repeated waits always make progress.
void TerminalMachine::WaitForInput() {
  if (stopped_) {
    usleep(50000);  // nothing more will come; at least do not spin
    return;
  }
  Flush();
  if (!input_.empty()) {
    ApplyMouseStep();
    return;
  }
  while (input_.empty()) {
    ReadInput(decoder_.Waiting() ? EscapeWaitLeft() : -1);
    if (resizePending) Flush();
  }
}

void TerminalMachine::SuspendForChild() {
  Flush();
  EmergencyRestore();
}

void TerminalMachine::ResumeAfterChild() {
  EnterRawMode();
  QuerySize();
  presenter_.Invalidate();
  noticeShown_ = false;
}

void TerminalMachine::Stop() {
  if (stopped_) return;
  if (rawActive) {
    TakeSignals();
    if (!TooSmall()) {
      Render();
      // The shell goes on where the program's last text ended.
      std::string place = "\x1b[" + std::to_string(std::clamp(video.cursorRow, 0, presenter_.shownRows() - 1) + 1) + ";" +
                          std::to_string(std::clamp(video.cursorColumn, 0, kColumns - 1) + 1) + "H";
      WriteAll(place);
    }
  }
  stopped_ = true;
  EmergencyRestore();
}

// The end a SIGTERM, SIGHUP or hang-up asked for: the terminal back, the hook,
// then the signal's own end.
[[noreturn]] void FinishTermination() {
  int signalNumber = terminationPending.load();
  // The way out has begun: a further SIGTERM or SIGHUP (a hang-up brings one
  // from the terminal and one from whoever closed it) must not cut the hook's
  // work short; the program ends by the first signal right after it.
  signal(SIGTERM, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  if (terminal) terminal->Stop();
  EmergencyRestore();
  if (auto hook = std::exchange(terminationHook, nullptr)) hook();
  EndBySignal(signalNumber);
}

}  // namespace

void SetTerminationHook(void (*hook)()) { terminationHook = hook; }

bool TerminationPending() { return terminationPending.load() != 0; }

void EndAsTerminated(int signalNumber) {
  terminationPending = signalNumber;
  FinishTermination();
}

std::vector<std::string> WrapToWidth(std::string_view text, int width, int rows) {
  const size_t lineWidth = static_cast<size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > lineWidth) lines.push_back(std::exchange(line, ""));
    if (!line.empty()) line += ' ';
    line += word;
    // A word longer than the width is cut into pieces that fit.
    while (line.size() > lineWidth) {
      lines.push_back(line.substr(0, lineWidth));
      line.erase(0, lineWidth);
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<size_t>(std::max(rows, 0))) lines.resize(std::max(rows, 0));
  return lines;
}

std::vector<std::string> TooSmallNotice(std::string_view program, int columns, int rows) {
  std::string text = "80x24 needed: " + std::string(program) +
                     " needs a window of at least 80 x 24 characters; this one is " + std::to_string(columns) +
                     " x " + std::to_string(rows) + ". Make it larger to go on.";
  return WrapToWidth(text, columns - 1, rows);
}

bool StartTerminal(std::string_view name) {
  if (terminal) return true;
  programName = name;
  if (!isatty(kIn) || !isatty(kOut)) return false;
  if (tcgetattr(kIn, &savedModes) != 0) return false;
  rawModes = RawModesFrom(savedModes);
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  ColourMode mode = ColourModeFor(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), std::getenv("TERM"));
  mouseReporting = ReportsXtermMouse(std::getenv("TERM"));
  PrepareRestoreBytes();
  TerminalAbilities abilities = AbilitiesFor(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("XTERM_VERSION"));
  auto machine = std::make_unique<TerminalMachine>(mode, abilities);
  TerminalMachine* made = machine.get();
  SetMachine(std::move(machine));
  // After the machine slot exists, so the restore at exit runs before the slot goes.
  InstallHandlers();
  if (!EnterRawMode()) {
    SetMachine(nullptr);
    return false;
  }
  terminal = made;
  return true;
}

void SetRunningChild(int pid) { runningChild = pid; }

void StopTerminal() {
  if (terminal) terminal->Stop();
  EmergencyRestore();
}

void EmergencyRestore() {
  if (!rawActive.exchange(false)) return;
  WriteAll(restoreBytes, restoreLength);
  // Keys typed but not read do not spill into the shell.
  SetModes(TCSAFLUSH, savedModes);
}

}  // namespace pc
