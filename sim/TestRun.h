// One test run by the instrument: its progress over time and the shape it gives
// opacity and engine speed (six accelerations, or a climb to maximum speed).
#pragma once

#include <array>
#include <cstdint>

#include "Scenario.h"
#include "SimRandom.h"

namespace kestrova::sim {

inline constexpr int kAccelerations = 6;
inline constexpr uint8_t kProgressPerAcceleration = 0x10;
inline constexpr uint8_t kFreeAccelOverProgress = 0x61;
inline constexpr uint8_t kMaxSpeedOverProgress = 100;

class TestRun {
 public:
  // expectedOpacityTenths is where the smoke peaks settle, so that the traces
  // agree with the result the instrument later reports.
  TestRun(TestKind kind, Millis start, Millis duration, int expectedOpacityTenths,
          SimRandom& random);

  TestKind Kind() const { return kind_; }
  uint8_t SubMode() const;
  bool OverAt(Millis now) const { return StepAt(now) == steps_; }
  uint8_t ProgressAt(Millis now) const;
  // The next moment the progress changes; only meaningful before the end.
  Millis NextStepAt(Millis now) const;

  int OpacityAt(Millis now, int idleTenths, SimRandom& random) const;
  int SpeedAt(Millis now, int idleRpm, SimRandom& random) const;

 private:
  // Free acceleration: step 0 is the wait before the first acceleration, steps
  // 1 to 6 the accelerations, 7 the end. Maximum speed: one step per percent.
  int StepAt(Millis now) const;
  Millis StepStart(int step) const;
  // Where `now` lies inside the current step, from 0 to 1.
  double FractionOfStep(Millis now) const;
  // Where `now` lies in the whole test, from 0 to 1.
  double FractionOfTest(Millis now) const;

  TestKind kind_;
  Millis start_;
  Millis duration_;
  int steps_;
  int expectedOpacityTenths_;
  std::array<int, kAccelerations> smokePeaksTenths_{};
  std::array<int, kAccelerations> revPeaksRpm_{};
  int maxSpeedRpm_ = 0;
};

}  // namespace kestrova::sim
