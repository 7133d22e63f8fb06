// The instrument's side of the wire: command codes, reply frames and the digit
// forms, written here independently of the program's own frame code.
#pragma once

#include <array>
#include <cstdint>

namespace kestrova::sim {

inline constexpr uint8_t kStartByte = 0xAA;
inline constexpr uint8_t kFillerByte = 0xA5;
inline constexpr uint8_t kCommandCheckMask = 0x0F;

enum class Command : uint8_t {
  ZeroSetting = 1,
  StartFreeAccel = 2,
  StartMaxSpeed = 3,
  ChamberTemp = 4,
  AmbientTemp = 5,
  OilTemp = 6,
  EngineSpeed = 7,
  Status = 10,
  Opacity = 11,
  FreeAccelResultShort = 12,
  MaxSpeedResultShort = 13,
  Identification = 14,
  FreeAccelResultLong = 15,
  MaxSpeedResultLong = 16,
};

// Status reply: b1 the mode, b2 the sub-mode, b3 the progress.
inline constexpr uint8_t kModeReady = 1;
inline constexpr uint8_t kModeTest = 2;
inline constexpr uint8_t kModeAdjusting = 4;
inline constexpr uint8_t kSubModeNormal = 0;
inline constexpr uint8_t kSubModeZeroSetting = 1;
// b2 of the identification reply: the program takes only this one for its instrument.
inline constexpr uint8_t kIdentificationMark = 0x44;
// b1 of a long-form result reply when the instrument does not offer that form.
inline constexpr uint8_t kLongFormRefused = 3;

// Data bytes b1..b5 of a reply.
using ReplyData = std::array<uint8_t, 5>;
// AA, b1..b5, a byte nobody checks, check byte.
using ReplyFrame = std::array<uint8_t, 8>;

// byte6 fills the unchecked position; the check byte takes A5 in its place.
ReplyFrame EncodeReply(const ReplyData& data, uint8_t byte6);

// The largest values the three- and four-digit forms carry.
inline constexpr int kThreeDigitMax = 0xFFF;
inline constexpr int kFourDigitMax = 0xFFFF;

// Values go out one hexadecimal digit per byte, least significant first. The
// value is cut to what the digits can carry (12 or 16 bits), so a negative
// temperature leaves as its 16-bit two's complement. highBits is OR'ed into
// every digit byte: 0 for the honest form, anything else for digits above 0x0F,
// which the program adds up as they come.
std::array<uint8_t, 3> ThreeDigits(int value, uint8_t highBits);
std::array<uint8_t, 4> FourDigits(int value, uint8_t highBits);

}  // namespace kestrova::sim
