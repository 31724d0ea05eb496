// Files of a fuzz target in its own empty directory under the temp folder
// (TMPDIR; the fuzz runner gives each target one of its own). The directory is
// made on the first call and removed when the target exits. The current
// directory stays where it is, so corpus paths given relative to it still work.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The full path of the named file in the target's directory.
inline std::string FuzzScratchFile(const std::string& name) {
  static std::string directory;
  if (directory.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "darv-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    directory = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
  }
  return directory + "/" + name;
}
