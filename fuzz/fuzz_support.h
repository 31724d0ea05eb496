// Shared by the fuzz targets that read and write files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

// Moves into a fresh directory, in memory when it can be: files are written
// (and synced) on every run.
inline void EnterFuzzDirectory() {
  char shm[] = "/dev/shm/darv-fuzz-XXXXXX";
  char tmp[] = "/tmp/darv-fuzz-XXXXXX";
  char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) abort();
}

// The bytes as the whole content of the named file.
inline void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}
