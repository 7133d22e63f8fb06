// The poll tick's schedule, on plain time points so it is tested on a fake clock.
#include "timers/TickSchedule.h"

#include <algorithm>

namespace kestrova {

NextTick ScheduleNextTick(TickClock::time_point due, TickClock::time_point ended,
                          std::chrono::milliseconds period) {
  const TickClock::time_point nextDue = due + period;
  const TickClock::time_point fireAt = std::max(nextDue, ended + kMinimumTickGap);
  if (fireAt - nextDue > period) return {fireAt, fireAt};
  return {nextDue, fireAt};
}

}  // namespace kestrova
