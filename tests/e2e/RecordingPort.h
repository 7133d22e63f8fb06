// A port that passes everything to the real one, writes each open and command
// into the event log, and notes when each poll tick reached the port.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "EventLog.h"
#include "InstrumentPort.h"

namespace kestrova::testing {

class RecordingPort : public InstrumentPort {
 public:
  RecordingPort(InstrumentPort& inner, EventLog& log) : inner_(inner), log_(log) {}

  bool Open(int32_t portNumber, int32_t baudRate) override {
    const bool opened = inner_.Open(portNumber, baudRate);
    log_.Add("open COM" + std::to_string(portNumber) + (opened ? " ok" : " failed"));
    return opened;
  }
  bool Close() override { return inner_.Close(); }
  // The tick's first call: its time stamps the tick.
  int32_t BytesWaiting() override {
    tickStarts.push_back(std::chrono::steady_clock::now());
    return inner_.BytesWaiting();
  }
  int32_t ReadData(uint8_t* buffer, int32_t count) override {
    return inner_.ReadData(buffer, count);
  }
  bool SendCmd(uint8_t code) override {
    const bool sent = inner_.SendCmd(code);
    if (sent) log_.Add("send " + std::to_string(code));
    return sent;
  }

  std::vector<std::chrono::steady_clock::time_point> tickStarts;

 private:
  InstrumentPort& inner_;
  EventLog& log_;
};

}  // namespace kestrova::testing
