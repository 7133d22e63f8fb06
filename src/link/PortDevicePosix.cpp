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

#include "link/ComDevice.h"
#include "link/PortDevice.h"

namespace kestrova {

namespace {

speed_t SpeedFor(int32_t baudRate) {
  switch (baudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

// Applies the baud rate and 8 data bits and leaves parity, stop bits and
// hardware flow control (PARENB, PARODD, CSTOPB, CRTSCTS) as the port had them.
// The line discipline is switched to raw: a Windows port has no such layer,
// and echo, canonical lines, CR/LF translation or XON/XOFF would corrupt binary
// frames (0x11 and 0x13 are ordinary check bytes; Linux ports start with IXON).
bool Configure(int fd, int32_t baudRate) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  const speed_t speed = SpeedFor(baudRate);
  if (speed == B0) return false;
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  settings.c_cflag = (settings.c_cflag & ~CSIZE) | CS8 | CREAD | CLOCAL;
  settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN);
  settings.c_cc[VMIN] = 0;  // a read returns at once with what has arrived
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

void RaiseModemLine(int fd, int line) { ioctl(fd, TIOCMBIS, &line); }

class PosixPortDevice final : public PortDevice {
 public:
  explicit PosixPortDevice(std::string programFolder) : programFolder_(std::move(programFolder)) {}
  ~PosixPortDevice() override { Close(); }

  bool Open(int32_t portNumber, int32_t baudRate) override {
    const std::string path = ComDevicePath(programFolder_, portNumber);
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The advisory lock keeps out other instances of this program (and other
    // well-behaved programs); TIOCEXCL keeps out every later open by non-root.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 || !Configure(fd, baudRate)) {
      ::close(fd);
      return false;
    }
    RaiseModemLine(fd, TIOCM_RTS);  // outcomes not examined: a pseudo-terminal has no modem lines
    RaiseModemLine(fd, TIOCM_DTR);
    fd_ = fd;
    return true;
  }

  void Close() override {
    if (fd_ < 0) return;
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // also releases the advisory lock
    fd_ = -1;
  }

  // POSIX ports do not hold transfers up after a line error, so there is
  // nothing to clear; the count is all the caller needs.
  int32_t QueryInputQueue() override {
    int waiting = 0;
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
  }

  int32_t Read(uint8_t* buffer, uint16_t count) override {
    if (fd_ < 0) return 0;
    const ssize_t got = ::read(fd_, buffer, count);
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
      if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return 0;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) break;  // the rest is dropped; nothing stays pending
      pollfd waitFor{fd_, POLLOUT, 0};
      poll(&waitFor, 1, static_cast<int>(left.count()));
    }
    return written;
  }

 private:
  std::string programFolder_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PortDevice> MakeSystemPortDevice(const std::string& programFolder) {
  return std::make_unique<PosixPortDevice>(programFolder);
}

}  // namespace kestrova
