// What the simulator's log says it sent: every reply frame, which of them went
// out with a corrupted check byte, the faults it injected, and the values the
// good frames carried in each digit form.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/SimProcess.h"
#include "soak/FrameWatch.h"
#include "soak/ReadingsWatch.h"

namespace kestrova::test {

struct SentFrames {
  int64_t framesSent = 0;
  std::set<uint64_t> good;                // frames that went out as encoded
  std::set<uint64_t> corrupted;           // frames as they went out with a wrong check byte
  std::map<std::string, int64_t> faults;  // noise, corrupt, split, late, silence-start
  AcceptedReadings values;                // every value a good frame carries, in every form
};

SentFrames ReadSentFrames(const std::vector<SimLogLine>& log);

uint64_t Packed(const WireBytes& frame);
// Our own reading of the check byte, not the parser's.
bool PassesCheck(const WireBytes& frame);

// What the program took that the simulator never sent.
struct Mismatches {
  int64_t framesNeverSent = 0;    // accepted, but no good frame of the log
  int64_t badCheckAccepted = 0;   // accepted with a check byte that does not fit
  int64_t readingsNeverSent = 0;  // a reading or result no good frame carries
};

Mismatches Compare(const std::vector<WireBytes>& accepted, const AcceptedReadings& readings,
                   const SentFrames& sent);

}  // namespace kestrova::test
