// Each start and stop becomes one event, then reaches the real timers if any.
#include "support/RecordingClock.h"

namespace kestrova::test {

void RecordingClock::StartPollTimer() {
  pollTimerRunning = true;
  log_.Add("start Timer2");
  if (timers_) timers_->StartPollTimer();
}

void RecordingClock::StopPollTimer() {
  pollTimerRunning = false;
  log_.Add("stop Timer2");
  if (timers_) timers_->StopPollTimer();
}

void RecordingClock::StartDelayTimer() {
  delayTimerRunning = true;
  log_.Add("start TimerZad");
  if (timers_) timers_->StartDelayTimer();
}

void RecordingClock::StopDelayTimer() {
  delayTimerRunning = false;
  log_.Add("stop TimerZad");
  if (timers_) timers_->StopDelayTimer();
}

}  // namespace kestrova::test
