// A fuzz target's own empty directory under the temp folder (TMPDIR; the fuzz
// runner gives each target one of its own), entered on the first call and
// removed when the target exits.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& EnterFuzzScratchDirectory() {
  static std::string path;
  if (!path.empty()) return path;
  std::string pattern = (std::filesystem::temp_directory_path() / "darv-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) std::abort();
  path = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(path, ignored);
  });
  return path;
}
