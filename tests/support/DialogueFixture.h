// The engine over a fake instrument, a virtual clock and recorded display
// events, with helpers to run single ticks and read what each tick sent and showed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/Engine.h"
#include "support/DialoguePrinters.h"
#include "support/EventLog.h"
#include "support/FakeInstrument.h"
#include "support/RecordingEvents.h"
#include "support/VirtualClock.h"

namespace kestrova::test {

// What one tick did: the command codes it sent and the other events, in order.
struct TickRecord {
  std::vector<int> sent;
  std::vector<std::string> events;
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
  VirtualClock clock{log};
  RecordingEvents events{log};
  Engine engine{port, clock, events};
  DialogueState& d = engine.dialogue;
};

}  // namespace kestrova::test
