#include "console/pc/headless.h"

namespace pc {

const uint8_t kStandardPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {
// The video memory as the machine is switched on: blank grid in attribute 7, cursor
// at the top left and visible, the standard palette.
VideoMemory StartingVideo() {
  VideoMemory start;
  for (int i = 0; i < 16; ++i) start.palette[i] = kStandardPalette[i];
  return start;
}
}  // namespace

VideoMemory video = StartingVideo();

void ResetVideo() { video = StartingVideo(); }

namespace {
std::unique_ptr<Machine>& slot() {
  static std::unique_ptr<Machine> current;
  return current;
}
}  // namespace

Machine& machine() {
  if (!slot()) slot() = std::make_unique<HeadlessMachine>();
  return *slot();
}

void SetMachine(std::unique_ptr<Machine> newMachine) { slot() = std::move(newMachine); }

}  // namespace pc
