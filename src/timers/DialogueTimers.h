// Timer2 and TimerZad as Qt timers, and the one place that keeps their handlers
// from running inside each other, also through a nested event loop.
#pragma once

#include <QTimer>

#include "dialogue/Engine.h"

namespace kestrova {

// The main window forwards the host's four timer operations here. While the
// tick or the delayed open runs (a modal message box inside it spins its own
// event loop), a tick that falls due is skipped and a delayed open that falls
// due runs as soon as the running handler has returned. Each tick is a full
// 40 ms after the one before: a late tick never pulls the next one closer.
class DialogueTimers {
 public:
  explicit DialogueTimers(Engine& engine);
  DialogueTimers(const DialogueTimers&) = delete;
  DialogueTimers& operator=(const DialogueTimers&) = delete;

  void StartPollTimer();
  void StopPollTimer();
  void StartDelayTimer();
  void StopDelayTimer();

 private:
  void OnPollTimeout();
  void OnDelayTimeout();
  template <typename Handler>
  void RunExclusively(Handler handler);

  Engine& engine_;
  QTimer timer2_;
  QTimer timerZad_;
  bool handlerRunning_ = false;
  bool delayedOpenDue_ = false;
};

}  // namespace kestrova
