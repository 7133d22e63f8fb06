// TSerial's own rules: closed-port results, the 16-bit count rule, no read
// issued when nothing waits, and command frames. The system calls are the
// PortDevice's.
#include "link/Serial.h"

#include "link/Protokol.h"

namespace kestrova {

namespace {
// The port's transfer calls take 16-bit counts; larger counts wrap.
uint16_t SixteenBitCount(int32_t count) { return static_cast<uint16_t>(count & 0xFFFF); }
}  // namespace

TSerial::TSerial(std::unique_ptr<PortDevice> device) : device_(std::move(device)) {}

TSerial::~TSerial() { Close(); }

bool TSerial::Open(int32_t portNumber, int32_t baudRate) {
  if (active_) return true;
  active_ = device_->Open(portNumber, baudRate);
  return active_;
}

bool TSerial::Close() {
  if (!active_) return true;
  device_->Close();
  active_ = false;
  return true;
}

int32_t TSerial::BytesWaiting() {
  if (!active_) return 0;
  return device_->QueryInputQueue();
}

int32_t TSerial::ReadData(uint8_t* buffer, int32_t count) {
  if (!active_) return 0;
  int32_t waiting = device_->QueryInputQueue();
  if (waiting <= 0) return 0;
  const uint16_t wanted = SixteenBitCount(count);
  if (waiting > wanted) waiting = wanted;
  if (waiting == 0) return 0;
  return device_->Read(buffer, static_cast<uint16_t>(waiting));
}

int32_t TSerial::WriteData(const uint8_t* buffer, int32_t count) {
  if (!active_) return 0;
  device_->QueryInputQueue();  // clears a pending line error before the write
  return device_->Write(buffer, SixteenBitCount(count));
}

bool TSerial::SendCmd(uint8_t code) {
  if (!active_) return false;
  const CommandFrame frame = MakeCommandFrame(code);
  WriteData(frame.data(),
            static_cast<int32_t>(frame.size()));  // a lost command shows as a missing reply
  return true;
}

}  // namespace kestrova
