// A fuzz input taken apart piece by piece: bytes, numbers and runs of bytes.
// An exhausted input goes on yielding zeros and empty runs, never an error.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova::fuzzing {

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return position_ >= size_; }

  uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }

  int32_t Int32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<int32_t>(value);
  }

  // The next `count` bytes, fewer when the input ends first.
  std::vector<uint8_t> Run(size_t count) {
    const size_t taken = std::min(count, size_ - std::min(position_, size_));
    std::vector<uint8_t> run(data_ + position_, data_ + position_ + taken);
    position_ += taken;
    return run;
  }

  std::vector<uint8_t> Rest() { return Run(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace kestrova::fuzzing
