#include "launcher/programs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>

#include "launcher/files.h"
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

// The child's side of a start: signals as a fresh program has them, then exec.
// An executable without a "#!" line is run by /bin/sh, as shells do.
[[noreturn]] void ExecChild(const std::vector<std::string>& arguments, int reportFd) {
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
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
  write(reportFd, &error, sizeof error);
  _exit(127);
}

// Forks and execs; the pid once exec has succeeded. The close-on-exec pipe tells
// a failed exec from a program that ran.
std::optional<pid_t> Start(const std::vector<std::string>& arguments, int childInput) {
  int report[2];
  if (arguments.empty() || pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    if (childInput >= 0) {
      dup2(childInput, STDIN_FILENO);
      close(childInput);
    }
    ExecChild(arguments, report[1]);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do got = read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (pid < 0) return std::nullopt;
  if (got > 0) {
    waitpid(pid, nullptr, 0);
    return std::nullopt;
  }
  return pid;
}

// Waits for the child; Ctrl+C and Ctrl+\ reach it, not the launcher.
int Wait(pid_t pid) {
  auto oldInterrupt = std::signal(SIGINT, SIG_IGN);
  auto oldQuit = std::signal(SIGQUIT, SIG_IGN);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  std::signal(SIGINT, oldInterrupt);
  std::signal(SIGQUIT, oldQuit);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string CommandInterpreterPath() {
  std::string comspec = GetEnvironmentValue("COMSPEC");
  comspec = comspec.substr(0, comspec.find(' '));
  return comspec.empty() ? "/bin/sh" : comspec;
}

std::vector<std::string> ProgramCandidates(std::string_view name) {
  std::vector<std::string> directories{"./", OwnDirectory()};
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

RunResult RunProgram(std::string_view name, const std::vector<std::string>& arguments) {
  bool startsDirectly = name.find('.') == std::string_view::npos && name.find('/') == std::string_view::npos;
  if (startsDirectly) {
    for (const std::string& path : ProgramCandidates(name)) {
      std::vector<std::string> command{path};
      command.insert(command.end(), arguments.begin(), arguments.end());
      if (RunResult result = RunAndWait(command); result.started) return result;
    }
  }
  std::vector<std::string> command{std::string(name)};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunCommandInterpreter(command);
}

RunResult RunCommandInterpreter(const std::vector<std::string>& command) {
  if (!command.empty() && Upper(command[0]) == "CLS") {
    WriteScreenText("\x1b[2J");
    return {true, 0};
  }
  RunResult result = RunAndWait(InterpreterArguments(command));
  // 126 and 127 are the interpreter saying it could not run the command.
  if (result.status == 126 || result.status == 127) result.started = false;
  return result;
}

RunResult RunAndWait(const std::vector<std::string>& arguments) {
  HandTerminalToChild();
  std::optional<pid_t> pid = Start(arguments, -1);
  RunResult result;
  if (pid) result = {true, Wait(*pid)};
  TakeTerminalBack();
  return result;
}

std::optional<PipedProgram> StartWithPipe(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  HandTerminalToChild();
  std::optional<pid_t> pid = Start(arguments, pipeFds[0]);
  close(pipeFds[0]);
  if (!pid) {
    close(pipeFds[1]);
    TakeTerminalBack();
    return std::nullopt;
  }
  return PipedProgram{*pid, pipeFds[1]};
}

int FinishPipedProgram(PipedProgram program) {
  close(program.input);
  int status = Wait(program.pid);
  TakeTerminalBack();
  return status;
}

}  // namespace darvrun
