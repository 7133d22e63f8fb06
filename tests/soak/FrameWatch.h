// The frames the program's parser accepted, found by running a second parser
// over exactly the bytes the program read, and kept as the 8 bytes they were.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/Protokol.h"

namespace kestrova::test {

using WireBytes = std::array<uint8_t, 8>;

// The parser is deterministic, so the same bytes pushed in the same reads give
// the same frames; which bytes they were is then judged by our own code.
class FrameWatch {
 public:
  explicit FrameWatch(size_t expectedFrames) { accepted_.reserve(expectedFrames); }

  // One read of the tick: pushed, then parsed until the bytes run out.
  void Read(const uint8_t* bytes, int32_t count);

  const std::vector<WireBytes>& Accepted() const { return accepted_; }

 private:
  static constexpr size_t kHistory = 512;  // more than the ring can hold

  TProtokol parser_;
  std::array<uint8_t, kHistory> history_{};  // the last bytes the ring took
  uint64_t taken_ = 0;
  std::vector<WireBytes> accepted_;
};

}  // namespace kestrova::test
