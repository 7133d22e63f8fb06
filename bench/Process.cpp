// Child processes through fork and exec, read through /proc.
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace kestrova::bench {

namespace {

// Waits up to `timeout` for the child to end; true when it has been reaped.
bool Reap(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    // With WNOHANG, waitpid gives 0 while the child still runs, so only its own pid counts as
    // reaped. The loop body comes first, so even a zero timeout checks once.
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(10000);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Asks with SIGTERM and allows five seconds; SIGKILL cannot be ignored, so the last wait may block
// without a limit.
void Finish(pid_t pid) {
  kill(pid, SIGTERM);
  if (!Reap(pid, std::chrono::seconds(5))) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace

Process::Process(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder, const std::string& outputFile) {
  // Built before the fork because allocating memory in the child is not async-signal-safe. The
  // pointers borrow from the parameters, which outlive the exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  // The parent leaves here, and so does a failed fork with pid_ at -1, which Started() reports as
  // false.
  if (pid_ != 0) return;
  // In the child: only async-signal-safe calls until exec.
  const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
  }
  // A relative output path was resolved before this change of folder; a relative program path is
  // resolved after it. _exit skips the exit handlers and stdio buffers copied from the parent.
  if (chdir(folder.c_str()) != 0) _exit(126);
  execv(program.c_str(), argv.data());
  _exit(127);
}

Process::~Process() { Stop(); }

bool Process::Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

std::chrono::duration<double, std::milli> Process::CpuTime() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string text;
  std::getline(file, text);
  // The command name may hold spaces; the fields after it are counted from its ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double userTicks = 0;
  double systemTicks = 0;
  // Field 3 is the first after the name; 14 and 15 are user and system time in clock ticks. At 100
  // ticks per second, 250 ticks become 2500 ms.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) userTicks = std::stod(field);
    if (i == 15) systemTicks = std::stod(field);
  }
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  return std::chrono::duration<double, std::milli>((userTicks + systemTicks) * 1000.0 /
                                                   ticksPerSecond);
}

double Process::ResidentMiB() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    // The value is in kB, so 51200 gives 50 MiB; stod skips the leading blanks and stops at the
    // unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void Process::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop(). It also keeps
  // -1 away from kill(), where it would address every process the user may signal.
  if (pid_ <= 0) return;
  Finish(pid_);
  pid_ = -1;
}

Spinners::Spinners(int count) {
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The volatile counter keeps the loop from being optimised away. The child never leaves it,
      // so it never runs the rest of the constructor.
      for (volatile unsigned long n = 0;; n = n + 1) {
      }
    }
    // A failed fork is skipped, so fewer spinners than asked for may run.
    if (pid > 0) pids_.push_back(pid);
  }
}

Spinners::~Spinners() {
  for (pid_t pid : pids_) Finish(pid);
}

}  // namespace kestrova::bench
