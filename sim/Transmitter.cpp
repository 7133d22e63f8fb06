// Fault injection on the reply frames and the queue of timed writes.
#include "Transmitter.h"

#include <algorithm>

namespace kestrova::sim {

namespace {

constexpr int kMostNoiseBytes = 4;
constexpr int kMostSplitPieces = 3;

std::string HexByte(uint8_t byte) { return HexBytes(&byte, 1); }

}  // namespace

// The faults are drawn in a fixed order: corrupt, noise, split, late. A rate of zero draws
// nothing, so reordering these checks would change the conversation a seed gives.
void Transmitter::Send(const ReplyFrame& frame, Millis now) {
  log_.Transmitted(now, frame);
  Bytes bytes(frame.begin(), frame.end());
  if (random_.Chance(scenario_.corruptRate)) {
    const uint8_t good = bytes.back();
    // The XOR value starts at 1 because 0 would leave the check byte as it was; 0x3C with 0x01
    // becomes 0x3D.
    bytes.back() = static_cast<uint8_t>(good ^ random_.Between(1, 0xFF));
    log_.Fault(now, "corrupt", HexByte(good) + "->" + HexByte(bytes.back()));
  }
  if (random_.Chance(scenario_.noiseRate)) {
    const Bytes noise = Noise();
    log_.Fault(now, "noise", HexBytes(noise.data(), noise.size()));
    // The noise joins the frame before the split, so a cut may fall inside it: 3 noise bytes and
    // the 8 of the frame are cut as one run of 11.
    bytes.insert(bytes.begin(), noise.begin(), noise.end());
  }
  std::vector<Bytes> pieces{bytes};
  if (random_.Chance(scenario_.splitRate)) pieces = SplitPieces(bytes, now);
  if (random_.Chance(scenario_.lateRate)) {
    log_.Fault(now, "late", "hold");
    // Held pieces have no due moment; they wait for ReleaseLate() and then go without the reply
    // delay. There is one slot, which the simulator empties before each new reply.
    heldLate_ = pieces;
    return;
  }
  Queue(pieces, now + scenario_.replyDelay);
}

Bytes Transmitter::Noise() {
  return NoiseBytes(static_cast<std::size_t>(random_.Between(1, kMostNoiseBytes)));
}

// Noise never holds the start byte: a stray start byte can make the program
// see a frame that was never sent (once in 256 tries), which would turn a
// deterministic conversation into a flaky one.
Bytes Transmitter::NoiseBytes(std::size_t count) {
  Bytes noise(count);
  for (uint8_t& b : noise) {
    const int value = random_.Between(0, 0xFE);
    // The 255 drawn values skip over the start byte 0xAA: 0xA9 stays, 0xAA becomes 0xAB and 0xFE
    // becomes 0xFF.
    b = static_cast<uint8_t>(value >= kStartByte ? value + 1 : value);
  }
  return noise;
}

std::vector<Bytes> Transmitter::SplitPieces(const Bytes& bytes, Millis now) {
  const int count = random_.Between(2, kMostSplitPieces);
  std::vector<std::size_t> cuts;
  while (static_cast<int>(cuts.size()) < count - 1) {
    const auto cut =
        static_cast<std::size_t>(random_.Between(1, static_cast<int>(bytes.size()) - 1));
    // A cut drawn twice is drawn again, so no piece is empty. This ends only if there are enough
    // places to cut: three pieces need at least 3 bytes, and a frame has 8.
    if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end()) cuts.push_back(cut);
  }
  std::sort(cuts.begin(), cuts.end());
  // The end of the bytes closes the last piece: cuts 5 and 2 in 8 bytes become 2, 5, 8 and give
  // the sizes 2+3+3.
  cuts.push_back(bytes.size());
  std::vector<Bytes> pieces;
  std::string sizes;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                        bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    sizes += (sizes.empty() ? "" : "+") + std::to_string(cut - from);
    from = cut;
  }
  log_.Fault(now, "split", sizes + " gap=" + std::to_string(scenario_.splitGap.count()) + "ms");
  return pieces;
}

// The due moments in the queue never decrease, which lets TakeDue() and NextDueAt() look at the
// front alone. With lastDue_ at 120, a due of 100 and a gap of 30, two pieces get 120 and 130.
void Transmitter::Queue(const std::vector<Bytes>& pieces, Millis due) {
  for (const Bytes& piece : pieces) {
    // Bytes on a line never overtake each other, whatever the delays say.
    lastDue_ = std::max(due, lastDue_);
    queue_.push_back({lastDue_, piece});
    due += scenario_.splitGap;
  }
}

void Transmitter::ReleaseLate(Millis now) {
  if (!heldLate_) return;
  log_.Fault(now, "late", "release");
  Queue(*heldLate_, now);
  heldLate_.reset();
}

bool Transmitter::Burst(std::size_t count, Millis now) {
  if (silent_) return false;
  const Bytes burst = NoiseBytes(count);
  log_.Fault(now, "burst", std::to_string(count) + ' ' + HexBytes(burst.data(), burst.size()));
  Queue({burst}, now);
  return true;
}

void Transmitter::SetSilent(bool silent, Millis now, const std::string& cause) {
  // Asking for the state already in force neither drops nor logs anything.
  if (silent == silent_) return;
  silent_ = silent;
  if (!silent) {
    log_.Fault(now, "silence-end", "by=" + cause);
    return;
  }
  std::size_t dropped = 0;
  for (const Write& write : queue_) dropped += write.bytes.size();
  // A held late reply is lost too, so its bytes count among the dropped ones.
  if (heldLate_) {
    for (const Bytes& piece : *heldLate_) dropped += piece.size();
  }
  queue_.clear();
  heldLate_.reset();
  log_.Fault(now, "silence-start", "by=" + cause + " dropped=" + std::to_string(dropped));
}

std::vector<Bytes> Transmitter::TakeDue(Millis now) {
  std::vector<Bytes> due;
  while (!queue_.empty() && queue_.front().due <= now) {
    due.push_back(std::move(queue_.front().bytes));
    queue_.pop_front();
  }
  return due;
}

// A held late reply does not count here, since a command releases it and not the passing of time.
std::optional<Millis> Transmitter::NextDueAt() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().due;
}

}  // namespace kestrova::sim
