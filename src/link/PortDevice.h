// The operating system's side of one serial port, behind which TSerial keeps
// its platform-independent rules. One implementation per platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace kestrova {

// Longest a read or write may wait inside the call that started it.
inline constexpr std::chrono::milliseconds kTransferWait{2000};

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // Opens "COM<portNumber>" exclusively and configures it: the baud rate and
  // 8 data bits are set, parity, stop bits and flow control are kept as the
  // port had them. False when refused; nothing then stays open.
  virtual bool Open(int32_t portNumber, int32_t baudRate) = 0;
  virtual void Close() = 0;
  // Bytes in the input queue; the query also clears pending line errors.
  virtual int32_t QueryInputQueue() = 0;
  // Reads up to count bytes that have already arrived; 0 on any error.
  virtual int32_t Read(uint8_t* buffer, uint16_t count) = 0;
  // Writes count bytes, waiting at most kTransferWait; the bytes the system
  // took, 0 on error. No transfer is left running when it returns.
  virtual int32_t Write(const uint8_t* buffer, uint16_t count) = 0;
  // After a failed Open: the device that is there but that the system refused
  // this user for lack of rights; empty for any other failure.
  virtual std::string DeniedDevice() const { return {}; }
};

// The port device of the platform the program runs on. programFolder (with a
// trailing separator) is where a "COMn" link may name the device of port n.
std::unique_ptr<PortDevice> MakeSystemPortDevice(const std::string& programFolder);

}  // namespace kestrova
