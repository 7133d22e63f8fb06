// A recording host whose Timer2 and TimerZad run on a virtual clock: RunFor
// fires their handlers at the exact virtual times, with no sleeping.
#pragma once

#include <chrono>
#include <cstdint>

#include "dialogue/Engine.h"
#include "support/RecordingHost.h"

namespace kestrova::test {

class VirtualClockHost : public RecordingHost {
 public:
  explicit VirtualClockHost(EventLog& log);

  void Drive(Engine& engine) { engine_ = &engine; }

  void StartPollTimer() override;
  void StartDelayTimer() override;

  // Advances the clock, running each tick and delayed open that falls due.
  void RunFor(std::chrono::milliseconds span);

  int64_t nowMs = 0;

 private:
  Engine* engine_ = nullptr;
  int64_t nextTickMs_ = 0;
  int64_t delayDueMs_ = 0;
};

}  // namespace kestrova::test
