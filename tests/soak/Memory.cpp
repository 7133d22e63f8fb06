// VmRSS and VmHWM from /proc/self/status, in kibibytes.
#include "soak/Memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace kestrova::test {

// Reads each status line as a name and a number and keeps the two wanted; a field that is absent
// or has no number ends up as zero.
MemoryUse CurrentMemoryUse() {
  MemoryUse use;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    int64_t kib = 0;
    fields >> name >> kib;
    if (name == "VmRSS:") use.residentKiB = kib;
    if (name == "VmHWM:") use.peakResidentKiB = kib;
  }
  return use;
}

}  // namespace kestrova::test
