// A port that passes everything to the real one and notes, tick by tick, when
// the tick reached it, how many bytes it read and which commands it sent.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "link/InstrumentPort.h"
#include "support/EventLog.h"

namespace kestrova::test {

struct PortTick {
  std::chrono::steady_clock::time_point start;
  int32_t bytesRead = 0;
  std::vector<int> sent;
};

class RecordingPort : public InstrumentPort {
 public:
  // Opens and commands also go to the event log ("open COMn ok", "send <code>").
  RecordingPort(InstrumentPort& inner, EventLog& log) : inner_(inner), log_(log) {}

  bool Open(int32_t portNumber, int32_t baudRate) override;
  bool Close() override { return inner_.Close(); }
  // The first call of every tick: it opens the tick's record.
  int32_t BytesWaiting() override;
  int32_t ReadData(uint8_t* buffer, int32_t count) override;
  bool SendCmd(uint8_t code) override;

  std::vector<PortTick> ticks;

 private:
  InstrumentPort& inner_;
  EventLog& log_;
};

}  // namespace kestrova::test
