// Serves the simulated instrument on the pseudo-terminal: poll() on the master
// end, stdin control lines and the stop signals, with the simulator's clock.
#pragma once

#include <signal.h>

#include <chrono>
#include <string>

#include "Scenario.h"
#include "Simulator.h"
#include "Transmitter.h"

namespace kestrova::sim {

class ServeLoop {
 public:
  using Clock = std::chrono::steady_clock;

  // From construction on, SIGTERM, SIGINT and SIGHUP only ask the loop to
  // stop, so the caller's clean-up (removing the link) always runs.
  ServeLoop(int masterFd, Simulator& simulator, bool controlStdin, Clock::time_point start);
  ~ServeLoop();
  ServeLoop(const ServeLoop&) = delete;
  ServeLoop& operator=(const ServeLoop&) = delete;

  // Serves until a stop signal or the "quit" control.
  void Run();

 private:
  Millis Now() const;
  void WriteOut(const Bytes& bytes);
  void FlushPending();
  void ReadCommands();
  // False once "quit" was read.
  bool ReadControls();

  int masterFd_;
  Simulator& simulator_;
  bool stdinOpen_;
  Clock::time_point start_;
  Bytes pendingOut_;         // what the line would not take yet
  std::string controlText_;  // stdin bytes not yet ending in a newline
  sigset_t previousMask_{};
  struct sigaction previousActions_[4]{};
};

}  // namespace kestrova::sim
