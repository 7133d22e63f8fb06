// Reply-frame parser: every outcome of a scanned byte is one branch below.
#include "link/Protokol.h"

namespace kestrova {

bool TProtokol::Push(uint8_t byte) {
  // One slot always stays free so that a full ring is told from an empty one.
  if (static_cast<uint8_t>(WriteIdx + 1) == KeepIdx) return false;
  Ring[WriteIdx] = byte;
  ++WriteIdx;
  return true;
}

uint8_t& TProtokol::DataSlot(uint8_t position) {
  switch (position) {
    case 1:
      return ReplyFrame.b1;
    case 2:
      return ReplyFrame.b2;
    case 3:
      return ReplyFrame.b3;
    case 4:
      return ReplyFrame.b4;
    default:
      return ReplyFrame.b5;
  }
}

bool TProtokol::ParseFrame() {
  while (ScanIdx != WriteIdx) {
    const uint8_t c = Ring[ScanIdx];
    switch (FramePos) {
      case 0:
        // Hunting for the start byte; anything else is noise and becomes the
        // oldest byte held, so the ring can release it with the next frame.
        if (c == kFrameStart) {
          FramePos = 1;
        } else {
          KeepIdx = ScanIdx;
        }
        ++ScanIdx;
        break;
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        // Data bytes are published as they are scanned, before the check byte.
        DataSlot(FramePos) = c;
        ++FramePos;
        ++ScanIdx;
        break;
      case 6:
        // Byte 6 is not examined; the check uses the constant A5 in its place.
        FramePos = 7;
        ++ScanIdx;
        break;
      case 7: {
        const uint8_t expected = kFrameStart ^ ReplyFrame.b1 ^ ReplyFrame.b2 ^ ReplyFrame.b3 ^
                                 ReplyFrame.b4 ^ kFrameFiller ^ ReplyFrame.b5;
        if (c == expected) {
          // A valid frame releases itself and everything before it.
          ++ScanIdx;
          KeepIdx = ScanIdx;
          FramePos = 0;
          return true;
        }
        // Resynchronise one byte after the oldest byte held, so that a genuine
        // start byte inside the broken frame is found again.
        ++KeepIdx;
        ScanIdx = KeepIdx;
        FramePos = 0;
        break;
      }
      default:
        // Not reachable: FramePos only takes 0..7.
        FramePos = 0;
        ++ScanIdx;
        break;
    }
  }
  return false;
}

}  // namespace kestrova
