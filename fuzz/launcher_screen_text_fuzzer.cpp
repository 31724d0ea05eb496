// The launcher's screen writer over arbitrary report text: it must never leave
// the 80 x 25 screen, whatever the escapes say.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  darvrun::ScreenModel screen;
  darvrun::SetScreen(screen);
  darvrun::WriteScreenText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (screen.row() < 1 || screen.row() > darvrun::kScreenRows || screen.column() < 1 ||
      screen.column() > darvrun::kScreenColumns)
    std::abort();
  return 0;
}
