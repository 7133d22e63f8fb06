// The simulator's live cycles and the readings the program showed for them:
// the replies of each cycle decoded from the wire, and the check that they match.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue/DialogueState.h"
#include "e2e/RecordingPort.h"
#include "e2e/SimProcess.h"

namespace kestrova::test {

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

// The program's side of the same cycles: its ticks, cut at each status request.
std::vector<std::vector<PortTick>> ProgramCycles(const std::vector<PortTick>& ticks);

// How the program went through one live cycle. A reply the line delivers a
// tick late breaks the chain; that is the instrument's timing, not a fault, as
// long as the program takes the late reply as the next step's reading.
struct ProgramCycleCheck {
  bool whole = false;  // every reply read in its own tick, every request sent
  bool late = false;   // a reply came a tick late and was taken as the next step's reading
  std::string fault;   // what the program did wrong, or empty
};
ProgramCycleCheck CheckProgramCycle(const std::vector<PortTick>& cycle);

}  // namespace kestrova::test
