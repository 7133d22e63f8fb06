// The dialogue with the instrument as the poll tick leaves it between ticks:
// where the dialogue stands, and the readings and results decoded from replies.
#pragma once

#include <cstdint>

namespace kestrova {

// LinkState values.
inline constexpr int32_t kLinkIdle = 0;
inline constexpr int32_t kLinkIdentifying = 1;
inline constexpr int32_t kLinkPolling = 2;
inline constexpr int32_t kLinkMaxSpeedTest = 3;
inline constexpr int32_t kLinkFreeAccelTest = 4;
inline constexpr int32_t kLinkResultFetch = 5;
inline constexpr int32_t kLinkResultWait = 9;

// PendingAction values: what the operator queued for the next poll step 9.
inline constexpr int32_t kActionNone = 0;
inline constexpr int32_t kActionZeroSetting = 1;
inline constexpr int32_t kActionFreeAccelTest = 2;
inline constexpr int32_t kActionMaxSpeedTest = 3;

// ResultKind values: which test's result is being fetched.
inline constexpr int32_t kResultNone = 0;
inline constexpr int32_t kResultMaxSpeed = 1;
inline constexpr int32_t kResultFreeAccel = 2;

// One instance for the program, owned by the engine; everything starts at
// zero, and only Connect and the tick change the dialogue fields.
struct DialogueState {
  int32_t LinkState = kLinkIdle;
  int32_t PollStep = 0;
  int32_t PendingAction = kActionNone;
  int32_t ResultKind = kResultNone;
  bool TestStartPending = false;
  bool ShortResultFormat = false;  // never cleared during a run
  int32_t EmptyTickCount = 0;
  bool TraceArmed = false;

  uint8_t InstrumentMode = 0;
  uint8_t InstrumentSubMode = 0;
  uint8_t InstrumentProgress = 0;
  int32_t OpacityTenths = 0;
  int32_t EngineSpeed = 0;
  int32_t OilTempTenths = 0;
  int32_t AmbientTempTenths = 0;
  int32_t ChamberTempTenths = 0;

  int32_t MaxSpeedResult = 0;
  int32_t MaxSpeedVerdict = 0;
  int32_t FreeAccelResult = 0;
  int32_t FreeAccelVerdict = 0;
};

}  // namespace kestrova
