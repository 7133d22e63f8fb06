// The instrument station of this computer: the serial port, the dialogue
// engine with its timers, the test archive and the settings record.
#pragma once

#include <QString>
#include <memory>

#include "documents/Settings.h"

namespace kestrova {

class Archive;
class DialogueClock;
class DialogueEvents;
class DialogueTimers;
class InstrumentPort;
class WireLog;
struct Engine;

// Made once in main() before the main window, which keeps it for the whole
// run; the archive's windows reach the archive, the settings and the program
// folder through it. The engine needs the window's event sink, so it is made
// when the window binds its events; the tick starts when the window first
// asks the engine to connect.
class Station {
 public:
  // The port finds a "COMn" link in the program folder, where the archive keeps
  // its files too. With a wire log, which must outlive the station, every
  // transfer on the port is written into it. Nothing is opened yet.
  explicit Station(const QString& programFolder, WireLog* wireLog = nullptr);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // The dialogue tells `events` what happens; they must outlive the binding,
  // which ends with UnbindEvents, CloseOnExit or the station.
  void BindEvents(DialogueEvents& events);
  // Stops both timers and lets the engine go, so that no tick reaches events
  // that are about to go.
  void UnbindEvents();
  // Starts the archive's threads on the folder's archive settings.
  void OpenArchive();
  // The program ends: the instrument is told, and from here on no tick and no
  // delayed open reaches the port, which is closed.
  void CloseOnExit();

  const QString& ProgramFolder() const { return programFolder_; }
  TSettingsRec& Settings() { return settings_; }
  // While the port is open, until CloseOnExit.
  InstrumentPort& Port() { return *port_; }
  // While the events are bound.
  Engine& engine() { return *engine_; }
  DialogueClock& Clock();
  // Once OpenArchive has run.
  Archive& TestArchive() { return *archive_; }
  // False once the program has ended: the dialogue, its timers and the port
  // are gone, so no tick and no delayed open can reach the port any more.
  bool DialogueRunning() const { return timers_ || engine_ || port_; }

 private:
  QString programFolder_;
  TSettingsRec settings_;
  std::unique_ptr<Archive> archive_;
  // Declared in this order so that the timers go first and the port last.
  std::unique_ptr<InstrumentPort> port_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DialogueTimers> timers_;
};

}  // namespace kestrova
