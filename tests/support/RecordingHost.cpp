// Each host call becomes one event text.
#include "support/RecordingHost.h"

namespace kestrova::test {

// All host calls end here: the text is logged first and then given to the test's callback, which
// may therefore throw or call back into the host without losing the event or its place in the
// order.
void RecordingHost::Record(const std::string& what) {
  log_.Add(what);
  if (onCall) onCall(what);
}

void RecordingHost::StartPollTimer() {
  // The flag changes before the event is recorded, so a callback sees the timer's new state.
  pollTimerRunning = true;
  Record("start Timer2");
}

void RecordingHost::StopPollTimer() {
  pollTimerRunning = false;
  Record("stop Timer2");
}

void RecordingHost::StartDelayTimer() {
  delayTimerRunning = true;
  Record("start TimerZad");
}

void RecordingHost::StopDelayTimer() {
  delayTimerRunning = false;
  Record("stop TimerZad");
}

void RecordingHost::ShowMessage(const std::string& text) { Record("message " + text); }

void RecordingHost::ShowPortLine(const std::string& text) { Record("port line " + text); }

void RecordingHost::ShowLinkLost(const std::string& text) { Record("link lost " + text); }

void RecordingHost::ClearLinkLost() { Record("link lost cleared"); }

void RecordingHost::ShowGauge(int value) { Record("gauge " + std::to_string(value)); }

void RecordingHost::UpdateLiveDisplay() {
  // Without a watched dialogue the event is still logged, but no snapshot is kept, so the two
  // counts can differ.
  if (dialogue_) liveDisplays.push_back(*dialogue_);
  Record("live display");
}

void RecordingHost::AddMaxSpeedTracePoint() { Record("max-speed point"); }

void RecordingHost::AddFreeAccelTracePoint() { Record("free-accel point"); }

void RecordingHost::BeginMeasurementTrace() {
  // -1 stands for no dialogue being watched.
  const int progress = dialogue_ ? dialogue_->InstrumentProgress : -1;
  Record("begin trace at progress " + std::to_string(progress));
}

void RecordingHost::ShowMaxSpeedResult() { Record("max-speed result"); }

void RecordingHost::ShowFreeAccelResult() { Record("free-accel result"); }

}  // namespace kestrova::test
