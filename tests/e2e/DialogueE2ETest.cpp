// The dialogue end to end: real Qt timers, the real serial port and the simulator
// behind a pseudo-terminal. Asserts on the commands the simulator received, in
// order, and on the events the display was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "e2e/LiveCycles.h"
#include "e2e/LiveSession.h"
#include "support/RunEventLoop.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kTestLimit = 15s;
const char* const kLinkLost = "link lost";

// Long enough for a dozen live cycles; KESTROVA_E2E_LIVE_SECONDS sets it (the
// minute-long run is registered with ctest under the configuration Long).
std::chrono::seconds LivePollingSpan() {
  const char* seconds = std::getenv("KESTROVA_E2E_LIVE_SECONDS");
  return std::chrono::seconds(seconds ? std::atoi(seconds) : 5);
}

std::vector<int> SentCodes(const EventLog& log) {
  std::vector<int> codes;
  for (const std::string& code : log.After("send ")) codes.push_back(std::stoi(code));
  return codes;
}

std::string Joined(const std::vector<int>& codes, size_t from) {
  std::ostringstream text;
  for (size_t i = from; i < codes.size(); ++i) text << (i > from ? " " : "") << codes[i];
  return text.str();
}

// The received codes from the first occurrence of code on, as one line.
std::string ReceivedFrom(const std::vector<int>& received, int code) {
  const auto first = std::find(received.begin(), received.end(), code);
  return Joined(received, static_cast<size_t>(first - received.begin()));
}

TEST(DialogueE2E, LivePollingDisplaysEveryReadingTheSimulatorSends) {
  LiveSession s;
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  EXPECT_TRUE(s.Shown("identified on COM1: 2 15 18"));
  RunEventLoopFor(LivePollingSpan());
  s.Finish();

  const std::vector<SimLogLine> simLog = s.sim.ReadLog();
  const std::vector<int> received = ReceivedCodes(simLog);
  EXPECT_EQ(received, SentCodes(s.log));  // nothing lost, nothing added, same order
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received[0], 14);

  // Every reply the simulator sent was read, but the one to the last command.
  const auto replies = std::count_if(simLog.begin(), simLog.end(),
                                     [](const SimLogLine& line) { return line.kind == "TX"; });
  int32_t bytesRead = 0;
  for (const PortTick& tick : s.port.ticks) bytesRead += tick.bytesRead;
  const bool lastTickSent = !s.port.ticks.back().sent.empty();
  EXPECT_EQ(bytesRead, 8 * (replies - (lastTickSent ? 1 : 0)));

  // Each cycle shown is whole and shows the readings sent in it; or a reply
  // came late (the line's timing) and the program took it as the next step's reading.
  const std::vector<Cycle> cycles = LiveCycles(Exchanges(simLog));
  const std::vector<std::vector<PortTick>> programCycles = ProgramCycles(s.port.ticks);
  const std::vector<DialogueState>& shown = s.events.liveDisplays;
  ASSERT_GE(cycles.size(), 2 * static_cast<size_t>(LivePollingSpan().count()));
  ASSERT_EQ(programCycles.size(), cycles.size());
  ASSERT_GE(shown.size() + 1, cycles.size());  // the last may have been cut short
  int wholeCycles = 0;
  for (size_t k = 0; k < shown.size(); ++k) {
    const ProgramCycleCheck check = CheckProgramCycle(programCycles[k]);
    EXPECT_EQ(check.fault, "") << "cycle " << k;
    if (!check.whole) continue;
    ++wholeCycles;
    ASSERT_TRUE(IsWholeLiveCycle(cycles[k])) << "cycle " << k;
    EXPECT_EQ(ValuesShown(shown[k]), ValuesOfCycle(cycles[k])) << "cycle " << k;
  }
  EXPECT_GT(wholeCycles, 0);
}

TEST(DialogueE2E, FreeAccelerationTestRunsToItsResult) {
  LiveSession s(
      {"--free-accel-ms", "1400", "--free-accel-result", "523", "--free-accel-verdict", "1"});
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.engine.dialogue.InstrumentMode == 1; }, 2s));
  s.engine.dialogue.PendingAction = PendingAction::FreeAccelTest;  // as the operator's "СВ.УСК."
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.Shown("free-accel result"); }, kTestLimit));
  RunEventLoopFor(500ms);
  s.Finish();

  EXPECT_EQ(s.engine.dialogue.FreeAccelResult, 523);
  EXPECT_EQ(s.engine.dialogue.FreeAccelVerdict, 1);
  // A trace begins for each of the six measurements, and once more at the end.
  EXPECT_EQ(s.log.After("begin trace at progress "),
            (std::vector<std::string>{"0", "16", "32", "48", "64", "80", "96"}));
  // Entered on the status reply after 2, run on status and opacity replies,
  // ended by the result request (repeated each tick until its reply is read).
  const std::string conversation = ReceivedFrom(ReceivedCodes(s.sim.ReadLog()), 2);
  EXPECT_TRUE(std::regex_search(conversation, std::regex("^2 10 10( 11 10)+( 15)+ 10 11")))
      << conversation;
}

struct MaxSpeedCase {
  const char* name;
  QStringList extraSwitches;
  // The result requests and the return to polling. A request is repeated each
  // tick until its reply is read, so a reply the line delivers late repeats it.
  const char* conversationEnd;
  int32_t verdict;
};

class MaxSpeedE2E : public ::testing::TestWithParam<MaxSpeedCase> {};

TEST_P(MaxSpeedE2E, MaximumSpeedTestRunsToItsResult) {
  const MaxSpeedCase& c = GetParam();
  LiveSession s(QStringList{"--max-speed-ms", "1000", "--max-speed-result", "345",
                            "--max-speed-verdict", "1"} +
                c.extraSwitches);
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.engine.dialogue.InstrumentMode == 1; }, 2s));
  s.engine.dialogue.PendingAction = PendingAction::MaxSpeedTest;  // as the operator's "МАХ.ОБ."
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.Shown("max-speed result"); }, kTestLimit));
  RunEventLoopFor(500ms);
  s.Finish();

  EXPECT_EQ(s.engine.dialogue.MaxSpeedResult, 345);
  EXPECT_EQ(s.engine.dialogue.MaxSpeedVerdict, c.verdict);
  const std::string conversation = ReceivedFrom(ReceivedCodes(s.sim.ReadLog()), 3);
  EXPECT_TRUE(std::regex_search(conversation,
                                std::regex(std::string("^3 10 10( 11 10)+") + c.conversationEnd)))
      << conversation;
}

INSTANTIATE_TEST_SUITE_P(
    ResultForms, MaxSpeedE2E,
    ::testing::Values(MaxSpeedCase{"WithVerdict", {}, "( 16)+ 10 11", 1},
                      // b1 = 3 to 16: the short form 13 follows, without a verdict
                      MaxSpeedCase{
                          "VerdictFormRefused", {"--refuse-long-form"}, "( 16)+( 13)+ 10 11", 0}),
    [](const ::testing::TestParamInfo<MaxSpeedCase>& info) { return info.param.name; });

TEST(DialogueE2E, SilenceOfTheSimulatorIsReportedAsLinkLoss) {
  LiveSession s;
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  RunEventLoopFor(1s);
  s.sim.Control("silence");
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.Shown(kLinkLost); }, 3s));
  const size_t sentAtLoss = SentCodes(s.log).size();
  RunEventLoopFor(10 * kPollPeriod);
  EXPECT_EQ(SentCodes(s.log).size(), sentAtLoss);  // the poll timer has stopped
  EXPECT_FALSE(s.clock.pollTimerRunning);
  EXPECT_TRUE(s.engine.connection.State().LinkLost);
  EXPECT_EQ(s.engine.dialogue.LinkState, LinkState::Polling);  // frozen until the next "Связь"
  s.Finish();

  const std::vector<SimLogLine> simLog = s.sim.ReadLog();
  EXPECT_EQ(ReceivedCodes(simLog), SentCodes(s.log));
  const auto silence = std::find_if(simLog.begin(), simLog.end(), [](const SimLogLine& line) {
    return line.kind == "FAULT" && line.details.rfind("silence-start", 0) == 0;
  });
  ASSERT_NE(silence, simLog.end());
  // Status requests go on while the program waits out the 20 silent ticks.
  const std::vector<int> afterSilence = ReceivedCodes({silence, simLog.end()});
  EXPECT_GE(std::count(afterSilence.begin(), afterSilence.end(), 10), 1);
}

TEST(DialogueE2E, AnotherInstrumentIsNeverIdentified) {
  LiveSession s({"--ident-mark", "0x45"});
  ASSERT_TRUE(s.sim.Ready());
  s.engine.connection.Connect();
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.Shown("instrument not found"); }, kTestLimit));
  s.Finish();
  EXPECT_EQ(s.engine.dialogue.LinkState, LinkState::Idle);
  EXPECT_TRUE(s.log.After("identified on ").empty());
  // It did answer: both requests of each of COM1's three opens.
  const std::vector<int> received = ReceivedCodes(s.sim.ReadLog());
  EXPECT_EQ(std::count(received.begin(), received.end(), 14), 6);
}

// Digit bytes are added with their weights as they come; masking them to four
// bits would show the pinned 29,1 %.
TEST(DialogueE2E, DigitBytesAboveFifteenAreAddedUnmasked) {
  LiveSession s({"--opacity-tenths", "291", "--digit-high-bits", "0x10"});
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.events.liveDisplays.size() >= 3; }, kTestLimit));
  s.Finish();
  std::vector<int32_t> opacities;
  for (const DialogueState& shown : s.events.liveDisplays) opacities.push_back(shown.OpacityTenths);
  EXPECT_NE(std::find(opacities.begin(), opacities.end(), 0x13 + 16 * 0x12 + 256 * 0x11),
            opacities.end());
  EXPECT_EQ(std::find(opacities.begin(), opacities.end(), 291), opacities.end());
}

// More noise than the ring holds in one read: the overflow is reported, and
// the frames after it are read as before.
TEST(DialogueE2E, ABurstLongerThanTheRingIsReportedAndPollingGoesOn) {
  LiveSession s;
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  RunEventLoopFor(500ms);
  s.sim.Control("burst 600");
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.Shown("receive overflow"); }, 2s));
  const size_t shownAfterBurst = s.events.liveDisplays.size();
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.events.liveDisplays.size() >= shownAfterBurst + 3; },
                                kTestLimit));
  s.Finish();
  EXPECT_FALSE(s.engine.connection.State().LinkLost);
  EXPECT_EQ(s.engine.dialogue.LinkState, LinkState::Polling);
}

// From the first measurement straight to the third: the second trace is never
// begun, and the trace begun at the jump is named by the progress before it.
TEST(DialogueE2E, AProgressJumpBeginsOneTraceNamedByTheProgressBeforeIt) {
  LiveSession s({"--free-accel-ms", "3500"});
  ASSERT_TRUE(s.sim.Ready());
  ASSERT_TRUE(s.ConnectAndIdentify());
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.engine.dialogue.InstrumentMode == 1; }, 2s));
  s.engine.dialogue.PendingAction = PendingAction::FreeAccelTest;
  ASSERT_TRUE(
      RunEventLoopUntil([&] { return s.engine.dialogue.InstrumentProgress == 0x10; }, kTestLimit));
  s.sim.Control("progress 48");
  ASSERT_TRUE(RunEventLoopUntil([&] { return s.Shown("free-accel result"); }, kTestLimit));
  s.Finish();
  EXPECT_EQ(s.log.After("begin trace at progress "),
            (std::vector<std::string>{"0", "16", "48", "64", "80", "96"}));
}

}  // namespace
}  // namespace kestrova::test
