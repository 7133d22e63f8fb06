// When the next poll tick is due: 40 ms after the previous one was due, so the
// tick keeps the instrument's pace instead of drifting by each tick's run time,
// yet never so soon after a late tick that the instrument's reply to that
// tick's command could not be back.
#pragma once

#include <chrono>

namespace kestrova {

using TickClock = std::chrono::steady_clock;

// A late tick's command must still get its reply before the next tick reads
// the port: 8 bytes at 9600 baud take 8.3 ms on the wire, and the instrument
// needs its own moment to answer. Three quarters of a period leave room for
// both and still let a tick late by up to 10 ms be made up by the next one.
inline constexpr std::chrono::milliseconds kMinimumTickGap{30};

struct NextTick {
  TickClock::time_point due;     // the tick after it is due a period later
  TickClock::time_point fireAt;  // when to run it
};

// The tick that was due at `due` returned at `ended`. The next is due a period
// later, but runs no sooner than the minimum gap after `ended`; one that would
// run more than a whole period after it was due is not made up: the schedule
// starts again from that tick.
NextTick ScheduleNextTick(TickClock::time_point due, TickClock::time_point ended,
                          std::chrono::milliseconds period);

}  // namespace kestrova
