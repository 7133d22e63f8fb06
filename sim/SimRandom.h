// A seeded random source whose draws are the same on every platform, so that
// one seed always gives one conversation.
#pragma once

#include <cstdint>
#include <random>

namespace kestrova::sim {

class SimRandom {
 public:
  explicit SimRandom(uint32_t seed) : engine_(seed) {}

  // The standard distributions may differ between libraries; these do not.
  int Between(int low, int high) {
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<int64_t>(engine_() % span));
  }

  // True with probability p; a rate of zero draws nothing.
  bool Chance(double p) {
    if (p <= 0) return false;
    return static_cast<double>(engine_()) / 4294967296.0 < p;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace kestrova::sim
