// A child process for the desk figures: started in a folder, read through
// /proc (CPU time, resident memory), stopped with SIGTERM. Also the CPU-bound
// neighbours of the loaded run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kestrova::bench {

class Process {
 public:
  // Starts `program` with `arguments` in `folder`; stdout and stderr go to
  // `outputFile` (appended), so a failure can be read afterwards.
  Process(const std::string& program, const std::vector<std::string>& arguments,
          const std::string& folder, const std::string& outputFile);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() const;
  // User and system CPU time used so far.
  std::chrono::duration<double, std::milli> CpuTime() const;
  // Resident set size in MiB.
  double ResidentMiB() const;
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Processes that keep one core busy each, until they go.
class Spinners {
 public:
  explicit Spinners(int count);
  ~Spinners();
  Spinners(const Spinners&) = delete;
  Spinners& operator=(const Spinners&) = delete;

 private:
  std::vector<pid_t> pids_;
};

}  // namespace kestrova::bench
