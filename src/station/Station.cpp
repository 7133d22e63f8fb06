// The station's parts made, bound and let go in the order the dialogue needs.
#include "station/Station.h"

#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "dialogue/Engine.h"
#include "link/PortDevice.h"
#include "link/Serial.h"
#include "link/WireLoggedPort.h"
#include "timers/DialogueTimers.h"

namespace kestrova {

// The port is built from programFolder_, which therefore has to stay declared before port_.
Station::Station(const QString& programFolder, WireLog* wireLog)
    : programFolder_(programFolder),
      port_(WithWireLog(
          std::make_unique<TSerial>(MakeSystemPortDevice(programFolder_.toStdString())), wireLog)) {
  RestoreDefaultSettings(settings_);
}

Station::~Station() { UnbindEvents(); }

// An earlier binding is dropped first. The engine's constructor takes the timers, so they are made
// before it and pointed at it afterwards.
void Station::BindEvents(DialogueEvents& events) {
  UnbindEvents();
  timers_ = std::make_unique<DialogueTimers>();
  engine_ = std::make_unique<Engine>(*port_, *timers_, events);
  timers_->Drive(*engine_);
}

// Calling this again does nothing, which the destructor relies on after CloseOnExit.
void Station::UnbindEvents() {
  timers_.reset();
  engine_.reset();
}

void Station::OpenArchive() {
  archive_ = std::make_unique<Archive>(programFolder_, LoadArchiveSettings(programFolder_));
}

void Station::CloseOnExit() {
  // The engine speaks while the port still exists; the port goes last because the engine was built
  // on it.
  if (engine_) engine_->connection.CloseOnExit();
  UnbindEvents();
  port_.reset();
}

DialogueClock& Station::Clock() { return *timers_; }

}  // namespace kestrova
