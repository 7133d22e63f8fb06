// The simulator's event loop over the pseudo-terminal master and stdin.
#include "ServeLoop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "Controls.h"

namespace kestrova::sim {

namespace {

volatile sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

// Stop signals first; SIGPIPE last, ignored, so that a reader of our stdout
// going away cannot kill the simulator before it removes its link.
constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
constexpr std::size_t kStopSignalCount = 3;

constexpr std::size_t kReadChunk = 256;

}  // namespace

ServeLoop::ServeLoop(int masterFd, Simulator& simulator, bool controlStdin, Clock::time_point start)
    : masterFd_(masterFd), simulator_(simulator), stdinOpen_(controlStdin), start_(start) {
  stopRequested = 0;
  // The stop signals stay blocked except inside ppoll(), so one arriving
  // between two checks of the flag still ends the wait at once.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (std::size_t i = 0; i < kStopSignalCount; ++i) sigaddset(&stopSignals, kHandledSignals[i]);
  sigprocmask(SIG_BLOCK, &stopSignals, &previousMask_);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = i < kStopSignalCount ? RequestStop : SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(kHandledSignals[i], &action, &previousActions_[i]);
  }
}

ServeLoop::~ServeLoop() {
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &previousActions_[i], nullptr);
  }
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

Millis ServeLoop::Now() const { return std::chrono::duration_cast<Millis>(Clock::now() - start_); }

void ServeLoop::Run() {
  sigset_t waitMask = previousMask_;
  for (std::size_t i = 0; i < kStopSignalCount; ++i) sigdelset(&waitMask, kHandledSignals[i]);
  while (!stopRequested) {
    const Millis now = Now();
    simulator_.AdvanceTo(now);
    for (const Bytes& write : simulator_.TakeDueWrites(now)) WriteOut(write);

    pollfd watched[2] = {{masterFd_, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (!pendingOut_.empty()) watched[0].events |= POLLOUT;
    const nfds_t count = stdinOpen_ ? 2 : 1;
    timespec timeout{};
    timespec* wait = nullptr;  // nothing scheduled: sleep until input or a signal
    if (const auto wake = simulator_.NextWakeAt()) {
      const Millis left = std::max(Millis{0}, *wake - Now());
      timeout.tv_sec = static_cast<time_t>(left.count() / 1000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1000) * 1000000L;
      wait = &timeout;
    }
    if (ppoll(watched, count, wait, &waitMask) < 0) continue;  // EINTR: the flag says why
    if (watched[0].revents & POLLOUT) FlushPending();
    if (watched[0].revents & POLLIN) ReadCommands();
    if (count == 2 && (watched[1].revents & (POLLIN | POLLHUP)) && !ReadControls()) return;
  }
}

void ServeLoop::ReadCommands() {
  uint8_t buffer[kReadChunk];
  ssize_t got;
  while ((got = read(masterFd_, buffer, sizeof buffer)) > 0) {
    simulator_.Receive(buffer, static_cast<std::size_t>(got), Now());
    // Answer at once: the program expects its reply within the same 40 ms tick.
    for (const Bytes& write : simulator_.TakeDueWrites(Now())) WriteOut(write);
  }
}

void ServeLoop::WriteOut(const Bytes& bytes) {
  // Bytes the line would not take keep their place ahead of later ones.
  pendingOut_.insert(pendingOut_.end(), bytes.begin(), bytes.end());
  FlushPending();
}

void ServeLoop::FlushPending() {
  while (!pendingOut_.empty()) {
    const ssize_t put = write(masterFd_, pendingOut_.data(), pendingOut_.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // EAGAIN: the program is not reading; poll() says when to go on. Any other
      // error means the line is gone and the bytes with it.
      if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) pendingOut_.clear();
      return;
    }
    pendingOut_.erase(pendingOut_.begin(), pendingOut_.begin() + put);
  }
}

bool ServeLoop::ReadControls() {
  char buffer[kReadChunk];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) {
    stdinOpen_ = false;  // end of the controls; the instrument goes on
    return true;
  }
  controlText_.append(buffer, static_cast<std::size_t>(got));
  for (std::size_t end; (end = controlText_.find('\n')) != std::string::npos;) {
    const std::string line = controlText_.substr(0, end);
    controlText_.erase(0, end + 1);
    const ControlOutcome outcome = ApplyControlLine(simulator_, line, Now());
    if (!outcome.error.empty()) std::cerr << "kestrova-sim: " << outcome.error << std::endl;
    if (outcome.quit) return false;
  }
  return true;
}

}  // namespace kestrova::sim
