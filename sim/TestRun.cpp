// Progress steps and reading shapes of the two tests.
#include "TestRun.h"

#include <algorithm>

namespace kestrova::sim {

namespace {

constexpr int kFreeAccelSteps = kAccelerations + 1;
constexpr int kMaxSpeedSteps = kMaxSpeedOverProgress;

// 0 before riseStart, climbing to 1 at peakAt, back down to 0 at fallEnd.
double Pulse(double u, double riseStart, double peakAt, double fallEnd) {
  if (u <= riseStart || u >= fallEnd) return 0;
  if (u <= peakAt) return (u - riseStart) / (peakAt - riseStart);
  return (fallEnd - u) / (fallEnd - peakAt);
}

int Towards(int from, int to, double share) { return from + static_cast<int>((to - from) * share); }

// The first fifth of a maximum-speed test is the driver flooring the pedal.
constexpr double kMaxSpeedRampShare = 0.2;

}  // namespace

TestRun::TestRun(TestKind kind, Millis start, Millis duration, int expectedOpacityTenths,
                 SimRandom& random)
    : kind_(kind),
      start_(start),
      duration_(std::max(duration, Millis{1})),
      steps_(kind == TestKind::FreeAccel ? kFreeAccelSteps : kMaxSpeedSteps),
      expectedOpacityTenths_(expectedOpacityTenths) {
  for (int& peak : smokePeaksTenths_) peak = expectedOpacityTenths + random.Between(-15, 15);
  for (int& peak : revPeaksRpm_) peak = random.Between(2450, 2750);
  maxSpeedRpm_ = random.Between(2900, 3100);
}

uint8_t TestRun::SubMode() const { return kind_ == TestKind::FreeAccel ? 2 : 3; }

int TestRun::StepAt(Millis now) const {
  const int64_t elapsed = std::max<int64_t>(0, (now - start_).count());
  return static_cast<int>(std::min<int64_t>(steps_, elapsed * steps_ / duration_.count()));
}

// The first moment at which StepAt() reaches `step`.
Millis TestRun::StepStart(int step) const {
  const int64_t total = duration_.count() * step;
  return start_ + Millis{(total + steps_ - 1) / steps_};
}

Millis TestRun::NextStepAt(Millis now) const { return StepStart(StepAt(now) + 1); }

uint8_t TestRun::ProgressAt(Millis now) const {
  const int step = StepAt(now);
  if (jumped_ && jumped_->step == step) return jumped_->progress;
  if (kind_ == TestKind::MaxSpeed) return static_cast<uint8_t>(step);
  if (step == steps_) return kFreeAccelOverProgress;
  return static_cast<uint8_t>(step * kProgressPerAcceleration);
}

int TestRun::StepShowing(uint8_t progress) const {
  if (kind_ == TestKind::MaxSpeed) return std::min<int>(progress, steps_);
  if (progress >= kFreeAccelOverProgress) return steps_;
  return std::min(progress / kProgressPerAcceleration, kAccelerations);
}

void TestRun::JumpTo(uint8_t progress, Millis now) {
  // Moving the start moves the whole test, so the shapes of the readings and
  // the later steps follow the jump.
  start_ = now - (StepStart(StepShowing(progress)) - start_);
  // A test shorter than its number of steps passes several in one millisecond:
  // the progress is shown for the step the test is really at.
  jumped_ = JumpedProgress{StepAt(now), progress};
}

double TestRun::FractionOfStep(Millis now) const {
  const int step = StepAt(now);
  const Millis begin = StepStart(step);
  const Millis end = StepStart(step + 1);
  return static_cast<double>((now - begin).count()) / static_cast<double>((end - begin).count());
}

double TestRun::FractionOfTest(Millis now) const {
  return std::clamp(static_cast<double>((now - start_).count()) / duration_.count(), 0.0, 1.0);
}

int TestRun::OpacityAt(Millis now, int idleTenths, SimRandom& random) const {
  const int step = StepAt(now);
  if (step == steps_) return idleTenths;
  if (kind_ == TestKind::FreeAccel) {
    if (step == 0) return idleTenths;
    // Smoke follows the pedal with a lag and clears more slowly than it rose.
    const double smoke = Pulse(FractionOfStep(now), 0.15, 0.35, 0.85);
    return std::max(0, Towards(idleTenths, smokePeaksTenths_[step - 1], smoke));
  }
  const double ramp = std::min(1.0, FractionOfTest(now) / kMaxSpeedRampShare);
  return std::max(0, Towards(idleTenths, expectedOpacityTenths_, ramp) + random.Between(-5, 5));
}

int TestRun::SpeedAt(Millis now, int idleRpm, SimRandom& random) const {
  const int step = StepAt(now);
  if (step == steps_) return idleRpm;
  if (kind_ == TestKind::FreeAccel) {
    if (step == 0) return idleRpm;
    const double pedal = Pulse(FractionOfStep(now), 0.05, 0.25, 0.6);
    return Towards(idleRpm, revPeaksRpm_[step - 1], pedal);
  }
  const double ramp = std::min(1.0, FractionOfTest(now) / kMaxSpeedRampShare);
  return Towards(idleRpm, maxSpeedRpm_, ramp) + random.Between(-15, 15);
}

}  // namespace kestrova::sim
