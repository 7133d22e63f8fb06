// A recording clock whose Timer2 and TimerZad run on virtual time: RunFor fires
// their handlers at the exact virtual times, with no sleeping.
#pragma once

#include <chrono>
#include <cstdint>

#include "dialogue/Engine.h"
#include "support/RecordingClock.h"

namespace kestrova::test {

class VirtualClock : public RecordingClock {
 public:
  // Stamps the log's events with the virtual time.
  explicit VirtualClock(EventLog& log);

  // The engine whose handlers the timers run; it is made over this clock.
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
