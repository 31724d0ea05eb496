// Running outside programs: always with an argument list (fork and exec), so a
// name or a path is one argument as it stands and never changes what runs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace darvrun {

struct RunResult {
  bool started = false;    // the program (not only the interpreter) could be run
  int status = 0;          // its exit status; never used to steer the loop
  bool cancelled = false;  // the user ended it (a watched program only)
};

// How a started program and the launcher share the terminal. Either way Ctrl+C
// and Ctrl+\ never end the launcher while the program runs, and SIGTERM or
// SIGHUP to the launcher is passed on to it.
enum class ChildMode {
  // It gets the terminal in its normal mode and the keyboard (darv, C.BAT).
  Interactive,
  // A printer command: it may write to the terminal, but the keyboard stays the
  // launcher's, and Escape or Ctrl+C ends it.
  Watched,
};

// The command interpreter: the value of COMSPEC up to its first blank (switches
// dropped), else /bin/sh.
std::string CommandInterpreterPath();

// Where a program of that bare name may be run from, in the order tried: the
// directory of darvrun itself, then the PATH entries in order; executable
// regular files only.
std::vector<std::string> ProgramCandidates(std::string_view name);

// The argument list that has the interpreter run a PC command (its words as
// given): a batch file is the interpreter's one script argument (a relative
// path as "./path", never an option); PRINT becomes
// `lp` with the same arguments; anything else runs through the interpreter's
// "-c" with every word quoted. CLS is not handed over (the launcher clears the
// screen itself), so it gives an empty list.
std::vector<std::string> InterpreterArguments(const std::vector<std::string>& command);

// Runs a bare program name: the first candidate that starts is run to its end. A
// name with a "." or a "/" (a batch file) is never started directly. When none
// started the interpreter is asked to run it and says so itself when it cannot.
RunResult RunProgram(std::string_view name, const std::vector<std::string>& arguments,
                     ChildMode mode = ChildMode::Interactive);
RunResult RunCommandInterpreter(const std::vector<std::string>& command, ChildMode mode = ChildMode::Interactive);

// Starts the argument list and waits for it.
RunResult RunAndWait(const std::vector<std::string>& arguments, ChildMode mode = ChildMode::Interactive);

// A watched program started with a pipe into its standard input (a printer
// command); the launcher's end of the pipe does not block.
struct PipedProgram {
  pid_t pid = -1;
  int input = -1;
};
std::optional<PipedProgram> StartWithPipe(const std::vector<std::string>& arguments);
// Closes the pipe and waits for the program, watching the keyboard.
RunResult FinishPipedProgram(PipedProgram program);
// Closes the pipe and ends the program at once.
void StopPipedProgram(PipedProgram program);

}  // namespace darvrun
