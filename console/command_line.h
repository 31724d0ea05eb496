// The command line of darv and darvsplt: --help, --version, or one folder to
// work in, entered before the screen is taken, so the program runs as if it had
// been started there.
#pragma once

// What a program says about itself: its name begins every line it writes, and
// `about` follows the usage lines of --help.
struct ProgramHelp {
  const char* name;
  const char* about;
};

// The exit status of a program that is to end at once (0 after --help or
// --version; 2 after a usage error or a folder that cannot be entered, told on
// standard error), or -1 when the program goes on (in the folder, when one was named).
int TakeCommandLine(int argc, char** argv, const ProgramHelp& help);
