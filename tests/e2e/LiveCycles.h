// The simulator's live cycles and the readings the program showed for them:
// the replies of each cycle decoded from the wire, and the check that they match.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "DialogueState.h"
#include "SimProcess.h"

namespace kestrova::testing {

// The readings a live cycle carries: the mode from the status, then N, F and
// the three temperatures.
struct LiveValues {
  int32_t mode, opacity, speed, oil, ambient, chamber;
  bool operator==(const LiveValues& o) const;
};
std::ostream& operator<<(std::ostream& out, const LiveValues& v);

using Cycle = std::vector<Exchange>;

// The exchanges from the first status request on, cut at each status request.
std::vector<Cycle> LiveCycles(const std::vector<Exchange>& exchanges);
// Status, opacity, speed, oil, ambient, chamber: requested and answered in order.
bool IsWholeLiveCycle(const Cycle& cycle);
// Only for a whole cycle.
LiveValues ValuesOfCycle(const Cycle& cycle);
LiveValues ValuesShown(const DialogueState& dialogue);

}  // namespace kestrova::testing
