// Outside programs and the printer LPT1. Programs are started with an argument
// list (fork and exec, no shell), so a file name is always one argument as it
// stands. The printer is fed without ever blocking: every wait also looks at the
// keyboard, where Escape or Ctrl+C cancels, and a destination that takes nothing
// for ten seconds is given up. A child that has to go and does not end on
// SIGTERM is killed after a short grace, so no child holds the program.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "console/console.h"
#include "console/pc/cp437.h"
#include "console/pc/pc.h"
#include "console/pc/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStallLimit = std::chrono::seconds(10);
// How long a child told to end (SIGTERM) may take before it is killed.
constexpr auto kGrace = std::chrono::seconds(2);
constexpr int kPollMilliseconds = 50;
constexpr char kCancelled[] = "Printing cancelled - LPT1 did not get everything";
constexpr char kCommandStopped[] = "Printing cancelled - the printer command was stopped";

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The words of a setting such as "less -R", split at blanks and tabs.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + ' ') {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// The child's side of a start: signals as a fresh program has them, its own
// process group when asked (so it can be stopped with everything it starts),
// the given descriptors as its input and output, then exec along PATH. A failed
// exec sends its errno through the close-on-exec pipe.
[[noreturn]] void ExecChild(const std::vector<std::string>& arguments, bool ownGroup, int input, int output,
                            int report) {
  for (int signalNumber : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGXFSZ})
    std::signal(signalNumber, SIG_DFL);
  if (ownGroup) setpgid(0, 0);
  if (input >= 0) dup2(input, STDIN_FILENO);
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

// Forks and execs; the pid once exec has succeeded, else nothing (errno set).
// With ownGroup the child leads a process group of its own.
std::optional<pid_t> Start(const std::vector<std::string>& arguments, bool ownGroup, int input, int output) {
  int report[2];
  if (arguments.empty() || pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) ExecChild(arguments, ownGroup, input, output, report[1]);
  int forkError = errno;
  // Here too, so the group exists before anything is sent to it.
  if (pid > 0 && ownGroup) setpgid(pid, pid);
  close(report[1]);
  int error = 0;
  ssize_t got;
  do got = read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (pid < 0) {
    errno = forkError;
    return std::nullopt;
  }
  if (got > 0) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    errno = error;
    return std::nullopt;
  }
  return pid;
}

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits up to the limit for the child to end, or (untilTermination) until the
// program is being ended; true once it has ended. The child is not reaped
// here: while it is a zombie its pid, and so its group's number, stays taken.
// A pidfd wakes the wait the moment the child ends; without one it naps briefly.
bool WaitUpTo(pid_t pid, Clock::duration limit, bool untilTermination = false) {
  const auto until = Clock::now() + limit;
  const int ending = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));  // close-on-exec
  bool ended = false;
  for (;;) {
    siginfo_t info{};
    int result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if ((result == 0 && info.si_pid == pid) || (result < 0 && errno != EINTR)) {
      ended = true;  // or not ours to wait for any more
      break;
    }
    if (untilTermination && pc::TerminationPending()) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    struct pollfd end {ending, POLLIN, 0};
    poll(&end, ending >= 0 ? 1 : 0, static_cast<int>(std::min<long long>(left, kPollMilliseconds)));
  }
  if (ending >= 0) close(ending);
  return ended;
}

// Waits for the child to end and reaps it; its wait status.
int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 0;
  return status;
}

// Ends a child that was told to end: the grace to end by itself, then SIGKILL
// for it, or for whatever is left of its group when it leads one. Its wait status.
int KillAfterGrace(pid_t pid, bool ownGroup) {
  bool ended = WaitUpTo(pid, kGrace);
  if (ownGroup)
    kill(-pid, SIGKILL);
  else if (!ended)
    kill(pid, SIGKILL);
  return Reap(pid);
}

// Tells a child to end (SIGTERM, to its group when it leads one) and makes sure
// it does; its wait status.
int StopChild(pid_t pid, bool ownGroup) {
  kill(ownGroup ? -pid : pid, SIGTERM);
  return KillAfterGrace(pid, ownGroup);
}

// Waits for an outside program that has the terminal. When the program is
// being ended meanwhile, the signal handler has passed SIGTERM or SIGHUP on to
// the child; one that ignores it is killed after the grace.
int WaitForProgram(pid_t pid) {
  while (!WaitUpTo(pid, std::chrono::hours(1), true))
    if (pc::TerminationPending()) return KillAfterGrace(pid, false);
  return Reap(pid);
}

// True when Escape or Ctrl+C is waiting at the keyboard (other keys are dropped:
// nothing else means anything during the wait), or the program is being ended
// (SIGTERM, SIGHUP), which stops a wait as Escape does.
bool CancelPressed() {
  if (pc::TerminationPending()) return true;
  while (std::optional<pc::KeyStroke> stroke = pc::machine().PollKey())
    if (stroke->character == key::kEscape || stroke->character == 3) return true;
  return false;
}

// --- The printer ------------------------------------------------------------------

struct Printer {
  bool open = false;
  int fd = -1;                 // where the bytes go (a file, a device or the command's pipe)
  pid_t command = -1;          // the printer command behind the pipe, or -1
  int messages = -1;           // the command's output, collected for a failure message
  std::string messageText;
  std::string pending;         // bytes not yet handed to the destination
  size_t notTaken = 0;         // bytes not yet taken at the last look (pending and the pipe's)
  std::string failure;         // the first thing that went wrong, or empty
  bool brokenPipe = false;     // the command stopped reading before the end
  Clock::time_point lastProgress;
};

Printer printer;

void CloseDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what the printer command has said so far (it must never block on a full pipe).
void CollectMessages() {
  if (printer.messages < 0) return;
  char bytes[512];
  for (;;) {
    ssize_t got = read(printer.messages, bytes, sizeof bytes);
    if (got > 0) {
      if (printer.messageText.size() < 4096) printer.messageText.append(bytes, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) CloseDescriptor(printer.messages);
    return;
  }
}

void Fail(const std::string& text) {
  if (printer.failure.empty()) printer.failure = text;
}

// Hands the destination what it takes now; true while it is still open.
bool SendPending() {
  while (!printer.pending.empty() && printer.fd >= 0) {
    ssize_t written = write(printer.fd, printer.pending.data(), printer.pending.size());
    if (written > 0) {
      printer.pending.erase(0, static_cast<size_t>(written));
      printer.lastProgress = Clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // A command that stopped reading says why itself when it ends.
    if (written < 0 && errno == EPIPE && printer.command > 0)
      printer.brokenPipe = true;
    else
      Fail(std::string("LPT1 could not be written: ") + std::strerror(errno));
    CloseDescriptor(printer.fd);
    return false;
  }
  return printer.fd >= 0;
}

// The bytes handed to the printer command that it has not read yet.
size_t UnreadInPipe() {
  int unread = 0;
  if (printer.command < 0 || printer.fd < 0 || ioctl(printer.fd, FIONREAD, &unread) != 0) return 0;
  return static_cast<size_t>(unread);
}

// The bytes the destination has not taken: those not yet handed over and, for
// a command, those still in its pipe.
size_t BytesNotTaken() { return printer.pending.size() + UnreadInPipe(); }

// Waits a little for the destination to take more (or the command to speak),
// watching the keyboard; false when the wait ends the printing.
bool WaitForRoom() {
  // With everything handed over, the wait is for the command to read its pipe.
  const bool handedOver = printer.pending.empty();
  struct pollfd fds[2] = {{printer.fd, static_cast<short>(handedOver ? 0 : POLLOUT), 0},
                          {printer.messages, POLLIN, 0}};
  poll(fds, 2, kPollMilliseconds);
  CollectMessages();
  if (handedOver && (fds[0].revents & (POLLERR | POLLHUP))) {
    printer.brokenPipe = true;  // the command stopped reading with bytes in its pipe
    CloseDescriptor(printer.fd);
    return false;
  }
  const size_t notTaken = BytesNotTaken();
  if (notTaken < printer.notTaken) printer.lastProgress = Clock::now();
  printer.notTaken = notTaken;
  if (CancelPressed()) {
    Fail(kCancelled);
    return false;
  }
  if (Clock::now() - printer.lastProgress > kStallLimit) {
    Fail("LPT1 took nothing for 10 seconds - printing given up");
    return false;
  }
  return true;
}

// A path destination. A device or pipe with no reader yet is tried again for
// up to ten seconds.
bool OpenPrinterPath(const std::string& path) {
  printer.lastProgress = Clock::now();
  for (;;) {
    printer.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (printer.fd >= 0) return true;
    if (errno != ENXIO && errno != EINTR) break;
    if (CancelPressed()) {
      Fail(kCancelled);
      return false;
    }
    if (Clock::now() - printer.lastProgress > kStallLimit) break;
    poll(nullptr, 0, kPollMilliseconds);
  }
  Fail(std::string("LPT1 cannot be opened: ") + std::strerror(errno));
  return false;
}

// A printer command with a pipe into its input; its output goes into a second
// pipe, so it never writes over the screen and a failure can be told.
// A command that ends before it has read everything makes the write fail (and
// be told); it must never end the program, on any machine.
bool StartPrinterCommand(const std::vector<std::string>& arguments) {
  std::signal(SIGPIPE, SIG_IGN);
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) {
    Fail(std::string("LPT1: ") + std::strerror(errno));
    return false;
  }
  if (pipe2(output, O_CLOEXEC) != 0) {
    Fail(std::string("LPT1: ") + std::strerror(errno));
    close(input[0]);
    close(input[1]);
    return false;
  }
  std::optional<pid_t> pid = Start(arguments, true, input[0], output[1]);
  int error = errno;
  close(input[0]);
  close(output[1]);
  if (!pid) {
    close(input[1]);
    close(output[0]);
    Fail("Printer command " + arguments[0] + " not started: " + std::strerror(error));
    return false;
  }
  fcntl(input[1], F_SETFL, O_NONBLOCK);
  fcntl(output[0], F_SETFL, O_NONBLOCK);
  printer.fd = input[1];
  printer.messages = output[0];
  printer.command = *pid;
  printer.lastProgress = Clock::now();
  return true;
}

// The first line the printer command wrote, to go with its failure.
std::string FirstMessageLine() {
  std::string line = printer.messageText.substr(0, printer.messageText.find_first_of("\r\n"));
  return line.substr(0, 50);
}

// Waits for the printer command to end once its input is closed; stopped on
// Escape or Ctrl+C, or after ten seconds. It has read everything by then, so
// its stop loses no byte the program gave it.
void FinishPrinterCommand() {
  if (printer.command < 0) return;
  int status = 0;
  bool ended = false;
  printer.lastProgress = Clock::now();
  while (printer.failure.empty()) {
    pid_t done = waitpid(printer.command, &status, WNOHANG);
    if (done == printer.command || (done < 0 && errno != EINTR)) {
      ended = done == printer.command;
      break;
    }
    struct pollfd fds[1] = {{printer.messages, POLLIN, 0}};
    poll(fds, 1, kPollMilliseconds);
    CollectMessages();
    if (CancelPressed()) {
      Fail(kCommandStopped);
      break;
    }
    if (Clock::now() - printer.lastProgress > kStallLimit) {
      Fail("The printer command did not end in 10 seconds - stopped");
      break;
    }
  }
  if (!ended) status = StopChild(printer.command, true);
  CollectMessages();
  if (ended && ExitStatus(status) != 0) {
    std::string said = FirstMessageLine();
    Fail(said.empty() ? "The printer command failed" : "Printer: " + said);
  }
  printer.command = -1;
}

}  // namespace

// --- Outside programs ---------------------------------------------------------------

int RunProgram(const std::vector<std::string>& arguments) {
  pc::machine().SuspendForChild();
  // As system() does: Ctrl+C and Ctrl+\ in the child end the child, not us.
  auto oldInterrupt = std::signal(SIGINT, SIG_IGN);
  auto oldQuit = std::signal(SIGQUIT, SIG_IGN);
  std::optional<pid_t> pid = Start(arguments, false, -1, -1);
  int status = -1;
  if (pid) {
    pc::SetRunningChild(*pid);
    int raw = WaitForProgram(*pid);
    pc::SetRunningChild(0);
    status = ExitStatus(raw);
  }
  std::signal(SIGINT, oldInterrupt);
  std::signal(SIGQUIT, oldQuit);
  pc::machine().ResumeAfterChild();
  return status;
}

std::vector<std::string> PagerCommand(const std::string& fileName) {
  std::vector<std::string> command = Words(EnvironmentValue("PAGER"));
  if (command.empty()) command = {"more"};
  command.push_back(fileName);
  return command;
}

namespace {

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), without changing the program's own locale.
bool LocaleIsUtf8() {
  if (locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    std::string codeset = nl_langinfo_l(CODESET, named);
    freelocale(named);
    return codeset == "UTF-8";
  }
  // A locale that is not installed: what its name says.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::string value = EnvironmentValue(variable);
    if (value.empty()) continue;
    std::string upper;
    for (char c : value) upper += UpperCaseLetter(c);
    return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
  }
  return false;
}

}  // namespace

std::string TextForTerminal(std::string_view cp437) {
  if (!LocaleIsUtf8()) return std::string(cp437);
  std::string text;
  text.reserve(cp437.size() + cp437.size() / 8);
  for (char byte : cp437) {
    auto code = static_cast<uint8_t>(byte);
    if (code < 0x80)
      text += byte;
    else
      text += pc::Cp437ToUtf8(code);
  }
  return text;
}

std::vector<std::string> PrinterCommand() {
  std::string setting = EnvironmentValue("LPT1");
  if (setting.empty()) return {"lp", "-o", "raw"};
  if (setting[0] != '|') return {};
  std::string interpreter = EnvironmentValue("COMSPEC");
  interpreter = interpreter.substr(0, interpreter.find(' '));
  if (interpreter.empty()) interpreter = "/bin/sh";
  return {interpreter, "-c", setting.substr(1)};
}

std::string OpenPrinter() {
  ClosePrinter();
  printer = Printer{};
  std::vector<std::string> command = PrinterCommand();
  bool opened = command.empty() ? OpenPrinterPath(EnvironmentValue("LPT1")) : StartPrinterCommand(command);
  printer.open = opened;
  if (!opened) return std::exchange(printer.failure, "");
  return "";
}

void PrintToPrinter(const std::string& bytes) {
  if (!printer.open || !printer.failure.empty()) return;
  printer.pending += bytes;
  SendPending();
  CollectMessages();
}

std::string ClosePrinter() {
  if (!printer.open) return "";
  // Everything is handed over and, for a command, read from its pipe before
  // its input is closed: a stop after that loses nothing it was given.
  printer.notTaken = BytesNotTaken();
  while (printer.failure.empty() && SendPending() && BytesNotTaken() > 0)
    if (!WaitForRoom()) break;
  CloseDescriptor(printer.fd);
  FinishPrinterCommand();
  CloseDescriptor(printer.messages);
  if (printer.brokenPipe) Fail("The printer command did not take everything");
  std::string failure = printer.failure;
  printer = Printer{};
  return failure;
}
