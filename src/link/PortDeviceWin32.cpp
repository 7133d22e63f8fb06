// The Win32 port device: "\\.\COMn" opened exclusively for overlapped
// transfers, status and line errors through ClearCommError.
#include <windows.h>

#include <chrono>
#include <string>

#include "diagnostics/ErrorText.h"
#include "diagnostics/Log.h"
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

// One line for a failed step on the port. The caller passes GetLastError()
// straight from the failed call: nothing in the arguments may change it first.
void LogFailure(const std::string& port, const char* step, DWORD error,
                LogSeverity severity = LogSeverity::Warning) {
  Log(severity, LogArea::Link, port + ": " + step + ": " + Win32ErrorText(error));
}

// A named object per port, held while the port is open. The serial driver
// already refuses a second open, but not every driver does (Wine's does not,
// nor do some virtual COM ports); the claim keeps out other instances of this
// program there, as the advisory lock does on POSIX systems.
UniqueHandle ClaimPort(int32_t portNumber, const std::string& port) {
  const std::wstring name = L"Global\\kestrova-COM" + std::to_wstring(portNumber);
  SetLastError(ERROR_SUCCESS);
  UniqueHandle claim(CreateMutexW(nullptr, FALSE, name.c_str()));
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    LogWarning(LogArea::Link, port + ": in use by another copy of the program");
    claim.Reset();
  } else if (!claim) {
    LogFailure(port, "claiming the port", error);
  }
  return claim;
}

UniqueHandle NewTransferEvent() {
  return UniqueHandle(
      CreateEventW(nullptr, /*bManualReset=*/FALSE, /*bInitialState=*/FALSE, nullptr));
}

// The port works without them, so a refusal is logged and the open goes on.
void SetTimeouts(HANDLE device, const std::string& port) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = kReadIntervalNever;
  timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(kWriteTotalTimeout.count());
  if (!SetCommTimeouts(device, &timeouts)) LogFailure(port, "setting timeouts", GetLastError());
}

// Sets the baud rate and 8 data bits, keeps parity, stop bits and hardware
// handshake as the port had them. Software flow control and null stripping are
// switched off: replies are binary, 0x11 and 0x13 are ordinary check bytes and
// 0x00 an ordinary digit, and a driver that ate them would lose frames.
bool ConfigureLine(HANDLE device, int32_t baudRate, const std::string& port) {
  DCB line{};
  line.DCBlength = sizeof line;
  if (!GetCommState(device, &line)) {
    // No previous configuration to keep: no parity and 2 stop bits, as the
    // port description "COMn:<baud>,n,8,2" has them.
    LogFailure(port, "reading the line settings (no parity, 2 stop bits taken)", GetLastError());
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
  if (!SetCommState(device, &line)) {
    LogFailure(port, "setting the line", GetLastError());
    return false;
  }
  return true;
}

// Some adapters have no modem lines: only a reader of debug lines hears of it.
void RaiseModemLine(HANDLE device, DWORD function, const char* raising, const std::string& port) {
  if (!EscapeCommFunction(device, function)) {
    LogFailure(port, raising, GetLastError(), LogSeverity::Debug);
  }
}

class Win32PortDevice final : public PortDevice {
 public:
  ~Win32PortDevice() override { Close(); }

  bool Open(int32_t portNumber, int32_t baudRate) override {
    port_ = "COM" + std::to_string(portNumber);
    UniqueHandle device(CreateFileW(DeviceName(portNumber).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    /*dwShareMode=*/0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                                    nullptr));
    if (!device) return Refuse("opening", GetLastError());
    UniqueHandle claim = ClaimPort(portNumber, port_);
    if (!claim) return false;
    readOverlap_ = OVERLAPPED{};
    writeOverlap_ = OVERLAPPED{};
    SetTimeouts(device.Get(), port_);
    // Declared after the device and the claim, so on a failed Open the events
    // close first, then the claim and the device.
    UniqueHandle readEvent = NewTransferEvent();
    if (!readEvent) return Refuse("creating the read event", GetLastError());
    UniqueHandle writeEvent = NewTransferEvent();
    if (!writeEvent) return Refuse("creating the write event", GetLastError());
    if (!ConfigureLine(device.Get(), baudRate, port_)) return false;
    if (!SetupComm(device.Get(), kQueueBytes, kQueueBytes)) {
      return Refuse("setting the queue sizes", GetLastError());
    }
    RaiseModemLine(device.Get(), SETRTS, "raising RTS", port_);
    RaiseModemLine(device.Get(), SETDTR, "raising DTR", port_);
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
    if (!ClearCommError(device_.Get(), &lineErrors, &status)) {
      // An unplugged adapter fails at every tick until the link is reported
      // lost: one line says so, another only for another reason.
      const DWORD error = GetLastError();
      if (error != queryFailure_) LogFailure(port_, "asking for the bytes waiting", error);
      queryFailure_ = error;
      return 0;
    }
    queryFailure_ = ERROR_SUCCESS;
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
  // Logs why the port was refused; whatever Open had made is let go as it returns.
  bool Refuse(const char* step, DWORD error) {
    LogFailure(port_, step, error);
    return false;
  }

  std::string port_;                    // "COMn" of the last Open, for the log lines
  DWORD queryFailure_ = ERROR_SUCCESS;  // of the last failed query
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
