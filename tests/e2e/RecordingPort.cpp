// The recording port's bookkeeping around the real port.
#include "e2e/RecordingPort.h"

namespace kestrova::test {

// Forwards calls to the wrapped port and records what came of them. BytesWaiting starts a new
// tick, and later reads and successful sends are added to the newest one. Before the first
// BytesWaiting there is no tick, so a send then reaches only the log.
bool RecordingPort::Open(int32_t portNumber, int32_t baudRate) {
  const bool opened = inner_.Open(portNumber, baudRate);
  log_.Add("open COM" + std::to_string(portNumber) + (opened ? " ok" : " failed"));
  return opened;
}

int32_t RecordingPort::BytesWaiting() {
  ticks.push_back({std::chrono::steady_clock::now(), 0, {}});
  return inner_.BytesWaiting();
}

int32_t RecordingPort::ReadData(uint8_t* buffer, int32_t count) {
  const int32_t got = inner_.ReadData(buffer, count);
  if (!ticks.empty()) ticks.back().bytesRead += got;
  return got;
}

bool RecordingPort::SendCmd(uint8_t code) {
  const bool sent = inner_.SendCmd(code);
  if (sent) {
    log_.Add("send " + std::to_string(code));
    if (!ticks.empty()) ticks.back().sent.push_back(code);
  }
  return sent;
}

}  // namespace kestrova::test
