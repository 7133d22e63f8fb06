// Virtual-time timers: a periodic Timer2 and a one-shot TimerZad, as Qt's
// timers behave when started and stopped from inside their own handlers.
#include "support/VirtualClock.h"

#include <algorithm>

namespace kestrova::test {

VirtualClock::VirtualClock(EventLog& log) : RecordingClock(log) {
  log.clock = [this] { return nowMs; };
}

void VirtualClock::StartPollTimer() {
  nextTickMs_ = nowMs + kPollPeriod.count();
  RecordingClock::StartPollTimer();
}

void VirtualClock::StartDelayTimer() {
  delayDueMs_ = nowMs + kDelayedOpenDelay.count();
  RecordingClock::StartDelayTimer();
}

void VirtualClock::RunFor(std::chrono::milliseconds span) {
  const int64_t endMs = nowMs + span.count();
  for (;;) {
    const int64_t tickAt = pollTimerRunning ? nextTickMs_ : endMs + 1;
    const int64_t delayAt = delayTimerRunning ? delayDueMs_ : endMs + 1;
    const int64_t next = std::min(tickAt, delayAt);
    if (next > endMs) break;
    nowMs = next;
    if (delayAt <= tickAt) {
      delayTimerRunning = false;  // one-shot
      engine_->connection.TimerZadTimer();
    } else {
      nextTickMs_ += kPollPeriod.count();
      engine_->poll.Timer2Timer();
    }
  }
  nowMs = endMs;
}

}  // namespace kestrova::test
