// The instrument's wire format: the 256-byte receive ring that cuts 8-byte reply
// frames out of the byte stream, the 4-byte command frames and the digit forms.
#pragma once

#include <array>
#include <cstdint>

namespace kestrova {

// Data bytes b1..b5 of the last reply frame the parser scanned. Only meaningful
// right after ParseFrame() returned true: a frame that fails its check leaves
// its bytes here too.
struct TReplyFrame {
  uint8_t b1 = 0;
  uint8_t b2 = 0;
  uint8_t b3 = 0;
  uint8_t b4 = 0;
  uint8_t b5 = 0;
};

inline constexpr uint8_t kFrameStart = 0xAA;
inline constexpr uint8_t kFrameFiller = 0xA5;
inline constexpr int kCommandFrameSize = 4;

using CommandFrame = std::array<uint8_t, kCommandFrameSize>;

// AA, code, A5, code XOR 0F (the XOR of the first three bytes).
constexpr CommandFrame MakeCommandFrame(uint8_t code) {
  return {kFrameStart, code, kFrameFiller, static_cast<uint8_t>(code ^ 0x0F)};
}

// The instrument writes values one hexadecimal digit per byte, least
// significant first. The bytes are added as they come, never masked to four
// bits: a stray high nibble shows up in the value rather than being hidden.
constexpr int32_t ThreeDigitsFromB2(const TReplyFrame& f) { return f.b2 + 16 * f.b3 + 256 * f.b4; }
constexpr int32_t FourDigitsFromB2(const TReplyFrame& f) {
  return f.b2 + 16 * f.b3 + 256 * f.b4 + 4096 * f.b5;
}
constexpr int32_t ThreeDigitsFromB3(const TReplyFrame& f) { return f.b3 + 16 * f.b4 + 256 * f.b5; }
// Four digits from b2 taken modulo 65536 as a signed 16-bit number.
constexpr int32_t SignedFourDigitsFromB2(const TReplyFrame& f) {
  return static_cast<int16_t>(static_cast<uint16_t>(FourDigitsFromB2(f) & 0xFFFF));
}

class TProtokol {
 public:
  // Appends one received byte; false when the ring already holds 255 bytes
  // and the byte is dropped.
  bool Push(uint8_t byte);

  // Scans the bytes not yet examined. True as soon as one valid frame is
  // complete (its data bytes are then in ReplyFrame); false when the bytes run
  // out first. A frame split over several reads is completed by a later call.
  bool ParseFrame();

  TReplyFrame ReplyFrame;

  // Bytes between KeepIdx and WriteIdx: what the ring still holds.
  int HeldBytes() const { return static_cast<uint8_t>(WriteIdx - KeepIdx); }

 private:
  // Where data byte b<position> (1..5) of the frame being assembled goes.
  uint8_t& DataSlot(uint8_t position);

  std::array<uint8_t, 256> Ring{};
  uint8_t WriteIdx = 0;
  uint8_t KeepIdx = 0;
  uint8_t ScanIdx = 0;
  uint8_t FramePos = 0;
};

}  // namespace kestrova
