// What the dialogue needs of the port the instrument is on. TSerial is the real
// one; the dialogue tests drive the engine through a scripted one.
#pragma once

#include <cstdint>
#include <string>

namespace kestrova {

class InstrumentPort {
 public:
  virtual ~InstrumentPort() = default;
  virtual bool Open(int32_t portNumber, int32_t baudRate) = 0;
  virtual bool Close() = 0;
  virtual int32_t BytesWaiting() = 0;
  virtual int32_t ReadData(uint8_t* buffer, int32_t count) = 0;
  virtual bool SendCmd(uint8_t code) = 0;
  // After a failed Open: the device refused for lack of rights, if that was
  // why (see PortDevice).
  virtual std::string DeniedDevice() const { return {}; }
};

}  // namespace kestrova
