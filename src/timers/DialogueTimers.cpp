// The re-entry guard around the two timer handlers, and the poll tick's pace.
#include "timers/DialogueTimers.h"

namespace kestrova {

// Timer2 is armed for each tick at its due moment rather than periodic: after
// a late tick a periodic timer fires the next one at once to keep its count,
// and the reply to the late tick's command may then not be back in time.
DialogueTimers::DialogueTimers() : timer2_([this] { OnPollTimeout(); }) {
  timerZad_.setSingleShot(true);
  timerZad_.setInterval(kDelayedOpenDelay);
  QObject::connect(&timerZad_, &QTimer::timeout, &timerZad_, [this] { OnDelayTimeout(); });
}

void DialogueTimers::StartPollTimer() {
  pollTimerOn_ = true;
  tickDue_ = TickClock::now() + kPollPeriod;
  timer2_.ArmAt(tickDue_);
}

void DialogueTimers::StopPollTimer() {
  pollTimerOn_ = false;
  timer2_.Stop();
}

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
  // One missed while another handler runs is not owed: the next is armed when
  // that handler returns.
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
  // The tick that ran, or one that fell due meanwhile, leaves the poll timer
  // unarmed; a handler that stopped the timer or started it afresh has said
  // what comes next itself.
  if (pollTimerOn_ && !timer2_.IsArmed()) {
    const NextTick next = ScheduleNextTick(tickDue_, TickClock::now(), kPollPeriod);
    tickDue_ = next.due;
    timer2_.ArmAt(next.fireAt);
  }
}

}  // namespace kestrova
