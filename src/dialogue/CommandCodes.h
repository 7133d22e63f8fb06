// The command codes the program sends to the instrument, by what they ask for.
// The frame around a code is MakeCommandFrame's.
#pragma once

#include <cstdint>

namespace kestrova::command {

inline constexpr uint8_t kZeroSetting = 1;
inline constexpr uint8_t kStartFreeAccelTest = 2;
inline constexpr uint8_t kStartMaxSpeedTest = 3;
inline constexpr uint8_t kChamberTemp = 4;
inline constexpr uint8_t kAmbientTemp = 5;
inline constexpr uint8_t kOilTemp = 6;
inline constexpr uint8_t kEngineSpeed = 7;
inline constexpr uint8_t kStatus = 10;
inline constexpr uint8_t kOpacity = 11;
inline constexpr uint8_t kFreeAccelResultShort = 12;
inline constexpr uint8_t kMaxSpeedResultShort = 13;
inline constexpr uint8_t kIdentification = 14;
inline constexpr uint8_t kFreeAccelResult = 15;  // with the instrument's verdict
inline constexpr uint8_t kMaxSpeedResult = 16;   // with the instrument's verdict

}  // namespace kestrova::command
