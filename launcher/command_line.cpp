/*
 * Settles the command line before any screen is set up. TakeArguments answers or refuses it, or
 * moves the whole process into the named folder, so that relative paths resolve there from then
 * on. Refusals go to standard error with status 2, help and version text to standard output. main
 * calls HasTerminal only afterwards, so --help still works in a pipe.
 */
#include "launcher/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/version.h"

namespace darvrun {
namespace {

constexpr char kUsage[] = "Usage: darvrun [FOLDER]\n       darvrun --help | --version\n";

constexpr char kHelp[] = R"(
Starts DARV: it runs the record manager darv and, when a run has left a report
in REPORT.LIS, offers to view it, print it, copy it to a printer or run darv
again. With FOLDER, DARV works there as if started in it; darv is looked for
beside darvrun, then along PATH.

  --help     show this help and end
  --version  show the version number and end

Environment: VEL (the folder of C.BAT, run after every run of darv), LPT1 to
LPT3, COMSPEC, PATH, ESCDELAY. See darvrun(1), darv(1) and darv(5).
)";

int Misused(const char* problem, const char* argument) {
  std::fprintf(stderr, "darvrun: %s: %s\n%s", problem, argument, kUsage);
  return 2;
}

}  // namespace

int TakeArguments(int argc, char** argv) {
  if (argc == 1) return -1;
  std::string_view first = argv[1];
  if (first == "--help" || first == "--version") {
    if (argc > 2) return Misused("too many arguments", argv[2]);
    if (first == "--help") std::printf("%s%s", kUsage, kHelp);
    else std::printf("darvrun %s\n", kDarvVersion);
    return 0;
  }
  int folder = first == "--" ? 2 : 1;  // "-- FOLDER" names a folder that begins with "-"
  if (folder == 1 && first.starts_with('-')) return Misused("unknown option", argv[1]);
  // For "-- A B", folder is 2 and argc is 4, so 3 < 4 and B is reported.
  if (folder + 1 < argc) return Misused("one folder at most", argv[folder + 1]);
  // A lone "--" leaves folder equal to argc and stays in the current folder; testing that first
  // keeps the null argv[argc] from chdir.
  if (folder == argc || chdir(argv[folder]) == 0) return -1;
  std::fprintf(stderr, "darvrun: cannot work in %s: %s\n", argv[folder], std::strerror(errno));
  return 2;
}

bool HasTerminal() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
  std::fputs("darvrun needs a terminal: start it from a terminal window, not a pipe or a file.\n", stderr);
  return false;
}

}  // namespace darvrun
