// The engine over a fake instrument and a virtual-clock host, with helpers to
// run single ticks and read what each tick sent and showed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/Engine.h"
#include "support/EventLog.h"
#include "support/FakeInstrument.h"
#include "support/VirtualClockHost.h"

namespace kestrova::test {

// What one tick did: the command codes it sent and the other events, in order.
struct TickRecord {
  std::vector<int> sent;
  std::vector<std::string> calls;
};

class DialogueFixture : public ::testing::Test {
 protected:
  DialogueFixture();

  // The instrument on COM1, the port open, the dialogue polling at step 0.
  void StartPolling();
  // Runs Timer2Timer once, whether or not the poll timer runs.
  TickRecord Tick();
  // Hands one reply frame to the next read.
  void Reply(const DataBytes& data) { port.Deliver(ReplyBytes(data)); }

  EventLog log;
  FakeInstrument port{log};
  VirtualClockHost host{log};
  Engine engine{port, host};
  DialogueState& d = engine.dialogue;
};

}  // namespace kestrova::test
