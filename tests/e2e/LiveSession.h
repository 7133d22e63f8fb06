// The program's dialogue on real Qt timers and a real serial port, talking to
// the simulator through a pseudo-terminal linked as COM1 in a temporary folder.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "dialogue/Engine.h"
#include "e2e/RecordingPort.h"
#include "e2e/SimProcess.h"
#include "link/Serial.h"
#include "support/EventLog.h"
#include "support/RecordingClock.h"
#include "support/RecordingEvents.h"
#include "timers/DialogueTimers.h"

namespace kestrova::test {

// The members are built in this order: the simulator must have made its link
// before the port can be opened, and the engine needs the port, the clock
// over the program's timers and the recorded events.
struct LiveSession {
  // simSwitches go to kestrova-sim. COM2 to COM8 are links to nowhere, so a
  // scan never reaches a real port of the machine.
  explicit LiveSession(const QStringList& simSwitches = {});
  ~LiveSession();
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // "Связь", then the event loop until the instrument is identified.
  bool ConnectAndIdentify();
  // The program's side stops as at exit; then the simulator's log is complete.
  void Finish();
  bool Shown(const std::string& event) const;

  QElapsedTimer sinceStart;
  QTemporaryDir folder;
  SimProcess sim;
  TSerial serial;
  EventLog log;
  RecordingPort port{serial, log};
  DialogueTimers timers;
  RecordingClock clock{log, &timers};
  RecordingEvents events{log};
  Engine engine{port, clock, events};
};

}  // namespace kestrova::test
