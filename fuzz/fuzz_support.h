// Shared by the fuzz targets that read and write files: a directory of their
// own under the temp folder (TMPDIR; the fuzz runner gives each target one),
// made on first use and removed when the target exits, and the check that
// stops a run.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The target's directory. The current directory stays where it is, so corpus
// paths given relative to it still work.
inline const std::string& FuzzScratchDirectory() {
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
  return directory;
}

// The full path of the named file in the target's directory.
inline std::string FuzzScratchFile(const std::string& name) { return FuzzScratchDirectory() + "/" + name; }

// For code under test that names its files relative to the current directory:
// moves into the target's directory (the fuzz runner passes absolute paths).
inline void EnterFuzzScratchDirectory() {
  if (::chdir(FuzzScratchDirectory().c_str()) != 0) std::abort();
}

// The bytes as the whole content of the named file.
inline void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}
