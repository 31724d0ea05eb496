// The launcher's key decoder over arbitrary terminal input, with the escape wait
// running out wherever the input asks. Every key it gives is a CP437 code or a
// scan code times 256, each read takes at least one byte, and the end of the
// input is reported once everything is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "launcher/keyboard.h"

namespace {

// 0xFE followed by a byte stands for a pause: the next wait with a limit runs
// out (a wait with none passes over it).
class FuzzInput : public darvrun::ByteSource {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  std::optional<uint8_t> NextByte(std::optional<std::chrono::milliseconds> wait) override {
    while (next_ + 1 < size_ && data_[next_] == 0xFE) {
      next_ += 2;
      if (wait) return std::nullopt;
    }
    if (next_ == size_) return std::nullopt;
    return data_[next_++];
  }
  bool Ended() const override { return next_ == size_; }
  size_t consumed() const { return next_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

bool IsKeyCode(int key) {
  if (key >= 1 && key <= 255) return true;
  return key % 256 == 0 && key / 256 >= 1 && key / 256 <= 255;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  for (size_t reads = 0;; ++reads) {
    if (reads > size) std::abort();
    size_t before = input.consumed();
    int key = darvrun::DecodeKey(input);
    if (key == darvrun::kEndOfInput) break;
    if (!IsKeyCode(key) || input.consumed() == before) std::abort();
  }
  if (!input.Ended()) std::abort();
  return 0;
}
