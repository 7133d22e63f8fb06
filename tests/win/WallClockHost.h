// A recording host whose Timer2 and TimerZad run on the real clock, for a
// dialogue with a real instrument (here the simulator behind a Windows port).
#pragma once

#include <chrono>
#include <functional>

#include "dialogue/Engine.h"
#include "support/RecordingHost.h"

namespace kestrova::test {

class WallClockHost : public RecordingHost {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WallClockHost(EventLog& log);

  // The engine whose handlers the timers run; the host watches its state.
  void Drive(Engine& engine);

  void StartPollTimer() override;
  void StartDelayTimer() override;

  // Runs the timers' handlers when they fall due, sleeping in between, until
  // done() holds (true) or the limit has passed (false).
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

 private:
  Engine* engine_ = nullptr;
  Clock::time_point start_ = Clock::now();
  Clock::time_point nextTick_;
  Clock::time_point delayDue_;
};

}  // namespace kestrova::test
