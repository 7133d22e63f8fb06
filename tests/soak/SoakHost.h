// The display side of the soak: the program's real Qt timers, and counters in
// place of widgets, so that nothing it keeps grows with the length of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "timers/DialogueTimers.h"
#include "dialogue/Host.h"

namespace kestrova::test {

class SoakHost : public Host {
 public:
  // The timers need the engine, and the engine this host: set after both exist.
  void UseTimers(DialogueTimers& timers) { timers_ = &timers; }

  void StartPollTimer() override { timers_->StartPollTimer(); }
  void StopPollTimer() override { timers_->StopPollTimer(); }
  void StartDelayTimer() override { timers_->StartDelayTimer(); }
  void StopDelayTimer() override { timers_->StopDelayTimer(); }
  void ShowMessage(const std::string& text) override;
  void ShowPortLine(const std::string& text) override;
  void ShowLinkLost(const std::string&) override {}
  void ClearLinkLost() override {}
  void ShowGauge(int) override {}
  void UpdateLiveDisplay() override;
  void AddMaxSpeedTracePoint() override {}
  void AddFreeAccelTracePoint() override {}
  void BeginMeasurementTrace() override {}
  void ShowMaxSpeedResult() override { ++resultsShown; }
  void ShowFreeAccelResult() override { ++resultsShown; }

  // Called at each live-display update (the tick is then done with its
  // replies), for the run to act at a quiet moment of the dialogue.
  std::function<void()> onLiveDisplay;
  // The identification line the instrument is known to give.
  std::string expectedIdentification;

  int64_t resultsShown = 0;
  int64_t wrongIdentifications = 0;
  int64_t overflowMessages = 0;
  // Neither the overflow nor the not-found message, which the run counts as
  // scans given up.
  int64_t otherMessages = 0;

 private:
  DialogueTimers* timers_ = nullptr;
};

}  // namespace kestrova::test
