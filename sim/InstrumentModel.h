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

inline constexpr uint8_t kModeReady = 1;
inline constexpr uint8_t kModeTest = 2;
inline constexpr uint8_t kModeAdjusting = 4;
inline constexpr uint8_t kSubModeNormal = 0;
inline constexpr uint8_t kSubModeZeroSetting = 1;
inline constexpr uint8_t kIdentificationMark = 0x44;
// b1 of a long-form result reply when the instrument does not offer that form.
inline constexpr uint8_t kLongFormRefused = 3;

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

 private:
  enum class Activity { Ready, Warmup, ZeroSetting, Test };

  Status StatusAt(Millis now) const;
  void Settle(Millis at);
  void Publish(Millis at);
  // Ready, or showing a finished test's result: a new operation may start.
  bool FreeForNewOperation() const;
  void BeginZeroSetting(Millis now);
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
  std::optional<TestRun> test_;            // Test
  std::optional<Millis> resultHeldUntil_;  // Test, once it is over
  TestResult freeAccelStored_;
  TestResult maxSpeedStored_;
  Status status_;
};

}  // namespace kestrova::sim
