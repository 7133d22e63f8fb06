// The instrument's live readings at rest: each wanders a little inside a
// plausible band every time it is read.
#pragma once

#include "SimRandom.h"

namespace kestrova::sim {

class RandomWalk {
 public:
  RandomWalk(int start, int low, int high, int step)
      : value_(start), low_(low), high_(high), step_(step) {}
  // Moves by at most one step and stays inside the band.
  int Next(SimRandom& random);

 private:
  int value_;
  int low_;
  int high_;
  int step_;
};

// Clean air at idle, a warm engine, a mild day, a heated measuring chamber.
struct LiveReadings {
  RandomWalk opacityTenths{8, 0, 30, 2};
  RandomWalk speedRpm{800, 740, 860, 10};
  RandomWalk oilTenths{780, 700, 900, 2};
  RandomWalk ambientTenths{215, 150, 280, 1};
  RandomWalk chamberTenths{750, 700, 800, 2};
};

}  // namespace kestrova::sim
