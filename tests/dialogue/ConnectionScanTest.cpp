// The port scan on a virtual clock: the order of the ports, the delayed open,
// identification, the gauge, giving up, and what a reconnect keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "dialogue/CommandCodes.h"
#include "support/DialogueFixture.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

const std::set<int32_t> kAllPorts = {1, 2, 3, 4, 5, 6, 7, 8};
const DataBytes kIdentification = {0, 0x44, 2, 15, 0x12};
const char* const kNotFound = "instrument not found";
// Long enough for any scan to end: ten ports of 9 ticks and 650 ms each.
constexpr auto kWholeScan = 15s;

Texts Opens(std::initializer_list<int> ports, const char* outcome) {
  Texts opens;
  for (int port : ports) opens.push_back("COM" + std::to_string(port) + outcome);
  return opens;
}

class ConnectionScanTest : public DialogueFixture {
 protected:
  void PlaceInstrument(std::set<int32_t> present, int32_t onPort, uint8_t mark = 0x44) {
    port.presentPorts = std::move(present);
    port.instrumentPort = onPort;
    DataBytes identification = kIdentification;
    identification[1] = mark;
    port.replies = {{command::kIdentification, identification},
                    {command::kStatus, {1, 0, 0, 0, 0}}};
  }
  size_t Count(const std::string& what) const {
    const Texts texts = log.Texts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), what));
  }
};

struct ScanCase {
  const char* name;
  std::set<int32_t> present;
  int32_t instrumentPort;
  uint8_t mark;
  Texts opens;
  bool found;
};

class ScanOrderTest : public ConnectionScanTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanOrderTest, FirstScanOfARunOpensThePortsInItsOrder) {
  const ScanCase& c = GetParam();
  PlaceInstrument(c.present, c.instrumentPort, c.mark);
  engine.connection.Connect();
  clock.RunFor(kWholeScan);
  EXPECT_EQ(log.After("open "), c.opens);
  EXPECT_EQ(d.LinkState, c.found ? LinkState::Polling : LinkState::Idle);
  EXPECT_FALSE(engine.connection.State().Connecting);
  EXPECT_EQ(Count(kNotFound), c.found ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ScanOrderTest,
    ::testing::Values(
        ScanCase{"NoInstrument", kAllPorts, 0, 0x44,
                 Opens({1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2}, " ok"), false},
        ScanCase{
            "NoPortAtAll", {}, 0, 0x44, Opens({1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2}, " failed"), false},
        ScanCase{"InstrumentOnCom3", kAllPorts, 3, 0x44, Opens({1, 1, 2, 3}, " ok"), true},
        ScanCase{"MarkOtherThanDNeverIdentifies", kAllPorts, 3, 0x45,
                 Opens({1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2}, " ok"), false},
        ScanCase{"OnlyTheFirstTwoPorts",
                 {1, 2},
                 0,
                 0x44,
                 {"COM1 ok", "COM1 ok", "COM2 ok", "COM3 failed", "COM4 failed", "COM5 failed",
                  "COM6 failed", "COM7 failed", "COM8 failed", "COM1 ok", "COM2 ok"},
                 false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

TEST_F(ConnectionScanTest, GivingUpShowsTheMessageThenOpensTheNinthChoiceWithoutAsking) {
  PlaceInstrument(kAllPorts, 0);
  engine.connection.Connect();
  clock.RunFor(kWholeScan);
  // Two identification requests on each of the ten ports probed, none on COM2.
  EXPECT_EQ(Count("send 14"), 20u);
  const Texts texts = log.Texts();
  const auto lastOpen = std::find(texts.rbegin(), texts.rend(), "open COM2 ok");
  ASSERT_NE(lastOpen, texts.rend());
  EXPECT_EQ(std::count(texts.rbegin(), lastOpen, "send 14"), 0);
  const int64_t lastOpenAt = log.events[static_cast<size_t>(texts.rend() - lastOpen - 1)].ms;
  EXPECT_EQ(lastOpenAt - log.TimeOf(kNotFound), kDelayedOpenDelay.count());
  EXPECT_EQ(engine.connection.State().PortNumber, 2);
  EXPECT_TRUE(clock.pollTimerRunning);  // reading and discarding in LinkState 0
  EXPECT_EQ(d.LinkState, LinkState::Idle);
}

TEST_F(ConnectionScanTest, IdentificationGoesOutOnTheThirdAndSixthTickAndTheScanMovesOnAtTheNinth) {
  PlaceInstrument(kAllPorts, 0);
  engine.connection.Connect();  // the first port opens at once
  std::vector<int> identificationTicks;
  int movedOnAt = 0;
  for (int tick = 1; tick <= 9; ++tick) {
    const TickRecord record = Tick();
    if (record.sent == std::vector<int>{command::kIdentification}) {
      identificationTicks.push_back(tick);
    }
    const bool closed =
        std::find(record.events.begin(), record.events.end(), "close") != record.events.end();
    if (closed && movedOnAt == 0) movedOnAt = tick;
  }
  EXPECT_EQ(identificationTicks, (std::vector<int>{3, 6}));
  EXPECT_EQ(movedOnAt, 9);
}

// COM3 fails in the delayed open and still waits out its nine ticks; the
// missing ports after it are passed over at once, until a present one opens.
TEST_F(ConnectionScanTest, AFailedDelayedOpenWaitsItsTicksThenMissingPortsFailInOneCall) {
  PlaceInstrument({1, 2}, 0);
  engine.connection.Connect();
  clock.RunFor(kWholeScan);
  const int64_t com3 = log.TimeOf("open COM3 failed");
  ASSERT_GE(com3, 0);
  EXPECT_EQ(log.TimeOf("open COM4 failed") - com3, 9 * kPollPeriod.count());
  for (const char* open :
       {"open COM5 failed", "open COM6 failed", "open COM7 failed", "open COM8 failed"}) {
    EXPECT_EQ(log.TimeOf(open), log.TimeOf("open COM4 failed")) << open;
  }
}

// A press while the next port waits for its delayed open starts the delay
// again from the press; the port is opened once, by the new choice.
TEST_F(ConnectionScanTest, ConnectDuringADelayedOpenRestartsTheDelayAndOpensOnce) {
  PlaceInstrument(kAllPorts, 0);
  engine.connection.Connect();
  clock.RunFor(9 * kPollPeriod + 300ms);
  ASSERT_TRUE(clock.delayTimerRunning);
  log.events.clear();
  const int64_t pressedAt = clock.nowMs;
  engine.connection.Connect();
  clock.RunFor(kDelayedOpenDelay);
  EXPECT_EQ(log.After("open "), Texts{"COM2 ok"});
  EXPECT_EQ(log.TimeOf("open COM2 ok") - pressedAt, kDelayedOpenDelay.count());
}

TEST_F(ConnectionScanTest, WithoutAnyPortTheWholeScanHappensWithinConnect) {
  PlaceInstrument({}, 0);
  engine.connection.Connect();
  EXPECT_EQ(log.After("open ").size(), 11u);
  EXPECT_EQ(log.After("port "), Opens({1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2}, " not opened"));
  EXPECT_EQ(Count(kNotFound), 1u);
  EXPECT_FALSE(clock.pollTimerRunning);
  EXPECT_FALSE(clock.delayTimerRunning);
}

TEST_F(ConnectionScanTest, IdentificationReportsThePortAndTheReplysNumbersAfterItsOpen) {
  PlaceInstrument(kAllPorts, 3);
  engine.connection.Connect();
  clock.RunFor(kWholeScan);
  EXPECT_EQ(log.After("identified on "), Texts{"COM3: 2 15 18"});
  EXPECT_EQ(log.After("port ").back(), "COM3 opened");
  EXPECT_LT(log.TimeOf("port COM3 opened"), log.TimeOf("identified on COM3: 2 15 18"));
}

TEST_F(ConnectionScanTest, ConnectWhileConnectedClosesThePortAndFindsItAgainOnTheEighthAttempt) {
  PlaceInstrument(kAllPorts, 3);
  engine.connection.Connect();
  clock.RunFor(kWholeScan);
  ASSERT_EQ(d.LinkState, LinkState::Polling);
  log.events.clear();
  const int64_t pressedAt = clock.nowMs;
  engine.connection.Connect();
  EXPECT_EQ(log.Texts().at(2), "close");
  clock.RunFor(kWholeScan);
  EXPECT_EQ(log.After("open "), Opens({4, 5, 6, 7, 8, 1, 2, 3}, " ok"));
  EXPECT_EQ(log.TimeOf("open COM4 ok") - pressedAt, kDelayedOpenDelay.count());
  EXPECT_EQ(d.LinkState, LinkState::Polling);
}

struct GaugeCase {
  const char* name;
  int32_t instrumentPort;
  int connectTicks;  // ticks that ran ConnectStep before the attempt ended
};

class GaugeTest : public ConnectionScanTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, GaugeRisesByTwoATickStaysFullAndDropsToZeroAtTheEnd) {
  PlaceInstrument(kAllPorts, GetParam().instrumentPort);
  engine.connection.Connect();
  clock.RunFor(kWholeScan);
  Texts expected;
  for (int tick = 1; tick <= GetParam().connectTicks; ++tick) {
    expected.push_back(std::to_string(std::min(2 * tick, 100)));
  }
  expected.push_back("0");
  EXPECT_EQ(log.After("gauge "), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, GaugeTest,
    // Ten ports of nine ticks; or three ports and the reply to COM3's first request.
    ::testing::Values(GaugeCase{"GivenUp", 0, 90}, GaugeCase{"FoundOnCom3", 3, 30}),
    [](const ::testing::TestParamInfo<GaugeCase>& info) { return info.param.name; });

class LossInATestTest : public ConnectionScanTest,
                        public ::testing::WithParamInterface<LinkState> {};

// The dialogue stays frozen in its test with the trace armed; the reconnect
// identifies the instrument and polls again, the trace still armed until the
// next test ends.
TEST_P(LossInATestTest, ALinkLostMidTestFreezesTheTestAndReconnectsToPolling) {
  PlaceInstrument({1}, 1);
  engine.connection.Connect();
  clock.RunFor(1s);
  ASSERT_EQ(d.LinkState, LinkState::Polling);
  d.LinkState = GetParam();
  d.PollStep = 0;
  port.answering = false;
  Reply({2, 2, 0x10, 0, 0});
  clock.RunFor(2s);
  ASSERT_TRUE(engine.connection.State().LinkLost);
  EXPECT_EQ(d.LinkState, GetParam());
  EXPECT_TRUE(d.TraceArmed);

  port.answering = true;
  log.events.clear();
  engine.connection.Connect();
  clock.RunFor(1s);
  EXPECT_EQ(d.LinkState, LinkState::Polling);
  EXPECT_TRUE(d.TraceArmed);
  const Texts sent = log.After("send ");
  const auto identified = std::find(sent.begin(), sent.end(), "14");
  ASSERT_NE(identified, sent.end());
  const Texts afterIdentification(identified + 1, sent.end());
  ASSERT_FALSE(afterIdentification.empty());
  EXPECT_EQ(afterIdentification.front(), "10");
}

INSTANTIATE_TEST_SUITE_P(Tests, LossInATestTest,
                         ::testing::Values(LinkState::MaxSpeedTest, LinkState::FreeAccelTest));

TEST_F(ConnectionScanTest, APendingTestStartSurvivesLinkLossAndReconnect) {
  PlaceInstrument({1}, 1);
  engine.connection.Connect();
  clock.RunFor(1s);
  ASSERT_EQ(d.LinkState, LinkState::Polling);
  d.PendingAction = PendingAction::MaxSpeedTest;
  port.answering = false;
  clock.RunFor(2s);
  ASSERT_TRUE(engine.connection.State().LinkLost);
  ASSERT_GE(Count("send 3"), 1u);  // repeated at each step 9 until the test is entered
  EXPECT_TRUE(d.TestStartPending);
  EXPECT_FALSE(clock.pollTimerRunning);

  port.answering = true;
  log.events.clear();
  engine.connection.Connect();
  EXPECT_FALSE(engine.connection.State().LinkLost);
  EXPECT_EQ(log.Texts().front(), "link loss cleared");
  clock.RunFor(3s);
  EXPECT_EQ(d.LinkState, LinkState::MaxSpeedTest);
  EXPECT_EQ(d.PendingAction, PendingAction::None);
  // After the identification: the status request, then the test's own
  // status request on its reply, with no opacity request between them.
  const Texts sent = log.After("send ");
  const auto identified = std::find(sent.rbegin(), sent.rend(), "14");
  ASSERT_NE(identified, sent.rend());
  const Texts afterIdentification(identified.base(), sent.end());
  ASSERT_GE(afterIdentification.size(), 2u);
  EXPECT_EQ(afterIdentification[0], "10");
  EXPECT_EQ(afterIdentification[1], "10");
}

}  // namespace
}  // namespace kestrova::test
