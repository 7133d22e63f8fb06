// Timer2 and TimerZad as Qt timers, and the one place that keeps their handlers
// from running inside each other, also through a nested event loop.
#pragma once

#include <QTimer>

#include "dialogue/DialogueClock.h"
#include "dialogue/Engine.h"
#include "timers/DeadlineTimer.h"
#include "timers/TickSchedule.h"

namespace kestrova {

// The dialogue's clock in the program. While the tick or the delayed open runs
// (a modal message box inside it spins its own event loop), a tick that falls
// due is skipped and a delayed open that falls due runs as soon as the running
// handler has returned. Ticks keep a 40 ms pace on the monotonic clock, never
// closer than a minimum gap after a late one (ScheduleNextTick).
class DialogueTimers : public DialogueClock {
 public:
  DialogueTimers();
  DialogueTimers(const DialogueTimers&) = delete;
  DialogueTimers& operator=(const DialogueTimers&) = delete;

  // The engine is made over this clock, so it is given afterwards; it must be
  // given before either timer is first started.
  void Drive(Engine& engine) { engine_ = &engine; }

  void StartPollTimer() override;
  void StopPollTimer() override;
  void StartDelayTimer() override;
  void StopDelayTimer() override;

 private:
  void OnPollTimeout();
  void OnDelayTimeout();
  template <typename Handler>
  void RunExclusively(Handler handler);

  Engine* engine_ = nullptr;
  DeadlineTimer timer2_;
  bool pollTimerOn_ = false;
  TickClock::time_point tickDue_;  // of the tick armed, or of the last one run
  QTimer timerZad_;
  bool handlerRunning_ = false;
  bool delayedOpenDue_ = false;
};

}  // namespace kestrova
