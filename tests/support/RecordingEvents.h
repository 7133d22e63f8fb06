// The dialogue's display events written into the event log, one text each, with
// the readings each live update saw; a test may act inside an event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogue/DialogueEvents.h"
#include "dialogue/DialogueState.h"
#include "support/EventLog.h"

namespace kestrova::test {

class RecordingEvents : public DialogueEvents {
 public:
  explicit RecordingEvents(EventLog& log) : log_(log) {}

  // The state the display reads; ReadingsUpdated keeps what it sees of it.
  void Watch(const DialogueState& dialogue) { dialogue_ = &dialogue; }

  // "port COM3 opened", "port COM3 not opened"
  void PortOpened(int32_t portNumber) override;
  void PortNotOpened(int32_t portNumber) override;
  // "identified on COM3: 2 15 18", the bytes in decimal
  void InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) override;
  // "instrument not found", "link lost", "link loss cleared", "gauge 42", "receive overflow"
  void InstrumentNotFound() override;
  void LinkLost() override;
  void LinkLossCleared() override;
  void ConnectProgress(int32_t percent) override;
  void ReceiveOverflow() override;
  // "live display", "max-speed point", "free-accel point",
  // "begin trace at progress 16", "max-speed result", "free-accel result"
  void ReadingsUpdated() override;
  void MaxSpeedTracePoint() override;
  void FreeAccelTracePoint() override;
  void MeasurementTraceBegins(int32_t previousProgress) override;
  void MaxSpeedResultArrived() override;
  void FreeAccelResultArrived() override;

  std::vector<DialogueState> liveDisplays;  // the state at each ReadingsUpdated
  // Called after each event is logged, with its text: a test may throw here,
  // or spin an event loop as a modal box would.
  std::function<void(const std::string&)> onEvent;

 private:
  void Record(const std::string& what);

  EventLog& log_;
  const DialogueState* dialogue_ = nullptr;
};

}  // namespace kestrova::test
