// Start-up over an arbitrary VEL.CFG: the colours stay colours, the palette
// stays EGA values, and at most one message waits for Enter (a second wait
// ends the key script, which the fuzzer reports as a crash).
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/pc/headless.h"
#include "fuzz/fuzz_support.h"

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFile("VEL.CFG");
  static bool ready = (::setenv("VEL", path.substr(0, path.rfind('/')).c_str(), 1), true);
  (void)ready;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;

  pc::HeadlessMachine& machine = pc::InstallHeadless();
  pc::ResetVideo();
  ResetConsoleState();
  machine.Type("\r");
  Require(InitConsole());
  Require(textColour >= 0 && textColour <= 15 && backColour >= 0 && backColour <= 15);
  Require(clearAttribute == backColour * 16 + textColour);
  for (uint8_t entry : pc::video.palette) Require(entry < 64);
  return 0;
}
