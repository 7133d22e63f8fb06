// An instrument port that writes every transfer through it into a wire log;
// the calls and the bytes pass through unchanged.
#pragma once

#include <memory>

#include "link/InstrumentPort.h"
#include "link/WireLog.h"

namespace kestrova {

class WireLoggedPort final : public InstrumentPort {
 public:
  // log must outlive the port.
  WireLoggedPort(std::unique_ptr<InstrumentPort> port, WireLog& log);

  bool Open(int32_t portNumber, int32_t baudRate) override;
  bool Close() override;
  int32_t BytesWaiting() override;
  int32_t ReadData(uint8_t* buffer, int32_t count) override;
  bool SendCmd(uint8_t code) override;
  std::string DeniedDevice() const override { return port_->DeniedDevice(); }

 private:
  std::unique_ptr<InstrumentPort> port_;
  WireLog& log_;
};

// The port itself without a log, else the port wrapped in one.
std::unique_ptr<InstrumentPort> WithWireLog(std::unique_ptr<InstrumentPort> port, WireLog* log);

}  // namespace kestrova
