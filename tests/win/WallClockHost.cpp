// Real-time timers: a periodic Timer2 and a one-shot TimerZad. A late tick
// pushes the next one a whole period back instead of letting it follow at
// once: the dialogue takes a reply still on its way for a missing one, and a
// loaded test machine should not turn that into a failure of the port.
#include "win/WallClockHost.h"

#include <algorithm>
#include <thread>

namespace kestrova::test {

WallClockHost::WallClockHost(EventLog& log) : RecordingHost(log) {
  log.clock = [this] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  };
}

void WallClockHost::Drive(Engine& engine) {
  engine_ = &engine;
  Watch(engine.dialogue);
}

void WallClockHost::StartPollTimer() {
  nextTick_ = Clock::now() + kPollPeriod;
  RecordingHost::StartPollTimer();
}

void WallClockHost::StartDelayTimer() {
  delayDue_ = Clock::now() + kDelayedOpenDelay;
  RecordingHost::StartDelayTimer();
}

bool WallClockHost::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    const Clock::time_point tickAt = pollTimerRunning ? nextTick_ : Clock::time_point::max();
    const Clock::time_point delayAt = delayTimerRunning ? delayDue_ : Clock::time_point::max();
    const Clock::time_point next = std::min(tickAt, delayAt);
    if (next > end) return false;
    std::this_thread::sleep_until(next);
    if (delayAt <= tickAt) {
      delayTimerRunning = false;  // one-shot
      engine_->connection.TimerZadTimer();
    } else {
      nextTick_ = Clock::now() + kPollPeriod;
      engine_->poll.Timer2Timer();
    }
  }
  return true;
}

}  // namespace kestrova::test
