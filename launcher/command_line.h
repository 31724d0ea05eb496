// darvrun's command line: --help, --version, or the folder to run DARV in.
#pragma once

namespace darvrun {

// The exit status when darvrun is to end at once (0 after --help or --version,
// 2 after a usage error or a folder that cannot be entered, told on standard
// error), or -1 when it goes on, in the folder named, if any.
int TakeArguments(int argc, char** argv);

// False, with a line on standard error, when standard input or output is not a
// terminal: nothing is written to a pipe or a file then.
bool HasTerminal();

}  // namespace darvrun
