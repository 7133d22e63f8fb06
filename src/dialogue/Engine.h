// The instrument dialogue as one object: the dialogue state, the connection
// manager and the poll tick over one port, one clock and one display.
#pragma once

#include "dialogue/ConnectionManager.h"
#include "dialogue/DialogueClock.h"
#include "dialogue/DialogueEvents.h"
#include "dialogue/DialogueState.h"
#include "dialogue/PollCycle.h"
#include "link/InstrumentPort.h"

namespace kestrova {

// The display reads dialogue (and connection.State()) between ticks and when
// told by an event; the test commands set dialogue.PendingAction; "Связь"
// calls connection.Connect(). The main window owns one.
struct Engine {
  Engine(InstrumentPort& port, DialogueClock& clock, DialogueEvents& events)
      : connection(port, clock, events, dialogue), poll(port, events, dialogue, connection) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  DialogueState dialogue;
  ConnectionManager connection;
  PollCycle poll;
};

}  // namespace kestrova
