// A host that writes every call of the engine into the event log, keeps the
// readings each live-display update saw, and lets a test act inside a call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogue/DialogueState.h"
#include "support/EventLog.h"
#include "dialogue/Host.h"

namespace kestrova::test {

class RecordingHost : public Host {
 public:
  explicit RecordingHost(EventLog& log) : log_(log) {}

  // The state the display reads; BeginMeasurementTrace and UpdateLiveDisplay
  // record what they see of it.
  void Watch(const DialogueState& dialogue) { dialogue_ = &dialogue; }

  void StartPollTimer() override;
  void StopPollTimer() override;
  void StartDelayTimer() override;
  void StopDelayTimer() override;
  void ShowMessage(const std::string& text) override;
  void ShowPortLine(const std::string& text) override;
  void ShowLinkLost(const std::string& text) override;
  void ClearLinkLost() override;
  void ShowGauge(int value) override;
  void UpdateLiveDisplay() override;
  void AddMaxSpeedTracePoint() override;
  void AddFreeAccelTracePoint() override;
  void BeginMeasurementTrace() override;
  void ShowMaxSpeedResult() override;
  void ShowFreeAccelResult() override;

  bool pollTimerRunning = false;
  bool delayTimerRunning = false;
  std::vector<DialogueState> liveDisplays;  // the state at each UpdateLiveDisplay
  // Called after each call is logged, with its event text: a test may throw
  // here, or spin an event loop as a modal box would.
  std::function<void(const std::string&)> onCall;

 private:
  void Record(const std::string& what);

  EventLog& log_;
  const DialogueState* dialogue_ = nullptr;
};

}  // namespace kestrova::test
