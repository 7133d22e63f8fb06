// The instrument itself: its mode, sub-mode and progress over time, the zero
// setting and the two tests, the stored results and the reply to each command.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "LiveReadings.h"
#include "Scenario.h"
#include "SimRandom.h"
#include "TestRun.h"
#include "Wire.h"

namespace kestrova::sim {

struct Status {
  uint8_t mode = kModeReady;
  uint8_t subMode = kSubModeNormal;
  uint8_t progress = 0;
  bool operator==(const Status& other) const {
    return mode == other.mode && subMode == other.subMode && progress == other.progress;
  }
};

class InstrumentModel {
 public:
  // Told of every status change with the moment it happened, the first one
  // (the state at power-on) at time 0 from inside the constructor.
  using StatusListener = std::function<void(Millis at, const Status& status)>;

  // The scenario is read live: changes made at run time take effect at the
  // next moment they matter (a test's length and result when it starts).
  InstrumentModel(const Scenario& scenario, StatusListener listener);

  // Runs every change due up to `now`, each at its own moment.
  void AdvanceTo(Millis now);
  // The next moment the status will change by itself; empty when at rest.
  std::optional<Millis> NextChangeAt() const;

  // The reply data for a command received at `now` (the model must have been
  // advanced to it); empty for a code the instrument does not know.
  std::optional<ReplyData> Answer(uint8_t code, Millis now);

  // The instrument's own test buttons. False when it is busy (adjusting or
  // still running a test) and ignores the button.
  bool StartTest(TestKind kind, Millis now);
  // The running test shows `progress` at once and goes on from there; one at
  // or past its end ends it. False when no test is running.
  bool JumpProgress(uint8_t progress, Millis now);

 private:
  enum class Activity { Ready, Warmup, ZeroSetting, Test };

  Status StatusAt(Millis now) const;
  void Settle(Millis at);
  void Publish(Millis at);
  // Ready, or showing a finished test's result: a new operation may start.
  bool FreeForNewOperation() const;
  void BeginZeroSetting(Millis now);
  // The running test has reached its end: its result is stored and waits to be fetched.
  void FinishTest(Millis at);
  ReplyData StatusReply() const;
  ReplyData ResultReply(TestKind kind, bool longForm, Millis now);
  ReplyData Reading(Command command, Millis now);

  const Scenario& scenario_;
  StatusListener listener_;
  SimRandom random_;
  LiveReadings live_;

  Millis now_{0};  // the moment the model has been advanced to
  Activity activity_ = Activity::Ready;
  Millis activityEnd_{0};                  // Warmup and ZeroSetting
  uint8_t zeroSettingMode_ = 0;            // ZeroSetting
  std::optional<TestRun> test_;            // Test
  std::optional<Millis> resultHeldUntil_;  // Test, once it is over
  TestResult freeAccelStored_;
  TestResult maxSpeedStored_;
  Status status_;
};

}  // namespace kestrova::sim
