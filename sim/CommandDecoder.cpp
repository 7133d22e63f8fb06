// Command-frame cutting: each branch is one outcome for the oldest byte held.
#include "CommandDecoder.h"

#include "Wire.h"

namespace kestrova::sim {

namespace {

constexpr std::size_t kCommandFrameSize = 4;

}  // namespace

std::vector<DecodedInput> CommandDecoder::Feed(const uint8_t* data, std::size_t size) {
  pending_.insert(pending_.end(), data, data + size);
  std::vector<DecodedInput> out;
  std::vector<uint8_t> junk;
  auto flushJunk = [&] {
    if (junk.empty()) return;
    out.push_back({DecodedInput::Kind::Junk, 0, junk});
    junk.clear();
  };
  std::size_t start = 0;
  while (start < pending_.size()) {
    const std::size_t held = pending_.size() - start;
    const uint8_t* frame = pending_.data() + start;
    // A frame can only begin with the start byte.
    bool broken = frame[0] != kStartByte;
    // The filler is known as soon as it arrives; no need to wait for the check.
    if (!broken && held >= 3) broken = frame[2] != kFillerByte;
    if (!broken && held >= kCommandFrameSize) {
      broken = frame[3] != (frame[1] ^ kCommandCheckMask);
    }
    if (broken) {
      // Drop one byte only: a genuine start byte may sit inside the broken frame.
      junk.push_back(frame[0]);
      ++start;
      continue;
    }
    if (held < kCommandFrameSize) break;  // a frame still arriving
    flushJunk();
    out.push_back({DecodedInput::Kind::Command, frame[1], {}});
    start += kCommandFrameSize;
  }
  flushJunk();
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
  return out;
}

}  // namespace kestrova::sim
