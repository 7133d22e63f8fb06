// TSerial: one serial port of the operating system, opened by COM number,
// read without blocking and written with a bounded wait.
#pragma once

#include <cstdint>
#include <memory>

#include "link/InstrumentPort.h"
#include "link/PortDevice.h"

namespace kestrova {

class TSerial : public InstrumentPort {
 public:
  explicit TSerial(std::unique_ptr<PortDevice> device);
  ~TSerial() override;
  TSerial(const TSerial&) = delete;
  TSerial& operator=(const TSerial&) = delete;

  // On an open port: true at once, the port keeps its configuration.
  bool Open(int32_t portNumber, int32_t baudRate) override;
  bool Close() override;
  int32_t BytesWaiting() override;
  // Only the bytes already waiting, at most count (taken modulo 65536).
  int32_t ReadData(uint8_t* buffer, int32_t count) override;
  int32_t WriteData(const uint8_t* buffer, int32_t count);
  // True when the port is open and the frame was handed to WriteData.
  bool SendCmd(uint8_t code) override;
  std::string DeniedDevice() const override { return device_->DeniedDevice(); }

  bool Active() const { return active_; }

 private:
  std::unique_ptr<PortDevice> device_;
  bool active_ = false;
};

}  // namespace kestrova
