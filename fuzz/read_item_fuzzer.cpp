// ReadItem and ReadLine over arbitrary file bytes: every read ends, consumes
// input, and never hands back a line end or a byte 26 inside an item.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "fuzz/fuzz_support.h"

namespace {

const std::string& InputPath() {
  static const std::string path = FuzzScratchFile("IN.TXT");
  return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(InputPath().c_str(), "wb");
  if (!f) return false;
  bool good = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && good;
}

// Reads to the end; at most one read per byte and one for the end.
void ReadToEnd(std::string (*read)(int), size_t size) {
  if (OpenFile(InputPath(), 5, "I") != -1) __builtin_trap();
  for (size_t reads = 0;; ++reads) {
    if (reads > size + 1) __builtin_trap();
    std::string item = read(5);
    if (item == "\x1a") {
      if (ioOk != 0) __builtin_trap();
      break;
    }
    if (ioOk != -1) __builtin_trap();
    if (item.find_first_of("\r\n\x1a") != std::string::npos) __builtin_trap();
  }
  CloseFile(5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return 0;
  ReadToEnd(ReadItem, size);
  ReadToEnd(ReadLine, size);
  return 0;
}
