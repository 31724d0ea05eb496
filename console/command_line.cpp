/*
 * Sorts the arguments into an option, a folder or nothing, and turns each outcome into an exit
 * status or -1. Options are answered without changing the folder. A folder becomes the working
 * directory of the whole process, so relative paths used later start there.
 */
#include "console/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/version.h"

namespace {

void WriteUsage(std::FILE* out, const char* name) {
  std::fprintf(out, "Usage: %s [FOLDER]\n       %s --help | --version\n", name, name);
}

int UsageError(const char* name, const char* problem, const char* argument) {
  std::fprintf(stderr, "%s: %s: %s\n", name, problem, argument);
  WriteUsage(stderr, name);
  return 2;
}

int TakeOption(std::string_view option, const ProgramHelp& help) {
  if (option == "--help") {
    WriteUsage(stdout, help.name);
    std::fputs(help.about, stdout);
    return 0;
  }
  if (option == "--version") {
    std::printf("%s %s\n", help.name, kDarvVersion);
    return 0;
  }
  // Printing data() as a C string works because the view covers a whole argv entry up to its
  // terminating zero.
  return UsageError(help.name, "unknown option", option.data());
}

int EnterFolder(const char* name, const char* folder) {
  if (chdir(folder) == 0) return -1;
  std::fprintf(stderr, "%s: cannot work in %s: %s\n", name, folder, std::strerror(errno));
  return 2;
}

}  // namespace

int TakeCommandLine(int argc, char** argv, const ProgramHelp& help) {
  if (argc < 2) return -1;
  std::string_view first = argv[1];
  bool optionsEnded = first == "--";  // "-- FOLDER" names a folder that begins with "-"
  if (!optionsEnded && first.starts_with('-')) {
    if (argc > 2) return UsageError(help.name, "too many arguments", argv[2]);
    return TakeOption(first, help);
  }
  int folder = optionsEnded ? 2 : 1;
  // With "-- a b", argc is 4 and folder 2, so 3 < 4 and "b" is reported.
  if (folder + 1 < argc) return UsageError(help.name, "one folder at most", argv[folder + 1]);
  // A lone "--" gives folder 2 and argc 2: no folder was named.
  if (folder == argc) return -1;
  return EnterFolder(help.name, argv[folder]);
}
