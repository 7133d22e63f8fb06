// The POSIX port device: termios, an advisory lock plus TIOCEXCL for exclusive
// use, non-blocking reads and writes bounded by poll().
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "diagnostics/ErrorText.h"
#include "diagnostics/Log.h"
#include "link/ComDevice.h"
#include "link/PortDevice.h"

namespace kestrova {

namespace {

speed_t SpeedFor(int32_t baudRate) {
  switch (baudRate) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// One line for a failed step on the port. The caller passes errno straight
// from the failed call: nothing in the arguments may change it first.
void LogFailure(const std::string& port, const char* step, int error,
                LogSeverity severity = LogSeverity::Warning) {
  Log(severity, LogArea::Link, port + ": " + step + ": " + ErrnoText(error));
}

// Applies the baud rate and 8 data bits and leaves parity, stop bits and
// hardware flow control (PARENB, PARODD, CSTOPB, CRTSCTS) as the port had them.
// The line discipline is switched to raw: a Windows port has no such layer,
// and echo, canonical lines, CR/LF translation or XON/XOFF would corrupt binary
// frames (0x11 and 0x13 are ordinary check bytes; Linux ports start with IXON).
bool Configure(int fd, int32_t baudRate, const std::string& port) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) {
    LogFailure(port, "reading the line settings", errno);
    return false;
  }
  const speed_t speed = SpeedFor(baudRate);
  if (speed == B0) {
    LogWarning(LogArea::Link, port + ": no such baud rate: " + std::to_string(baudRate));
    return false;
  }
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  settings.c_cflag = (settings.c_cflag & ~CSIZE) | CS8 | CREAD | CLOCAL;
  settings.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN);
  settings.c_cc[VMIN] = 0;  // a read returns at once with what has arrived
  settings.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &settings) != 0) {
    LogFailure(port, "setting the line", errno);
    return false;
  }
  return true;
}

// A pseudo-terminal has no modem lines, so a refusal says nothing about the
// port: only a reader of debug lines hears of it.
void RaiseModemLine(int fd, int line, const char* raising, const std::string& port) {
  if (ioctl(fd, TIOCMBIS, &line) != 0) LogFailure(port, raising, errno, LogSeverity::Debug);
}

class PosixPortDevice final : public PortDevice {
 public:
  explicit PosixPortDevice(std::string programFolder) : programFolder_(std::move(programFolder)) {}
  ~PosixPortDevice() override { Close(); }

  bool Open(int32_t portNumber, int32_t baudRate) override {
    const std::string path = ComDevicePath(programFolder_, portNumber);
    port_ = "COM" + std::to_string(portNumber) + " (" + path + ")";
    deniedDevice_.clear();
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      LogFailure(port_, "opening", error);
      // The serial ports belong to the group dialout: a user outside it finds
      // every port there and none opens.
      if (error == EACCES || error == EPERM) deniedDevice_ = path;
      return false;
    }
    // The advisory lock keeps out other instances of this program (and other
    // well-behaved programs); TIOCEXCL keeps out every later open by non-root.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return Refuse(fd, "locking (in use?)", errno);
    if (ioctl(fd, TIOCEXCL) != 0) return Refuse(fd, "claiming exclusive use", errno);
    if (!Configure(fd, baudRate, port_)) {
      ::close(fd);
      return false;
    }
    RaiseModemLine(fd, TIOCM_RTS, "raising RTS", port_);
    RaiseModemLine(fd, TIOCM_DTR, "raising DTR", port_);
    fd_ = fd;
    queryFailure_ = 0;
    return true;
  }

  std::string DeniedDevice() const override { return deniedDevice_; }

  void Close() override {
    if (fd_ < 0) return;
    if (ioctl(fd_, TIOCNXCL) != 0) LogFailure(port_, "releasing exclusive use", errno);
    // Also releases the advisory lock.
    if (::close(fd_) != 0) LogFailure(port_, "closing", errno);
    fd_ = -1;
  }

  // POSIX ports do not hold transfers up after a line error, so there is
  // nothing to clear; the count is all the caller needs.
  int32_t QueryInputQueue() override {
    if (fd_ < 0) return 0;
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) != 0) {
      // An unplugged adapter fails at every tick until the link is reported
      // lost: one line says so, another only for another reason.
      const int error = errno;
      if (error != queryFailure_) LogFailure(port_, "asking for the bytes waiting", error);
      queryFailure_ = error;
      return 0;
    }
    queryFailure_ = 0;
    return waiting;
  }

  int32_t Read(uint8_t* buffer, uint16_t count) override {
    if (fd_ < 0) return 0;
    const ssize_t got = ::read(fd_, buffer, count);
    if (got < 0) LogFailure(port_, "reading", errno);
    return got > 0 ? static_cast<int32_t>(got) : 0;
  }

  int32_t Write(const uint8_t* buffer, uint16_t count) override {
    if (fd_ < 0) return 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kTransferWait;
    int32_t written = 0;
    while (written < count) {
      const ssize_t put = ::write(fd_, buffer + written, count - written);
      if (put > 0) {
        written += static_cast<int32_t>(put);
        continue;
      }
      if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        LogFailure(port_, "writing", errno);
        return 0;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        // The rest is dropped; nothing stays pending.
        LogWarning(LogArea::Link, port_ + ": writing timed out, " + std::to_string(written) +
                                      " of " + std::to_string(count) + " bytes sent");
        break;
      }
      pollfd waitFor{fd_, POLLOUT, 0};
      if (poll(&waitFor, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
        // Without a working wait the loop would spin to the deadline.
        LogFailure(port_, "waiting to write", errno);
        break;
      }
    }
    return written;
  }

 private:
  // Logs why the port was refused and lets go of the descriptor.
  bool Refuse(int fd, const char* step, int error) {
    ::close(fd);
    LogFailure(port_, step, error);
    return false;
  }

  std::string programFolder_;
  std::string port_;  // "COMn (device)" of the last Open, for the log lines
  std::string deniedDevice_;
  int fd_ = -1;
  int queryFailure_ = 0;  // errno of the last failed query, 0 after a success
};

}  // namespace

std::unique_ptr<PortDevice> MakeSystemPortDevice(const std::string& programFolder) {
  return std::make_unique<PosixPortDevice>(programFolder);
}

}  // namespace kestrova
