// Cutting the simulator's conversation into live cycles and decoding them.
#include "LiveCycles.h"

namespace kestrova::testing {

namespace {
const std::vector<int> kLiveChain = {10, 11, 7, 6, 5, 4};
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

}  // namespace kestrova::testing
