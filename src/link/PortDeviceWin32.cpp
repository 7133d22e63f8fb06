// The Win32 port device: "\\.\COMn" opened exclusively for overlapped
// transfers, status and line errors through ClearCommError.
#include <windows.h>

#include <chrono>
#include <string>

#include "link/OverlappedTransfer.h"
#include "link/PortDevice.h"
#include "link/Win32Handle.h"

namespace kestrova {

namespace {

constexpr DWORD kQueueBytes = 10000;  // system input and output queue sizes
// A total of 0 with the interval at its maximum makes a read return at once
// with the bytes already received.
constexpr DWORD kReadIntervalNever = MAXDWORD;
constexpr std::chrono::milliseconds kWriteTotalTimeout{5000};

std::wstring DeviceName(int32_t portNumber) { return L"\\\\.\\COM" + std::to_wstring(portNumber); }

// A named object per port, held while the port is open. The serial driver
// already refuses a second open, but not every driver does (Wine's does not,
// nor do some virtual COM ports); the claim keeps out other instances of this
// program there, as the advisory lock does on POSIX systems.
UniqueHandle ClaimPort(int32_t portNumber) {
  const std::wstring name = L"Global\\kestrova-COM" + std::to_wstring(portNumber);
  SetLastError(ERROR_SUCCESS);
  UniqueHandle claim(CreateMutexW(nullptr, FALSE, name.c_str()));
  if (GetLastError() == ERROR_ALREADY_EXISTS) claim.Reset();
  return claim;
}

UniqueHandle NewTransferEvent() {
  return UniqueHandle(
      CreateEventW(nullptr, /*bManualReset=*/FALSE, /*bInitialState=*/FALSE, nullptr));
}

void SetTimeouts(HANDLE device) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = kReadIntervalNever;
  timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(kWriteTotalTimeout.count());
  SetCommTimeouts(device, &timeouts);  // outcome not examined: the port works without it
}

// Sets the baud rate and 8 data bits, keeps parity, stop bits and hardware
// handshake as the port had them. Software flow control and null stripping are
// switched off: replies are binary, 0x11 and 0x13 are ordinary check bytes and
// 0x00 an ordinary digit, and a driver that ate them would lose frames.
bool ConfigureLine(HANDLE device, int32_t baudRate) {
  DCB line{};
  line.DCBlength = sizeof line;
  if (!GetCommState(device, &line)) {
    // No previous configuration to keep: no parity and 2 stop bits, as the
    // port description "COMn:<baud>,n,8,2" has them.
    line = DCB{};
    line.DCBlength = sizeof line;
    line.fBinary = TRUE;
    line.Parity = NOPARITY;
    line.StopBits = TWOSTOPBITS;
  }
  line.BaudRate = static_cast<DWORD>(baudRate);
  line.ByteSize = 8;
  line.fOutX = FALSE;
  line.fInX = FALSE;
  line.fNull = FALSE;
  return SetCommState(device, &line) != FALSE;
}

class Win32PortDevice final : public PortDevice {
 public:
  ~Win32PortDevice() override { Close(); }

  bool Open(int32_t portNumber, int32_t baudRate) override {
    UniqueHandle device(CreateFileW(DeviceName(portNumber).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    /*dwShareMode=*/0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                                    nullptr));
    if (!device) return false;
    UniqueHandle claim = ClaimPort(portNumber);
    if (!claim) return false;
    readOverlap_ = OVERLAPPED{};
    writeOverlap_ = OVERLAPPED{};
    SetTimeouts(device.Get());
    // Declared after the device and the claim, so on a failed Open the events
    // close first, then the claim and the device.
    UniqueHandle readEvent = NewTransferEvent();
    UniqueHandle writeEvent = NewTransferEvent();
    if (!ConfigureLine(device.Get(), baudRate)) return false;
    if (!SetupComm(device.Get(), kQueueBytes, kQueueBytes)) return false;
    if (!readEvent || !writeEvent) return false;
    EscapeCommFunction(device.Get(), SETRTS);  // outcomes not examined: some
    EscapeCommFunction(device.Get(), SETDTR);  // adapters have no modem lines
    readOverlap_.hEvent = readEvent.Get();
    writeOverlap_.hEvent = writeEvent.Get();
    readEvent_ = std::move(readEvent);
    writeEvent_ = std::move(writeEvent);
    device_ = std::move(device);
    claim_ = std::move(claim);
    return true;
  }

  void Close() override {
    readEvent_.Reset();
    writeEvent_.Reset();
    device_.Reset();
    claim_.Reset();
    readOverlap_ = OVERLAPPED{};
    writeOverlap_ = OVERLAPPED{};
  }

  // ClearCommError both reports the input queue and clears a pending line
  // error (framing, parity, overrun), which would otherwise hold up transfers.
  int32_t QueryInputQueue() override {
    if (!device_) return 0;
    DWORD lineErrors = 0;
    COMSTAT status{};
    if (!ClearCommError(device_.Get(), &lineErrors, &status)) return 0;
    return static_cast<int32_t>(status.cbInQue);
  }

  int32_t Read(uint8_t* buffer, uint16_t count) override {
    if (!device_) return 0;
    return ReadWithin(device_.Get(), readOverlap_, buffer, count, kTransferWait);
  }

  int32_t Write(const uint8_t* buffer, uint16_t count) override {
    if (!device_) return 0;
    return WriteWithin(device_.Get(), writeOverlap_, buffer, count, kTransferWait);
  }

 private:
  UniqueHandle device_;
  UniqueHandle claim_;
  UniqueHandle readEvent_;
  UniqueHandle writeEvent_;
  OVERLAPPED readOverlap_{};
  OVERLAPPED writeOverlap_{};
};

}  // namespace

// Windows finds its ports by name; the program folder names no device here.
std::unique_ptr<PortDevice> MakeSystemPortDevice(const std::string& /*programFolder*/) {
  return std::make_unique<Win32PortDevice>();
}

}  // namespace kestrova
