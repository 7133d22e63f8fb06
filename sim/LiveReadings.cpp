// The random walk behind the live readings.
#include "LiveReadings.h"

#include <algorithm>

namespace kestrova::sim {

int RandomWalk::Next(SimRandom& random) {
  value_ = std::clamp(value_ + random.Between(-step_, step_), low_, high_);
  return value_;
}

}  // namespace kestrova::sim
