// A dialogue clock that writes each start and stop of its timers into the event
// log and keeps which of them run; it may pass them on to a clock that runs them.
#pragma once

#include <string>

#include "dialogue/DialogueClock.h"
#include "support/EventLog.h"

namespace kestrova::test {

class RecordingClock : public DialogueClock {
 public:
  // With `timers`, each start and stop also reaches them: the program's Qt
  // timers in the tests on a real event loop.
  explicit RecordingClock(EventLog& log, DialogueClock* timers = nullptr)
      : log_(log), timers_(timers) {}

  // "start Timer2", "stop Timer2", "start TimerZad", "stop TimerZad".
  void StartPollTimer() override;
  void StopPollTimer() override;
  void StartDelayTimer() override;
  void StopDelayTimer() override;

  bool pollTimerRunning = false;
  bool delayTimerRunning = false;

 private:
  EventLog& log_;
  DialogueClock* timers_;
};

}  // namespace kestrova::test
