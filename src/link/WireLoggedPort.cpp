// What each call of the port leaves in the wire log: opens and closes with
// their outcome, the bytes of every read that took some, the frame of every
// command sent. Asking how many bytes wait is not logged: it moves none.
#include "link/WireLoggedPort.h"

#include <cstddef>

#include "link/Protokol.h"

namespace kestrova {

WireLoggedPort::WireLoggedPort(std::unique_ptr<InstrumentPort> port, WireLog& log)
    : port_(std::move(port)), log_(log) {}

bool WireLoggedPort::Open(int32_t portNumber, int32_t baudRate) {
  const bool opened = port_->Open(portNumber, baudRate);
  log_.Opened(portNumber, baudRate, opened);
  return opened;
}

bool WireLoggedPort::Close() {
  const bool closed = port_->Close();
  log_.Closed();
  return closed;
}

int32_t WireLoggedPort::BytesWaiting() { return port_->BytesWaiting(); }

int32_t WireLoggedPort::ReadData(uint8_t* buffer, int32_t count) {
  const int32_t got = port_->ReadData(buffer, count);
  if (got > 0) log_.Received(buffer, static_cast<size_t>(got));
  return got;
}

// A port sends a command as the code's command frame, so that frame is what
// went out on the line.
bool WireLoggedPort::SendCmd(uint8_t code) {
  const bool sent = port_->SendCmd(code);
  if (sent) {
    const CommandFrame frame = MakeCommandFrame(code);
    log_.Sent(frame.data(), frame.size());
  }
  return sent;
}

std::unique_ptr<InstrumentPort> WithWireLog(std::unique_ptr<InstrumentPort> port, WireLog* log) {
  if (log == nullptr) return port;
  return std::make_unique<WireLoggedPort>(std::move(port), *log);
}

}  // namespace kestrova
