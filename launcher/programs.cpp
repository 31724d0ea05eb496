#include "launcher/programs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>

#include "launcher/files.h"
#include "launcher/keyboard.h"
#include "launcher/screen.h"
#include "launcher/terminal.h"

namespace darvrun {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string OwnDirectory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.rfind('/') + 1);
}

std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// How often a watched program is looked at while the keyboard is watched.
constexpr std::chrono::milliseconds kWatchInterval{50};
// How long a program told to end may take before it is killed.
constexpr std::chrono::milliseconds kEndGrace{1000};

// While a program runs, Ctrl+C and Ctrl+\ from the terminal are its own, as
// with system(); set before the fork so that none is missed.
class InterruptsIgnored {
 public:
  InterruptsIgnored() : interrupt_(std::signal(SIGINT, SIG_IGN)), quit_(std::signal(SIGQUIT, SIG_IGN)) {}
  ~InterruptsIgnored() {
    std::signal(SIGINT, interrupt_);
    std::signal(SIGQUIT, quit_);
  }

 private:
  void (*interrupt_)(int);
  void (*quit_)(int);
};

// The child's side of a start: signals as a fresh program has them, then exec.
// An executable without a "#!" line is run by /bin/sh, as shells do.
[[noreturn]] void ExecChild(const std::vector<std::string>& arguments, int reportFd, const sigset_t& mask) {
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  if (errno == ENOEXEC) {
    std::vector<char*> shell{const_cast<char*>("/bin/sh")};
    shell.insert(shell.end(), argv.begin(), argv.end());
    execv("/bin/sh", shell.data());
  }
  int error = errno;
  (void)!write(reportFd, &error, sizeof error);
  _exit(127);
}

// The launcher takes the terminal back; a SIGTERM or SIGHUP passed on meanwhile
// ends it now.
void ChildEnded() {
  SetRunningChild(0, false);
  TakeTerminalBack();
  EndIfSignalled();
}

// Forks and execs; the pid once exec has succeeded. The close-on-exec pipe tells
// a failed exec from a program that ran. A watched program gets a process group
// of its own, so that ending it ends whatever it started.
std::optional<pid_t> Start(const std::vector<std::string>& arguments, int childInput, ChildMode mode) {
  int report[2];
  if (arguments.empty() || pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  // SIGTERM and SIGHUP wait until the child is known, so that they reach it.
  sigset_t terminating, mask;
  sigemptyset(&terminating);
  sigaddset(&terminating, SIGTERM);
  sigaddset(&terminating, SIGHUP);
  sigprocmask(SIG_BLOCK, &terminating, &mask);
  bool ownGroup = mode == ChildMode::Watched;
  pid_t pid = fork();
  if (pid == 0) {
    if (ownGroup) setpgid(0, 0);
    if (childInput >= 0) {
      dup2(childInput, STDIN_FILENO);
      close(childInput);
    }
    ExecChild(arguments, report[1], mask);
  }
  if (pid > 0) {
    if (ownGroup) setpgid(pid, pid);
    SetRunningChild(pid, ownGroup);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  close(report[1]);
  int error = 0;
  ssize_t got;
  do got = read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (pid < 0) return std::nullopt;
  if (got > 0) {
    waitpid(pid, nullptr, 0);
    ChildEnded();
    return std::nullopt;
  }
  return pid;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return ExitCode(status);
}

bool Ended(pid_t pid, int& status) {
  pid_t ended = waitpid(pid, &status, WNOHANG);
  return ended == pid || (ended < 0 && errno == ECHILD);
}

// Ends a watched program and what it started: asked first, killed after a
// grace; whatever of its group outlives it is killed too.
void Stop(pid_t pid) {
  bool ended = false;
  for (int signal : {SIGTERM, SIGKILL}) {
    if (kill(-pid, signal) != 0) kill(pid, signal);
    int status = 0;
    for (auto until = KeyClock::now() + kEndGrace; !ended && KeyClock::now() < until;) {
      ended = Ended(pid, status);
      if (!ended) poll(nullptr, 0, 10);
    }
    if (ended) break;
  }
  kill(-pid, SIGKILL);
  if (!ended) Wait(pid);
}

// Waits for a watched program while watching the keyboard: Escape or Ctrl+C ends
// it; other keys are kept for the box.
RunResult WaitWatched(pid_t pid) {
  for (;;) {
    int status = 0;
    if (Ended(pid, status)) return {true, ExitCode(status)};
    WaitEnd end = WaitForKeyOr(-1, 0, KeyClock::now() + kWatchInterval);
    if (end.what != WaitEnd::Key) continue;
    if (!IsCancelKey(end.key)) {
      KeepKey(end.key);
      continue;
    }
    Stop(pid);
    return {true, -1, true};
  }
}

void LendTerminal(ChildMode mode) {
  if (mode == ChildMode::Interactive) HandTerminalToChild();
  else ShareTerminalOutput();
}

}  // namespace

std::string CommandInterpreterPath() {
  std::string comspec = GetEnvironmentValue("COMSPEC");
  comspec = comspec.substr(0, comspec.find(' '));
  return comspec.empty() ? "/bin/sh" : comspec;
}

std::vector<std::string> ProgramCandidates(std::string_view name) {
  // Never the current directory: it is the data folder, and a program left
  // among the data must not be run in darv's place.
  std::vector<std::string> directories{OwnDirectory()};
  std::string path = GetEnvironmentValue("PATH");
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find(':', start), path.size());
    std::string entry = path.substr(start, end - start);
    if (!entry.empty()) directories.push_back(EndsWith(entry, "/") ? entry : entry + "/");
    start = end + 1;
  }
  std::vector<std::string> candidates;
  for (const std::string& directory : directories) {
    if (directory.empty()) continue;
    std::string candidate = directory + std::string(name);
    if (IsExecutableFile(candidate)) candidates.push_back(candidate);
  }
  return candidates;
}

std::vector<std::string> InterpreterArguments(const std::vector<std::string>& command) {
  if (command.empty() || Upper(command[0]) == "CLS") return {};
  std::string interpreter = CommandInterpreterPath();
  if (EndsWith(Upper(command[0]), ".BAT")) {
    // A relative path goes in as "./..." so that one beginning with "-" is never
    // taken for an option of the interpreter.
    std::string script = command[0][0] == '/' ? command[0] : "./" + command[0];
    std::vector<std::string> arguments{interpreter, script};
    arguments.insert(arguments.end(), command.begin() + 1, command.end());
    return arguments;
  }
  std::string line;
  for (size_t i = 0; i < command.size(); ++i) {
    std::string word = i == 0 && Upper(command[0]) == "PRINT" ? "lp" : command[i];
    line += (i ? " " : "") + ShellQuoted(word);
  }
  return {interpreter, "-c", line};
}

RunResult RunProgram(std::string_view name, const std::vector<std::string>& arguments, ChildMode mode) {
  bool startsDirectly = name.find('.') == std::string_view::npos && name.find('/') == std::string_view::npos;
  if (startsDirectly) {
    for (const std::string& path : ProgramCandidates(name)) {
      std::vector<std::string> command{path};
      command.insert(command.end(), arguments.begin(), arguments.end());
      if (RunResult result = RunAndWait(command, mode); result.started) return result;
    }
  }
  std::vector<std::string> command{std::string(name)};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunCommandInterpreter(command, mode);
}

RunResult RunCommandInterpreter(const std::vector<std::string>& command, ChildMode mode) {
  if (!command.empty() && Upper(command[0]) == "CLS") {
    WriteScreenText("\x1b[2J");
    return {true, 0};
  }
  RunResult result = RunAndWait(InterpreterArguments(command), mode);
  if (result.cancelled) return result;
  // 126 and 127 are the interpreter saying it could not run the command.
  if (result.status == 126 || result.status == 127) result.started = false;
  return result;
}

RunResult RunAndWait(const std::vector<std::string>& arguments, ChildMode mode) {
  InterruptsIgnored interrupts;
  LendTerminal(mode);
  // A watched program reads nothing from the keyboard, which stays the launcher's.
  int input = mode == ChildMode::Watched ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  std::optional<pid_t> pid = Start(arguments, input, mode);
  if (input >= 0) close(input);
  RunResult result;
  if (pid) result = mode == ChildMode::Interactive ? RunResult{true, Wait(*pid)} : WaitWatched(*pid);
  ChildEnded();
  return result;
}

std::optional<PipedProgram> StartWithPipe(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  std::optional<pid_t> pid;
  {
    InterruptsIgnored interrupts;
    LendTerminal(ChildMode::Watched);
    pid = Start(arguments, pipeFds[0], ChildMode::Watched);
  }
  close(pipeFds[0]);
  if (!pid) {
    close(pipeFds[1]);
    TakeTerminalBack();
    return std::nullopt;
  }
  return PipedProgram{*pid, pipeFds[1]};
}

RunResult FinishPipedProgram(PipedProgram program) {
  close(program.input);
  RunResult result;
  {
    InterruptsIgnored interrupts;
    result = WaitWatched(program.pid);
  }
  ChildEnded();
  return result;
}

void StopPipedProgram(PipedProgram program) {
  close(program.input);
  Stop(program.pid);
  ChildEnded();
}

}  // namespace darvrun
