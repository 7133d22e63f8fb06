// A recording clock whose Timer2 and TimerZad run on the real clock, for a
// dialogue with a real instrument (here the simulator behind a Windows port).
#pragma once

#include <chrono>
#include <functional>

#include "dialogue/Engine.h"
#include "support/RecordingClock.h"

namespace kestrova::test {

class WallClock : public RecordingClock {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // Stamps the log's events with the time since it was made.
  explicit WallClock(EventLog& log);

  // The engine whose handlers the timers run; it is made over this clock.
  void Drive(Engine& engine) { engine_ = &engine; }

  void StartPollTimer() override;
  void StartDelayTimer() override;

  // Runs the timers' handlers when they fall due, sleeping in between, until
  // done() holds (true) or the limit has passed (false).
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

 private:
  Engine* engine_ = nullptr;
  SteadyClock::time_point start_ = SteadyClock::now();
  SteadyClock::time_point nextTick_;
  SteadyClock::time_point delayDue_;
};

}  // namespace kestrova::test
