// The Qt timers' promise: a message box shown inside a tick spins its own event
// loop, yet no other tick and no delayed open runs before that tick returns.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>

#include "support/FakeInstrument.h"
#include "support/RecordingClock.h"
#include "support/RecordingEvents.h"
#include "support/RunEventLoop.h"
#include "timers/DialogueTimers.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

class DialogueTimersTest : public ::testing::Test {
 protected:
  DialogueTimersTest() {
    clock_.start();
    log.clock = [this] { return clock_.elapsed(); };
    events.Watch(engine.dialogue);
    timers.Drive(engine);
  }
  ~DialogueTimersTest() override {
    events.onEvent = nullptr;
    engine.connection.CloseOnExit();
  }

  QElapsedTimer clock_;
  EventLog log;
  FakeInstrument port{log};
  DialogueTimers timers;
  RecordingClock clock{log, &timers};
  RecordingEvents events{log};
  Engine engine{port, clock, events};
};

TEST_F(DialogueTimersTest, NoTickRunsWhileATicksMessageBoxIsOpen) {
  port.presentPorts = {1};
  port.Open(1, 9600);
  engine.dialogue.LinkState = LinkState::Polling;
  port.Deliver(std::vector<uint8_t>(256, 0x00));  // one byte more than the ring holds
  int ticksDuringMessage = -1;
  events.onEvent = [&](const std::string& event) {
    if (event != "receive overflow") return;
    const int before = port.bytesWaitingCalls;
    RunEventLoopFor(8 * kPollPeriod);  // a modal message box's own event loop
    ticksDuringMessage = port.bytesWaitingCalls - before;
  };
  clock.StartPollTimer();
  ASSERT_TRUE(RunEventLoopUntil([&] { return port.bytesWaitingCalls >= 5; }, 3s));
  EXPECT_EQ(ticksDuringMessage, 0);
}

TEST_F(DialogueTimersTest, ADelayedOpenDueDuringATicksMessageRunsRightAfterTheTick) {
  // Only COM1 answers to an open: the scan gives up inside a tick, with the
  // delayed open of COM2 pending while the not-found message is shown.
  port.presentPorts = {1};
  int64_t messageClosedAt = -1;
  size_t eventsBeforeClose = 0;
  events.onEvent = [&](const std::string& event) {
    if (event != "instrument not found") return;
    RunEventLoopFor(kDelayedOpenDelay + 300ms);  // open past the delayed open's moment
    messageClosedAt = log.Now();
    eventsBeforeClose = log.events.size();
  };
  engine.connection.Connect();
  ASSERT_TRUE(RunEventLoopUntil(
      [&] {
        return messageClosedAt >= 0 && !log.After("open COM2").empty() &&
               log.events.back().what == "start Timer2";
      },
      10s));
  // Nothing happened while the message was open; then COM2 was tried.
  EXPECT_EQ(log.events[eventsBeforeClose - 1].what, "instrument not found");
  std::vector<std::string> afterMessage;
  for (size_t i = eventsBeforeClose; i < log.events.size(); ++i) {
    afterMessage.push_back(log.events[i].what);
  }
  EXPECT_EQ(afterMessage, (std::vector<std::string>{"stop TimerZad", "open COM2 failed",
                                                    "port COM2 not opened", "start Timer2"}));
  EXPECT_GE(log.events[eventsBeforeClose].ms, messageClosedAt);
}

}  // namespace
}  // namespace kestrova::test
