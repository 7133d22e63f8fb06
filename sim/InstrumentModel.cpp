// The instrument's behaviour over time and its answer to each command.
#include "InstrumentModel.h"

#include <algorithm>

namespace kestrova::sim {

namespace {

ReplyData ThreeDigitReply(int value, uint8_t highBits) {
  const auto d = ThreeDigits(std::clamp(value, 0, kThreeDigitMax), highBits);
  return {0, d[0], d[1], d[2], 0};
}

ReplyData FourDigitReply(int value, uint8_t highBits) {
  const auto d = FourDigits(value, highBits);
  return {0, d[0], d[1], d[2], d[3]};
}

}  // namespace

InstrumentModel::InstrumentModel(const Scenario& scenario, StatusListener listener)
    : scenario_(scenario), listener_(std::move(listener)), random_(scenario.seed) {
  if (scenario.warmup > Millis{0}) {
    activity_ = Activity::Warmup;
    activityEnd_ = scenario.warmup;
  }
  status_ = StatusAt(Millis{0});
  listener_(Millis{0}, status_);
}

Status InstrumentModel::StatusAt(Millis now) const {
  switch (activity_) {
    case Activity::Ready:
      return {kModeReady, kSubModeNormal, 0};
    case Activity::Warmup:
      return {kModeAdjusting, kSubModeNormal, 0};
    case Activity::ZeroSetting:
      return {zeroSettingMode_, kSubModeZeroSetting, 0};
    case Activity::Test:
      return {kModeTest, test_->SubMode(), test_->ProgressAt(now)};
  }
  return {};
}

std::optional<Millis> InstrumentModel::NextChangeAt() const {
  switch (activity_) {
    case Activity::Ready:
      return std::nullopt;
    case Activity::Warmup:
    case Activity::ZeroSetting:
      return activityEnd_;
    case Activity::Test:
      if (resultHeldUntil_) return *resultHeldUntil_;
      return test_->NextStepAt(now_);
  }
  return std::nullopt;
}

void InstrumentModel::AdvanceTo(Millis now) {
  for (auto next = NextChangeAt(); next && *next <= now; next = NextChangeAt()) Settle(*next);
  now_ = std::max(now_, now);
}

void InstrumentModel::Settle(Millis at) {
  now_ = at;
  if (activity_ == Activity::Warmup || activity_ == Activity::ZeroSetting) {
    activity_ = Activity::Ready;
  } else if (activity_ == Activity::Test) {
    if (resultHeldUntil_) {
      // Nobody fetched the result in time (or it was just fetched): back to ready.
      activity_ = Activity::Ready;
      test_.reset();
      resultHeldUntil_.reset();
    } else if (test_->OverAt(at)) {
      FinishTest(at);
    }
  }
  Publish(at);
}

void InstrumentModel::FinishTest(Millis at) {
  // The result is taken from the scenario as the test ends, so a result
  // changed at run time during the test is the one reported.
  const bool freeAccel = test_->Kind() == TestKind::FreeAccel;
  (freeAccel ? freeAccelStored_ : maxSpeedStored_) =
      freeAccel ? scenario_.freeAccelResult : scenario_.maxSpeedResult;
  resultHeldUntil_ = at + scenario_.resultHold;
}

void InstrumentModel::Publish(Millis at) {
  const Status now = StatusAt(at);
  if (now == status_) return;
  status_ = now;
  listener_(at, status_);
}

bool InstrumentModel::FreeForNewOperation() const {
  return activity_ == Activity::Ready || (activity_ == Activity::Test && resultHeldUntil_);
}

void InstrumentModel::BeginZeroSetting(Millis now) {
  activity_ = Activity::ZeroSetting;
  activityEnd_ = now + scenario_.zeroSetting;
  zeroSettingMode_ = scenario_.zeroSettingMode;
  test_.reset();
  resultHeldUntil_.reset();
  Publish(now);
}

bool InstrumentModel::StartTest(TestKind kind, Millis now) {
  if (!FreeForNewOperation()) return false;
  const bool freeAccel = kind == TestKind::FreeAccel;
  const TestResult& expected = freeAccel ? scenario_.freeAccelResult : scenario_.maxSpeedResult;
  activity_ = Activity::Test;
  test_.emplace(kind, now, freeAccel ? scenario_.freeAccelTest : scenario_.maxSpeedTest,
                expected.opacityTenths, random_);
  resultHeldUntil_.reset();
  Publish(now);
  return true;
}

bool InstrumentModel::JumpProgress(uint8_t progress, Millis now) {
  if (activity_ != Activity::Test || resultHeldUntil_) return false;
  test_->JumpTo(progress, now);
  if (test_->OverAt(now)) FinishTest(now);
  Publish(now);
  return true;
}

std::optional<ReplyData> InstrumentModel::Answer(uint8_t code, Millis now) {
  switch (static_cast<Command>(code)) {
    // The start commands are answered with the status after the command; while
    // the instrument is busy they change nothing, so a start for the test that
    // is already running (the program adopting a test started at the
    // instrument) lets that test go on.
    case Command::ZeroSetting:
      if (FreeForNewOperation()) BeginZeroSetting(now);
      return StatusReply();
    case Command::StartFreeAccel:
      StartTest(TestKind::FreeAccel, now);
      return StatusReply();
    case Command::StartMaxSpeed:
      StartTest(TestKind::MaxSpeed, now);
      return StatusReply();
    case Command::Status:
      return StatusReply();
    case Command::Identification:
      return ReplyData{0, scenario_.identMark, scenario_.identB3, scenario_.identB4,
                       scenario_.identB5};
    case Command::FreeAccelResultShort:
      return ResultReply(TestKind::FreeAccel, false, now);
    case Command::MaxSpeedResultShort:
      return ResultReply(TestKind::MaxSpeed, false, now);
    case Command::FreeAccelResultLong:
      return ResultReply(TestKind::FreeAccel, true, now);
    case Command::MaxSpeedResultLong:
      return ResultReply(TestKind::MaxSpeed, true, now);
    case Command::Opacity:
    case Command::EngineSpeed:
    case Command::OilTemp:
    case Command::AmbientTemp:
    case Command::ChamberTemp:
      return Reading(static_cast<Command>(code), now);
  }
  return std::nullopt;
}

ReplyData InstrumentModel::StatusReply() const {
  return {status_.mode, status_.subMode, status_.progress, 0, 0};
}

ReplyData InstrumentModel::ResultReply(TestKind kind, bool longForm, Millis now) {
  if (longForm && scenario_.refuseLongForm) return {kLongFormRefused, 0, 0, 0, 0};
  // A fetched result ends the wait at once; the next AdvanceTo() goes to ready.
  if (test_ && test_->Kind() == kind && resultHeldUntil_) resultHeldUntil_ = now;
  // Before a test of this kind has ended the instrument reports what it holds:
  // zeros after power-on, else the previous result.
  const TestResult& stored = kind == TestKind::FreeAccel ? freeAccelStored_ : maxSpeedStored_;
  const auto d =
      ThreeDigits(std::clamp(stored.opacityTenths, 0, kThreeDigitMax), scenario_.digitHighBits);
  if (longForm) return {0, static_cast<uint8_t>(stored.verdict), d[0], d[1], d[2]};
  return {0, d[0], d[1], d[2], 0};
}

ReplyData InstrumentModel::Reading(Command command, Millis now) {
  const FixedReadings& fixed = scenario_.fixed;
  const uint8_t highBits = scenario_.digitHighBits;
  const bool testRunning = test_ && !resultHeldUntil_;
  // Every walk takes its step even when its reading is pinned, so that pinning
  // one reading does not change the others of the same seed.
  switch (command) {
    case Command::Opacity: {
      int value = live_.opacityTenths.Next(random_);
      if (testRunning) value = test_->OpacityAt(now, value, random_);
      return ThreeDigitReply(fixed.opacityTenths.value_or(value), highBits);
    }
    case Command::EngineSpeed: {
      int value = live_.speedRpm.Next(random_);
      if (testRunning) value = test_->SpeedAt(now, value, random_);
      return FourDigitReply(std::clamp(fixed.speedRpm.value_or(value), 0, kFourDigitMax), highBits);
    }
    case Command::OilTemp:
      return ThreeDigitReply(fixed.oilTenths.value_or(live_.oilTenths.Next(random_)), highBits);
    case Command::AmbientTemp:
      return FourDigitReply(fixed.ambientTenths.value_or(live_.ambientTenths.Next(random_)),
                            highBits);
    default:
      return ThreeDigitReply(fixed.chamberTenths.value_or(live_.chamberTenths.Next(random_)),
                             highBits);
  }
}

}  // namespace kestrova::sim
