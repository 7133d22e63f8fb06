// A recording host whose Timer2 and TimerZad are the program's real Qt timers,
// for the tests that run the dialogue on an event loop.
#pragma once

#include "timers/DialogueTimers.h"
#include "support/RecordingHost.h"

namespace kestrova::test {

class QtTimedHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;

  // The timers need the engine, and the engine this host: set after both exist.
  void UseTimers(DialogueTimers& timers) { timers_ = &timers; }

  void StartPollTimer() override {
    RecordingHost::StartPollTimer();
    timers_->StartPollTimer();
  }
  void StopPollTimer() override {
    RecordingHost::StopPollTimer();
    timers_->StopPollTimer();
  }
  void StartDelayTimer() override {
    RecordingHost::StartDelayTimer();
    timers_->StartDelayTimer();
  }
  void StopDelayTimer() override {
    RecordingHost::StopDelayTimer();
    timers_->StopDelayTimer();
  }

 private:
  DialogueTimers* timers_ = nullptr;
};

}  // namespace kestrova::test
