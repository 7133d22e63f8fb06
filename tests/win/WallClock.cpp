// Real-time timers: a periodic Timer2 and a one-shot TimerZad. A late tick
// pushes the next one a whole period back instead of letting it follow at
// once: the dialogue takes a reply still on its way for a missing one, and a
// loaded test machine should not turn that into a failure of the port.
#include "win/WallClock.h"

#include <algorithm>
#include <thread>

namespace kestrova::test {

WallClock::WallClock(EventLog& log) : RecordingClock(log) {
  log.clock = [this] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start_)
        .count();
  };
}

void WallClock::StartPollTimer() {
  nextTick_ = SteadyClock::now() + kPollPeriod;
  RecordingClock::StartPollTimer();
}

void WallClock::StartDelayTimer() {
  delayDue_ = SteadyClock::now() + kDelayedOpenDelay;
  RecordingClock::StartDelayTimer();
}

bool WallClock::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const SteadyClock::time_point end = SteadyClock::now() + limit;
  while (!done()) {
    const SteadyClock::time_point tickAt =
        pollTimerRunning ? nextTick_ : SteadyClock::time_point::max();
    const SteadyClock::time_point delayAt =
        delayTimerRunning ? delayDue_ : SteadyClock::time_point::max();
    const SteadyClock::time_point next = std::min(tickAt, delayAt);
    if (next > end) return false;
    std::this_thread::sleep_until(next);
    if (delayAt <= tickAt) {
      delayTimerRunning = false;  // one-shot
      engine_->connection.TimerZadTimer();
    } else {
      nextTick_ = SteadyClock::now() + kPollPeriod;
      engine_->poll.Timer2Timer();
    }
  }
  return true;
}

}  // namespace kestrova::test
