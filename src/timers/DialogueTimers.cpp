// The re-entry guard around the two timer handlers.
#include "timers/DialogueTimers.h"

namespace kestrova {

DialogueTimers::DialogueTimers() {
  timer2_.setTimerType(Qt::PreciseTimer);
  timer2_.setInterval(kPollPeriod);
  // Re-armed at each firing (see OnPollTimeout) rather than periodic: after a
  // late tick a periodic timer fires the next one early to keep its average,
  // and the reply to the late tick's command may then not be back in time.
  timer2_.setSingleShot(true);
  timerZad_.setSingleShot(true);
  timerZad_.setInterval(kDelayedOpenDelay);
  QObject::connect(&timer2_, &QTimer::timeout, &timer2_, [this] { OnPollTimeout(); });
  QObject::connect(&timerZad_, &QTimer::timeout, &timerZad_, [this] { OnDelayTimeout(); });
}

void DialogueTimers::StartPollTimer() { timer2_.start(); }

void DialogueTimers::StopPollTimer() { timer2_.stop(); }

void DialogueTimers::StartDelayTimer() {
  // A restart counts the whole delay again, like a fresh start.
  delayedOpenDue_ = false;
  timerZad_.start();
}

void DialogueTimers::StopDelayTimer() {
  delayedOpenDue_ = false;
  timerZad_.stop();
}

void DialogueTimers::OnPollTimeout() {
  // A full period from this tick to the next; the tick itself may still stop
  // the timer or start it afresh.
  timer2_.start();
  // One missed while another handler runs is not owed.
  if (handlerRunning_) return;
  RunExclusively([this] { engine_->poll.Timer2Timer(); });
}

void DialogueTimers::OnDelayTimeout() {
  // The delayed open fires once; dropping it would leave the scan's port
  // closed for good, so it waits for the running handler instead.
  if (handlerRunning_) {
    delayedOpenDue_ = true;
    return;
  }
  RunExclusively([this] { engine_->connection.TimerZadTimer(); });
}

template <typename Handler>
void DialogueTimers::RunExclusively(Handler handler) {
  handlerRunning_ = true;
  handler();
  while (delayedOpenDue_) {
    delayedOpenDue_ = false;
    engine_->connection.TimerZadTimer();
  }
  handlerRunning_ = false;
}

}  // namespace kestrova
