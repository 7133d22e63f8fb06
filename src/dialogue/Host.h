// The display and timer services the dialogue engine calls. The main window
// implements them with widgets and Qt timers; tests implement them with a recorder.
#pragma once

#include <chrono>
#include <string>

namespace kestrova {

// Timer2 runs the poll tick at this period; TimerZad fires once, this long
// after it was started, to open the next port of a scan.
inline constexpr std::chrono::milliseconds kPollPeriod{40};
inline constexpr std::chrono::milliseconds kDelayedOpenDelay{650};

class Host {
 public:
  virtual ~Host() = default;

  // Timer2, the 40 ms poll timer, and TimerZad, the 650 ms one-shot delay
  // before a port of the scan is opened.
  virtual void StartPollTimer() = 0;
  virtual void StopPollTimer() = 0;
  virtual void StartDelayTimer() = 0;
  virtual void StopDelayTimer() = 0;

  // A modal information box with an OK button. It returns when the operator
  // has closed it; no tick and no delayed open may run meanwhile.
  virtual void ShowMessage(const std::string& text) = 0;

  // Label1, the port status line.
  virtual void ShowPortLine(const std::string& text) = 0;
  // Label2, the instrument status line: red with the link-loss text, or back
  // to black with its text unchanged.
  virtual void ShowLinkLost(const std::string& text) = 0;
  virtual void ClearLinkLost() = 0;
  // Gauge1, 0 to 100.
  virtual void ShowGauge(int value) = 0;

  // The live figures, trace points and results, read from the dialogue state.
  virtual void UpdateLiveDisplay() = 0;
  virtual void AddMaxSpeedTracePoint() = 0;
  virtual void AddFreeAccelTracePoint() = 0;
  virtual void BeginMeasurementTrace() = 0;
  virtual void ShowMaxSpeedResult() = 0;
  virtual void ShowFreeAccelResult() = 0;
};

}  // namespace kestrova
