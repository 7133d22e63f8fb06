// Cutting the simulator's conversation into live cycles and decoding them.
#include "e2e/LiveCycles.h"

#include <algorithm>

namespace kestrova::test {

namespace {
// The request sent at each step of the live cycle, step 0 unprompted, the others
// on the reply read in that step; the reply read in step 6 asks for nothing.
const std::vector<int> kLiveChain = {10, 11, 7, 6, 5, 4};
constexpr int kLastReplyStep = 6;
constexpr int32_t kReplyBytes = 8;

std::vector<int> SentAtStep(int step) {
  if (step < static_cast<int>(kLiveChain.size())) return {kLiveChain[static_cast<size_t>(step)]};
  return {};
}
}  // namespace

bool LiveValues::operator==(const LiveValues& o) const {
  return mode == o.mode && opacity == o.opacity && speed == o.speed && oil == o.oil &&
         ambient == o.ambient && chamber == o.chamber;
}

std::ostream& operator<<(std::ostream& out, const LiveValues& v) {
  return out << "mode " << v.mode << " N " << v.opacity << " F " << v.speed << " oil " << v.oil
             << " ambient " << v.ambient << " chamber " << v.chamber;
}

std::vector<Cycle> LiveCycles(const std::vector<Exchange>& exchanges) {
  std::vector<Cycle> cycles;
  for (const Exchange& e : exchanges) {
    if (e.code == kLiveChain[0]) cycles.emplace_back();
    if (!cycles.empty()) cycles.back().push_back(e);
  }
  return cycles;
}

bool IsWholeLiveCycle(const Cycle& cycle) {
  if (cycle.size() != kLiveChain.size()) return false;
  for (size_t i = 0; i < cycle.size(); ++i) {
    if (cycle[i].code != kLiveChain[i] || !cycle[i].answered) return false;
  }
  return true;
}

LiveValues ValuesOfCycle(const Cycle& cycle) {
  return {cycle[0].reply[1],
          WireDigits(cycle[1].reply, 2, 3),
          WireDigits(cycle[2].reply, 2, 4),
          WireDigits(cycle[3].reply, 2, 3),
          static_cast<int16_t>(WireDigits(cycle[4].reply, 2, 4)),
          WireDigits(cycle[5].reply, 2, 3)};
}

LiveValues ValuesShown(const DialogueState& d) {
  return {d.InstrumentMode, d.OpacityTenths,     d.EngineSpeed,
          d.OilTempTenths,  d.AmbientTempTenths, d.ChamberTempTenths};
}

std::vector<std::vector<PortTick>> ProgramCycles(const std::vector<PortTick>& ticks) {
  std::vector<std::vector<PortTick>> cycles;
  for (const PortTick& tick : ticks) {
    const bool asksStatus =
        std::find(tick.sent.begin(), tick.sent.end(), kLiveChain[0]) != tick.sent.end();
    if (asksStatus) cycles.emplace_back();
    if (!cycles.empty()) cycles.back().push_back(tick);
  }
  return cycles;
}

ProgramCycleCheck CheckProgramCycle(const std::vector<PortTick>& cycle) {
  ProgramCycleCheck check;
  for (int step = 1; step <= kLastReplyStep; ++step) {
    if (static_cast<size_t>(step) >= cycle.size()) return check;  // cut by the end of the run
    const PortTick& tick = cycle[static_cast<size_t>(step)];
    const std::string where = "step " + std::to_string(step) + ": ";
    if (tick.bytesRead == kReplyBytes) {
      if (tick.sent == SentAtStep(step)) continue;
      check.fault = where + "reply read, but not the next request sent";
      return check;
    }
    if (tick.bytesRead != 0) {
      check.fault = where + std::to_string(tick.bytesRead) + " bytes read";
      return check;
    }
    // Nothing yet: the reply comes with a later tick, which takes it for that
    // tick's own step and carries the chain on from there.
    for (size_t later = static_cast<size_t>(step) + 1; later < cycle.size(); ++later) {
      const PortTick& next = cycle[later];
      if (next.bytesRead == 0) continue;
      if (next.bytesRead == kReplyBytes && next.sent == SentAtStep(static_cast<int>(later))) {
        check.late = true;
      } else {
        check.fault = where + "no reply, and the late one was not taken for its own step";
      }
      return check;
    }
    return check;
  }
  check.whole = true;
  return check;
}

}  // namespace kestrova::test
