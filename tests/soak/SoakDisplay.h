// The display side of the soak: counters in place of widgets, so that nothing
// it keeps grows with the length of the run.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogue/DialogueEvents.h"

namespace kestrova::test {

// What the instrument says of itself when it identifies itself on a port.
struct Identification {
  int32_t portNumber = 0;
  uint8_t b3 = 0;
  uint8_t b4 = 0;
  uint8_t b5 = 0;
};

class SoakDisplay : public DialogueEvents {
 public:
  void PortOpened(int32_t) override {}
  void PortNotOpened(int32_t) override {}
  void InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) override;
  void InstrumentNotFound() override { ++notFoundMessages; }
  void LinkLost() override {}
  void LinkLossCleared() override {}
  void ConnectProgress(int32_t) override {}
  void ReceiveOverflow() override { ++overflowMessages; }
  void ReadingsUpdated() override;
  void MaxSpeedTracePoint() override {}
  void FreeAccelTracePoint() override {}
  void MeasurementTraceBegins(int32_t) override {}
  void MaxSpeedResultArrived() override { ++resultsShown; }
  void FreeAccelResultArrived() override { ++resultsShown; }

  // Called at each live-display update (the tick is then done with its
  // replies), for the run to act at a quiet moment of the dialogue.
  std::function<void()> onLiveDisplay;
  // What the instrument is known to say of itself.
  Identification expectedIdentification;

  int64_t resultsShown = 0;
  int64_t wrongIdentifications = 0;
  int64_t overflowMessages = 0;
  // The run counts these as scans given up.
  int64_t notFoundMessages = 0;
};

}  // namespace kestrova::test
