// The values the instrument's replies carry, by what they mean: its modes and
// sub-modes, the identification mark, the end of a test and the result forms.
#pragma once

#include <cstdint>

namespace kestrova::reply {

// InstrumentMode, b1 of a status reply.
inline constexpr uint8_t kModeReady = 1;
inline constexpr uint8_t kModeTestRunning = 2;
inline constexpr uint8_t kModeAdjusting = 4;

// InstrumentSubMode, b2 of a status reply: what the instrument is doing.
inline constexpr uint8_t kSubModeNormal = 0;
inline constexpr uint8_t kSubModeZeroSetting = 1;
inline constexpr uint8_t kSubModeFreeAccelTest = 2;
inline constexpr uint8_t kSubModeMaxSpeedTest = 3;

// b2 of the reply by which the instrument identifies itself: Latin D.
inline constexpr uint8_t kIdentificationMark = 0x44;

// InstrumentProgress, b3 of a status reply during a test, at which the test is
// over. A free-acceleration series counts its six measurements in steps of
// 0x10, so its end lies just above the sixth one's 0x60.
inline constexpr uint8_t kMaxSpeedTestEnd = 100;
inline constexpr uint8_t kFreeAccelTestEnd = 97;

// b1 of a result reply from this value on: the instrument has no form with a
// verdict, and only the short form may be asked.
inline constexpr uint8_t kShortFormOnly = 3;

// The verdict of a valid series, b2 of the form with a verdict. The short form
// carries none, and its result is taken as valid.
inline constexpr uint8_t kVerdictValid = 0;

}  // namespace kestrova::reply
