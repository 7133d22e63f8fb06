// The test process's memory as the kernel counts it: resident now, and the
// highest it has been.
#pragma once

#include <cstdint>

namespace kestrova::test {

struct MemoryUse {
  int64_t residentKiB = 0;
  int64_t peakResidentKiB = 0;
};

MemoryUse CurrentMemoryUse();

}  // namespace kestrova::test
