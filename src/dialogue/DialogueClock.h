// The two timers the dialogue runs on, as the dialogue starts and stops them.
// The program's are Qt timers; tests run them on a virtual or a wall clock.
#pragma once

#include <chrono>

namespace kestrova {

// Timer2 runs the poll tick at this period; TimerZad fires once, this long
// after it was started, to open the next port of a scan.
inline constexpr std::chrono::milliseconds kPollPeriod{40};
inline constexpr std::chrono::milliseconds kDelayedOpenDelay{650};

class DialogueClock {
 public:
  virtual ~DialogueClock() = default;

  // Timer2, the 40 ms poll timer, runs PollCycle::Timer2Timer.
  virtual void StartPollTimer() = 0;
  virtual void StopPollTimer() = 0;
  // TimerZad, the 650 ms one-shot delay before a port of the scan is opened,
  // runs ConnectionManager::TimerZadTimer.
  virtual void StartDelayTimer() = 0;
  virtual void StopDelayTimer() = 0;
};

}  // namespace kestrova
