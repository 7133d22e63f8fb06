// Reply-frame encoding and the digit forms of the instrument's values.
#include "Wire.h"

namespace kestrova::sim {

namespace {

template <std::size_t N>
std::array<uint8_t, N> Digits(int value, uint8_t highBits) {
  std::array<uint8_t, N> digits{};
  // Unsigned bits make the mask and shift work for negative values too. 419 is 0x1A3 and, with
  // highBits 0, gives 03, 0A, 01.
  unsigned bits = static_cast<unsigned>(value);
  for (uint8_t& digit : digits) {
    digit = static_cast<uint8_t>((bits & 0x0F) | highBits);
    bits >>= 4;
  }
  return digits;
}

}  // namespace

ReplyFrame EncodeReply(const ReplyData& data, uint8_t byte6) {
  // The two constants give 0x0F, which is the check byte when all data bytes are zero. byte6 stays
  // out of it, so the running counter never alters the check.
  uint8_t check = kStartByte ^ kFillerByte;
  for (uint8_t b : data) check ^= b;
  return {kStartByte, data[0], data[1], data[2], data[3], data[4], byte6, check};
}

std::array<uint8_t, 3> ThreeDigits(int value, uint8_t highBits) {
  return Digits<3>(value, highBits);
}
std::array<uint8_t, 4> FourDigits(int value, uint8_t highBits) {
  return Digits<4>(value, highBits);
}

}  // namespace kestrova::sim
