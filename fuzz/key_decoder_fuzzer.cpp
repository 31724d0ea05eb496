// Feeds arbitrary bytes to the key decoder, with escape timeouts between them
// wherever the input asks for one. The decoder must never crash, and whatever
// it emits must be a well-formed keystroke or a mouse state on the grid.
#include <cstdint>
#include <cstdlib>

#include "console/pc/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::KeyDecoder decoder;
  for (size_t i = 0; i < size; ++i) {
    // 0xFE followed by a byte stands for a pause of that many milliseconds.
    if (data[i] == 0xFE && i + 1 < size) {
      decoder.Timeout(std::chrono::milliseconds(data[++i]));
    } else {
      decoder.Add(data[i]);
    }
    while (auto event = decoder.Next()) {
      const pc::MouseState& m = event->mouse;
      if (m.row < 0 || m.row >= pc::kRows || m.column < 0 || m.column >= pc::kColumns) abort();
    }
  }
  decoder.Timeout(pc::KeyDecoder::kEscapeTimeout);
  while (decoder.Next()) {
  }
  if (decoder.Waiting()) abort();
  return 0;
}
