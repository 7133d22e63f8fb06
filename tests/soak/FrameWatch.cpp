// Replaying the program's reads. A delivered frame ends where the bytes still
// held begin, so its 8 bytes are read back from the history of the stream.
#include "soak/FrameWatch.h"

namespace kestrova::test {

void FrameWatch::Read(const uint8_t* bytes, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // A byte the ring refuses is lost to the program's parser too.
    if (!parser_.Push(bytes[i])) continue;
    history_[taken_ % kHistory] = bytes[i];
    ++taken_;
  }
  while (parser_.ParseFrame()) {
    const uint64_t end = taken_ - static_cast<uint64_t>(parser_.HeldBytes());
    WireBytes frame;
    for (size_t k = 0; k < frame.size(); ++k) {
      frame[k] = history_[(end - frame.size() + k) % kHistory];
    }
    accepted_.push_back(frame);
  }
}

}  // namespace kestrova::test
