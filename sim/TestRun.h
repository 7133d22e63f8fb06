// One test run by the instrument: its progress over time and the shape it gives
// opacity and engine speed (six accelerations, or a climb to maximum speed).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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
  // Shows `progress` from `now` on, the test going on from the step it stands
  // for (the end, for one at or past the end) until the next step begins.
  void JumpTo(uint8_t progress, Millis now);

  int OpacityAt(Millis now, int idleTenths, SimRandom& random) const;
  int SpeedAt(Millis now, int idleRpm, SimRandom& random) const;

 private:
  // Free acceleration: step 0 is the wait before the first acceleration, steps
  // 1 to 6 the accelerations, 7 the end. Maximum speed: one step per percent.
  int StepAt(Millis now) const;
  int StepShowing(uint8_t progress) const;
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
  // A progress set by JumpTo(), shown as long as the test stays at its step.
  struct JumpedProgress {
    int step;
    uint8_t progress;
  };
  std::optional<JumpedProgress> jumped_;
};

}  // namespace kestrova::sim
