// The dialogue with the instrument as the poll tick leaves it between ticks:
// where the dialogue stands, and the readings and results decoded from replies.
#pragma once

#include <cstdint>

namespace kestrova {

// Where the dialogue stands. The numbers are the program's documented states;
// "above Identifying" means a dialogue runs, and the silence count only runs then.
enum class LinkState : int32_t {
  Idle = 0,
  Identifying = 1,
  Polling = 2,
  MaxSpeedTest = 3,
  FreeAccelTest = 4,
  ResultFetch = 5,
  ResultWait = 9,
};

// What the operator queued for the next poll step 9.
enum class PendingAction : int32_t {
  None = 0,
  ZeroSetting = 1,
  FreeAccelTest = 2,
  MaxSpeedTest = 3,
};

// Which test's result is being fetched.
enum class ResultKind : int32_t {
  None = 0,
  MaxSpeed = 1,
  FreeAccel = 2,
};

// One instance for the program, owned by the engine; everything starts at
// zero, and only Connect and the tick change the dialogue fields. The three
// fields named like their types need the qualified type.
struct DialogueState {
  kestrova::LinkState LinkState = kestrova::LinkState::Idle;
  int32_t PollStep = 0;
  kestrova::PendingAction PendingAction = kestrova::PendingAction::None;
  kestrova::ResultKind ResultKind = kestrova::ResultKind::None;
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
