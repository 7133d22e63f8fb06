// The instrument dialogue as one object: the dialogue state, the connection
// manager and the poll tick over one port and one host. The main window owns one.
#pragma once

#include "dialogue/ConnectionManager.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Host.h"
#include "link/InstrumentPort.h"
#include "dialogue/PollCycle.h"

namespace kestrova {

// The display reads dialogue (and connection.State()) between ticks; the test
// commands set dialogue.PendingAction; "Связь" calls connection.Connect().
struct Engine {
  Engine(InstrumentPort& port, Host& host)
      : connection(port, host, dialogue), poll(port, host, dialogue, connection) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  DialogueState dialogue;
  ConnectionManager connection;
  PollCycle poll;
};

}  // namespace kestrova
