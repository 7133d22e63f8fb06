// One dialogue over the Windows port: the scan finds the simulator as COM3,
// identifies it, polls live readings and runs a free-acceleration test to its
// result. The simulator's pinned values come from tests/win/CMakeLists.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "dialogue/Engine.h"
#include "link/Serial.h"
#include "support/DialoguePrinters.h"
#include "support/EventLog.h"
#include "support/RecordingEvents.h"
#include "win/WallClock.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::EventLog;
using test::RecordingEvents;
using test::WallClock;

// What the simulator is started with (see CMakeLists.txt).
constexpr int32_t kOpacityTenths = 123;
constexpr int32_t kEngineSpeed = 2150;
constexpr int32_t kOilTempTenths = 654;
constexpr int32_t kAmbientTempTenths = -57;
constexpr int32_t kChamberTempTenths = 432;
constexpr int32_t kFreeAccelResult = 345;
constexpr int32_t kFreeAccelVerdict = 2;
constexpr std::chrono::milliseconds kFreeAccelTestLength{3500};

constexpr std::chrono::milliseconds kIdentifyLimit{5000};
constexpr std::chrono::milliseconds kLiveCycleLimit{3000};
constexpr std::chrono::milliseconds kTestStartLimit{3000};
// The test, five ticks after its end, then the result request and reply.
constexpr std::chrono::milliseconds kResultLimit = kFreeAccelTestLength + 5000ms;

bool AllLiveReadingsIn(const DialogueState& d) {
  return d.OpacityTenths == kOpacityTenths && d.EngineSpeed == kEngineSpeed &&
         d.OilTempTenths == kOilTempTenths && d.AmbientTempTenths == kAmbientTempTenths &&
         d.ChamberTempTenths == kChamberTempTenths;
}

size_t Count(const std::vector<std::string>& texts, const std::string& what) {
  return static_cast<size_t>(std::count(texts.begin(), texts.end(), what));
}

TEST(DialogueOverWindowsPort, IdentifiesPollsAndRunsAFreeAccelerationTestToItsResult) {
  EventLog log;
  WallClock clock(log);
  RecordingEvents events(log);
  TSerial port(MakeSystemPortDevice(std::string()));
  Engine engine(port, clock, events);
  clock.Drive(engine);
  events.Watch(engine.dialogue);
  const DialogueState& d = engine.dialogue;

  engine.connection.Connect();
  ASSERT_TRUE(clock.RunUntil([&] { return d.LinkState == LinkState::Polling; }, kIdentifyLimit))
      << "the instrument was not identified";
  EXPECT_EQ(log.After("identified on "), std::vector<std::string>{"COM3: 2 15 18"});

  EXPECT_TRUE(clock.RunUntil([&] { return AllLiveReadingsIn(d); }, kLiveCycleLimit))
      << "opacity " << d.OpacityTenths << ", speed " << d.EngineSpeed << ", oil " << d.OilTempTenths
      << ", ambient " << d.AmbientTempTenths << ", chamber " << d.ChamberTempTenths;

  // What the free-acceleration command leaves for the tick once it has
  // checked the link and the instrument's mode.
  engine.dialogue.PendingAction = PendingAction::FreeAccelTest;
  ASSERT_TRUE(
      clock.RunUntil([&] { return d.LinkState == LinkState::FreeAccelTest; }, kTestStartLimit))
      << "the test did not start";
  ASSERT_TRUE(
      clock.RunUntil([&] { return Count(log.Texts(), "free-accel result") > 0; }, kResultLimit))
      << "no result; link state " << d.LinkState << ", progress "
      << static_cast<int>(d.InstrumentProgress);

  EXPECT_EQ(d.FreeAccelResult, kFreeAccelResult);
  EXPECT_EQ(d.FreeAccelVerdict, kFreeAccelVerdict);
  EXPECT_EQ(d.LinkState, LinkState::Polling);
  EXPECT_GT(Count(log.Texts(), "free-accel point"), 0u);
  EXPECT_EQ(Count(log.Texts(), "receive overflow"), 0u);
  EXPECT_EQ(Count(log.Texts(), "instrument not found"), 0u);
  EXPECT_FALSE(engine.connection.State().LinkLost);
  engine.connection.CloseOnExit();
}

}  // namespace
}  // namespace kestrova
