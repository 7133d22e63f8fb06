// Each display event becomes one event text.
#include "support/RecordingEvents.h"

namespace kestrova::test {

namespace {
// Every display event is turned into a fixed text and passed through Record, which logs it and
// then lets the test react. Tests compare these texts, so a changed word here breaks their
// expectations.
std::string Com(int32_t portNumber) { return "COM" + std::to_string(portNumber); }
}  // namespace

void RecordingEvents::Record(const std::string& what) {
  // Logged before the callback, so the event is kept even if the callback throws, and events
  // caused inside it come later in the log.
  log_.Add(what);
  if (onEvent) onEvent(what);
}

void RecordingEvents::PortOpened(int32_t portNumber) {
  Record("port " + Com(portNumber) + " opened");
}

void RecordingEvents::PortNotOpened(int32_t portNumber) {
  Record("port " + Com(portNumber) + " not opened");
}

void RecordingEvents::InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) {
  // std::to_string writes the bytes as decimal numbers; streamed, they would appear as characters.
  Record("identified on " + Com(portNumber) + ": " + std::to_string(b3) + " " + std::to_string(b4) +
         " " + std::to_string(b5));
}

void RecordingEvents::InstrumentNotFound() { Record("instrument not found"); }

void RecordingEvents::LinkLost() { Record("link lost"); }

void RecordingEvents::LinkLossCleared() { Record("link loss cleared"); }

void RecordingEvents::ConnectProgress(int32_t percent) {
  Record("gauge " + std::to_string(percent));
}

void RecordingEvents::ReceiveOverflow() { Record("receive overflow"); }

void RecordingEvents::ReadingsUpdated() {
  // The state is copied before the event is recorded, so a callback already finds this snapshot,
  // unaltered by anything it does itself.
  if (dialogue_) liveDisplays.push_back(*dialogue_);
  Record("live display");
}

void RecordingEvents::MaxSpeedTracePoint() { Record("max-speed point"); }

void RecordingEvents::FreeAccelTracePoint() { Record("free-accel point"); }

void RecordingEvents::MeasurementTraceBegins(int32_t previousProgress) {
  Record("begin trace at progress " + std::to_string(previousProgress));
}

void RecordingEvents::MaxSpeedResultArrived() { Record("max-speed result"); }

void RecordingEvents::FreeAccelResultArrived() { Record("free-accel result"); }

}  // namespace kestrova::test
