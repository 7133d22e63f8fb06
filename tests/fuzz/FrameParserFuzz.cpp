// Fuzz target: the reply-frame parser fed arbitrary bytes in arbitrary chunk
// sizes, as the poll tick feeds it, every delivered frame checked on its own.
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"
#include "link/Protokol.h"

namespace {

using kestrova::TProtokol;
using kestrova::fuzzing::FuzzBytes;

constexpr int kRingCapacity = 255;
constexpr size_t kFrameSize = 8;
// Once a parse has run out of bytes the ring holds at most the frame begun
// (seven bytes before its check byte) and the rejected byte before it.
constexpr int kMostHeldAfterParse = 8;
// 0xAA ^ 1 ^ 2 ^ 3 ^ 4 ^ 5 ^ 0xA5 = 0x0E; no start byte after the first.
constexpr std::array<uint8_t, kFrameSize> kValidFrame = {0xAA, 1, 2, 3, 4, 5, 0xA5, 0x0E};

// Our own reading of a frame's check, independent of the parser's.
bool PassesCheck(const uint8_t* frame) {
  const uint8_t expected = frame[0] ^ frame[1] ^ frame[2] ^ frame[3] ^ frame[4] ^ frame[5] ^ 0xA5;
  return frame[0] == 0xAA && frame[7] == expected;
}

// The parser and the bytes its ring accepted, in order: a delivered frame is
// read back from where it lay in that stream.
class ParserUnderTest {
 public:
  void Push(const std::vector<uint8_t>& chunk) {
    for (uint8_t byte : chunk) {
      if (parser_.Push(byte)) stream_.push_back(byte);
      FUZZ_CHECK(parser_.HeldBytes() <= kRingCapacity);
    }
  }

  // Parses until the bytes run out, as the tick does; returns where each
  // delivered frame began in the stream.
  std::vector<size_t> ParseAll() {
    // Delivered frames never share a byte, so the bytes held bound their number.
    const size_t mostFrames = static_cast<size_t>(parser_.HeldBytes()) / kFrameSize;
    std::vector<size_t> starts;
    while (parser_.ParseFrame()) {
      FUZZ_CHECK(starts.size() < mostFrames);
      const size_t end = stream_.size() - static_cast<size_t>(parser_.HeldBytes());
      FUZZ_CHECK(end >= kFrameSize);
      const size_t start = end - kFrameSize;
      FUZZ_CHECK(start >= lastFrameEnd_);
      const uint8_t* frame = &stream_[start];
      FUZZ_CHECK(PassesCheck(frame));
      const kestrova::TReplyFrame& r = parser_.ReplyFrame;
      FUZZ_CHECK(r.b1 == frame[1] && r.b2 == frame[2] && r.b3 == frame[3] && r.b4 == frame[4] &&
                 r.b5 == frame[5]);
      lastFrameEnd_ = end;
      starts.push_back(start);
    }
    FUZZ_CHECK(parser_.HeldBytes() <= kMostHeldAfterParse);
    return starts;
  }

  size_t StreamSize() const { return stream_.size(); }

 private:
  TProtokol parser_;
  std::vector<uint8_t> stream_;
  size_t lastFrameEnd_ = 0;
};

// One tick's read: up to 511 bytes, so that a read may overflow the ring.
size_t ChunkSize(FuzzBytes& input) {
  const size_t low = input.Byte();
  return low | (static_cast<size_t>(input.Byte() & 1) << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  ParserUnderTest parser;
  while (!input.Empty()) {
    const size_t chunk = ChunkSize(input);
    parser.Push(input.Run(chunk));
    parser.ParseAll();
  }

  // Whatever came before, a valid frame appended now is delivered in the same
  // parse. The one way to lose it: a frame begun in the held bytes that passes
  // its check with the appended frame's first bytes (the check is one byte).
  const size_t appendedAt = parser.StreamSize();
  parser.Push({kValidFrame.begin(), kValidFrame.end()});
  const std::vector<size_t> starts = parser.ParseAll();
  FUZZ_CHECK(starts.size() == 1);
  FUZZ_CHECK(starts[0] == appendedAt ||
             (starts[0] < appendedAt && starts[0] + kFrameSize > appendedAt));

  // What such a frame leaves of the appended one holds no start byte, so a
  // second copy always comes through.
  const size_t secondAt = parser.StreamSize();
  parser.Push({kValidFrame.begin(), kValidFrame.end()});
  FUZZ_CHECK(parser.ParseAll() == std::vector<size_t>{secondAt});
  return 0;
}
