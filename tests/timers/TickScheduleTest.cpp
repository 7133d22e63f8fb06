// The poll tick's schedule on a fake clock: on time, late, very late, and
// after a message box held a tick open.
#include <gtest/gtest.h>

#include <vector>

#include "timers/TickSchedule.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr milliseconds kPeriod{40};

struct ScheduleCase {
  const char* name;
  milliseconds ranFor;    // from the moment the tick was due to its return
  milliseconds nextDue;   // from the moment the tick was due
  milliseconds nextFire;  // the same
};

class TickScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(TickScheduleTest, NextTickKeepsThePaceButLeavesTheReplyItsTime) {
  const TickClock::time_point due{1000s};
  const NextTick next = ScheduleNextTick(due, due + GetParam().ranFor, kPeriod);
  EXPECT_EQ(next.due - due, GetParam().nextDue);
  EXPECT_EQ(next.fireAt - due, GetParam().nextFire);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TickScheduleTest,
                         ::testing::Values(
                             // The handler's own run time does not push the next tick back.
                             ScheduleCase{"OnTime", 1ms, 40ms, 40ms},
                             ScheduleCase{"EndsAtTheGap", 10ms, 40ms, 40ms},
                             // Late: the next waits the minimum gap, and the one after is due on
                             // the old pace again, so the lateness is made up.
                             ScheduleCase{"Late", 25ms, 40ms, 55ms},
                             // Just under a whole period late: still made up.
                             ScheduleCase{"LateByAlmostAPeriod", 50ms, 40ms, 80ms},
                             // More than a whole period late: not made up, the pace starts anew.
                             ScheduleCase{"VeryLate", 51ms, 81ms, 81ms},
                             // A message box held the tick open for seconds.
                             ScheduleCase{"MessageBoxInsideTheTick", 5000ms, 5030ms, 5030ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ticks that run 3 ms each keep a 40 ms pace over a minute: no drift.
TEST(TickSchedule, ThePaceDoesNotDriftByTheTicksRunTime) {
  const TickClock::time_point start{1000s};
  NextTick tick{start, start};
  for (int i = 0; i < 1500; ++i) tick = ScheduleNextTick(tick.due, tick.fireAt + 3ms, kPeriod);
  EXPECT_EQ(tick.fireAt - start, 1500 * kPeriod);
}

// A tick 15 ms late: the ticks after it keep the minimum gap until they are
// back on the pace, and stay there.
TEST(TickSchedule, ALateTickIsMadeUpWithinAFewTicks) {
  const TickClock::time_point start{1000s};
  NextTick tick = ScheduleNextTick(start, start + 25ms, kPeriod);
  std::vector<milliseconds> fired;
  for (int i = 0; i < 4; ++i) {
    fired.push_back(std::chrono::duration_cast<milliseconds>(tick.fireAt - start));
    tick = ScheduleNextTick(tick.due, tick.fireAt + 1ms, kPeriod);
  }
  EXPECT_EQ(fired, (std::vector<milliseconds>{55ms, 86ms, 120ms, 160ms}));
}

}  // namespace
}  // namespace kestrova
