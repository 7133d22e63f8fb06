// A one-shot timer armed for a moment on the monotonic clock rather than for
// an interval, to the microsecond where the platform allows: a QTimer counts
// whole milliseconds from when it is started, and its rounding and slack
// would show as a steady error in the poll tick's pace.
#pragma once

#include <functional>
#include <memory>

#include "timers/TickSchedule.h"

namespace kestrova {

class DeadlineTimer {
 public:
  explicit DeadlineTimer(std::function<void()> onExpiry);
  ~DeadlineTimer();
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  // Fires once at `moment`, at once if it has passed; arming again replaces it.
  void ArmAt(TickClock::time_point moment);
  void Stop();
  bool IsArmed() const { return armed_; }

 private:
  class Waiter;
  void Expire();

  std::function<void()> onExpiry_;
  std::unique_ptr<Waiter> waiter_;
  bool armed_ = false;
};

}  // namespace kestrova
