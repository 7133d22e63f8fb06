// The poll tick, tick by tick: the live cycle, replies attributed by timing,
// silence, the test states, the result fetch, overflow and errors inside a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "dialogue/CommandCodes.h"
#include "support/DialogueFixture.h"

namespace kestrova::test {
namespace {

using Codes = std::vector<int>;
using EventTexts = std::vector<std::string>;

// A status reply with first byte 1 and progress 0. The first byte ends up in InstrumentMode, the
// third in InstrumentProgress.
const DataBytes kReadyStatus = {1, 0, 0, 0, 0};
const char* const kLinkLostEvent = "link lost";

class PollCycleTest : public DialogueFixture {
 protected:
  // A prompt instrument: every live request is answered by the next tick,
  // each reading with digits that tell it from the others.
  void AnswerLiveRequests() {
    // Digits start at the second byte, lowest first: {0, 3, 2, 1, 0} is 3 + 16 * 2 + 256 * 1 =
    // 291. The ambient reply fills all four digits, and its 0xFFFF has to come out as -1, so the
    // reading is a signed 16-bit value.
    port.replies = {{command::kStatus, kReadyStatus},
                    {command::kOpacity, {0, 3, 2, 1, 0}},          // 0x123 = 291
                    {command::kEngineSpeed, {0, 8, 0xB, 0xB, 0}},  // 0xBB8 = 3000
                    {command::kOilTemp, {0, 3, 0xA, 2, 0}},        // 0x2A3 = 675
                    {command::kAmbientTemp, {0, 15, 15, 15, 15}},  // 0xFFFF = -1
                    {command::kChamberTemp, {0, 4, 0xF, 1, 0}}};   // 0x1F4 = 500
  }
};

// One tick of the live cycle: the step it must start on, the requests it must send and the events
// it must report.
struct LiveRow {
  int pollStep;
  Codes sent;
  EventTexts events;
};

// A reply is taken on the same tick that sends the next request. Step 0 asks for the status, step
// 1 takes it and asks for opacity, and so on until step 6 takes the chamber temperature and asks
// for nothing. Step 7 shows all the readings at once. Steps 8 and 9 stay quiet here because no
// action is pending, and then the step wraps to 0.
TEST_F(PollCycleTest, LiveCycleSendsTheChainAndShowsTheReadingsAtStepSeven) {
  StartPolling();
  AnswerLiveRequests();
  const std::vector<LiveRow> cycle = {
      {0, {10}, {}}, {1, {11}, {}}, {2, {7}, {}}, {3, {6}, {}},
      {4, {5}, {}},  {5, {4}, {}},  {6, {}, {}},  {7, {}, {"live display"}},
      {8, {}, {}},   {9, {}, {}}};
  for (const LiveRow& row : cycle) {
    // Stops the test at the first wrong step, since the later rows would then be compared with the
    // wrong ticks.
    ASSERT_EQ(d.PollStep, row.pollStep);
    const TickRecord tick = Tick();
    EXPECT_EQ(tick.sent, row.sent) << "poll step " << row.pollStep;
    EXPECT_EQ(tick.events, row.events) << "poll step " << row.pollStep;
  }
  EXPECT_EQ(d.PollStep, 0);
  ASSERT_EQ(events.liveDisplays.size(), 1u);
  const DialogueState& shown = events.liveDisplays[0];
  EXPECT_EQ(shown.InstrumentMode, 1);
  EXPECT_EQ(shown.OpacityTenths, 291);
  EXPECT_EQ(shown.EngineSpeed, 3000);
  EXPECT_EQ(shown.OilTempTenths, 675);
  EXPECT_EQ(shown.AmbientTempTenths, -1);
  EXPECT_EQ(shown.ChamberTempTenths, 500);
}

// A frame is attributed by the step on which it arrives, not by the request it answers. The
// engine-speed digits, 8 + 176 + 2816 = 3000, therefore land in OilTempTenths at step 4 while
// EngineSpeed keeps its 0, and the next frame is taken as the ambient temperature.
TEST_F(PollCycleTest, LateReplyIsStoredAsTheNextStepsReadingAndTheChainGoesOn) {
  StartPolling();
  d.PollStep = 3;  // the engine-speed reply is due now but comes a tick late
  // A silent step sends nothing, because the next request goes out only on a reply, but the step
  // still advances to 4.
  EXPECT_EQ(Tick().sent, Codes{});
  Reply({0, 8, 0xB, 0xB, 0});
  EXPECT_EQ(Tick().sent, Codes{command::kAmbientTemp});
  EXPECT_EQ(d.EngineSpeed, 0);
  EXPECT_EQ(d.OilTempTenths, 8 + 16 * 0xB + 256 * 0xB);
  Reply({0, 2, 1, 0, 0});
  EXPECT_EQ(Tick().sent, Codes{command::kChamberTemp});
  EXPECT_EQ(d.AmbientTempTenths, 0x12);
}

TEST_F(PollCycleTest, FramesWhereNothingIsExpectedChangeNothing) {
  struct Case {
    LinkState linkState;
    int32_t pollStep;
  };
  // Idle and ResultWait are tried at step 1, where Polling would take a status reply. Polling
  // itself is tried at step 0, before the status has been asked for, and at step 8, after the last
  // reading has been taken.
  for (const Case c : {Case{LinkState::Idle, 1}, Case{LinkState::ResultWait, 1},
                       Case{LinkState::Polling, 0}, Case{LinkState::Polling, 8}}) {
    StartPolling();
    d.LinkState = c.linkState;
    d.PollStep = c.pollStep;
    // Five different nonzero bytes, so that a value stored by mistake shows up against the zeros
    // expected below.
    Reply({1, 2, 3, 4, 5});
    const TickRecord tick = Tick();
    const DialogueState& a = d;
    const std::vector<int32_t> readings = {a.InstrumentMode,
                                           a.InstrumentSubMode,
                                           a.InstrumentProgress,
                                           a.OpacityTenths,
                                           a.EngineSpeed,
                                           a.OilTempTenths,
                                           a.AmbientTempTenths,
                                           a.ChamberTempTenths,
                                           a.MaxSpeedResult,
                                           a.MaxSpeedVerdict,
                                           a.FreeAccelResult,
                                           a.FreeAccelVerdict,
                                           static_cast<int32_t>(a.ResultKind)};
    EXPECT_EQ(readings, std::vector<int32_t>(readings.size(), 0))
        << "state " << c.linkState << " step " << c.pollStep;
    EXPECT_TRUE(tick.events.empty()) << "state " << c.linkState << " step " << c.pollStep;
  }
}

// The steps are counted so that the loss meets a request: from step 1, 19 silent ticks lead to
// step 0, the tick with the byte leads to step 1, and 19 more silent ticks lead to step 0 again.
TEST_F(PollCycleTest, OneByteAfterNineteenSilentTicksKeepsTheLink) {
  StartPolling();
  d.PollStep = 1;
  for (int i = 0; i < 19; ++i) Tick();
  EXPECT_EQ(d.EmptyTickCount, 19);
  // A single zero byte completes no reply, yet it clears the count. What is counted is ticks
  // without received bytes, not ticks without an answer.
  port.Deliver({0x00});
  Tick();
  EXPECT_EQ(d.EmptyTickCount, 0);
  for (int i = 0; i < 19; ++i) Tick();
  EXPECT_FALSE(engine.connection.State().LinkLost);
  // The 20th silent tick falls on poll step 0: the loss is reported and the
  // status request of that step still goes out.
  ASSERT_EQ(d.PollStep, 0);
  const TickRecord twentieth = Tick();
  // The order matters here: Timer2 is stopped first, then the loss is reported. LinkState stays at
  // Polling, so the loss has to be read from LinkLost and not from the state.
  EXPECT_EQ(twentieth.events, (EventTexts{"stop Timer2", kLinkLostEvent}));
  EXPECT_EQ(twentieth.sent, Codes{command::kStatus});
  EXPECT_TRUE(engine.connection.State().LinkLost);
  EXPECT_EQ(d.LinkState, LinkState::Polling);
}

class SilenceByStateTest : public DialogueFixture,
                           public ::testing::WithParamInterface<LinkState> {};

TEST_P(SilenceByStateTest, LinkLossOnTheTwentiethSilentTickOnlyOnceADialogueRuns) {
  StartPolling();
  d.LinkState = GetParam();
  int lossTick = 0;
  // Runs ten ticks beyond the limit, so that a second report of the same loss would be caught.
  for (int tick = 1; tick <= 30; ++tick) {
    for (const std::string& event : Tick().events) {
      if (event == kLinkLostEvent) {
        EXPECT_EQ(lossTick, 0) << "reported twice";
        lossTick = tick;
      }
    }
  }
  // Leans on the numeric order of LinkState: Idle must stay below Identifying, and the polling,
  // test and result states above it. A state added on the wrong side would change whether its
  // silence counts as a loss.
  const bool counted = GetParam() > LinkState::Identifying;
  EXPECT_EQ(lossTick, counted ? 20 : 0);
  EXPECT_EQ(engine.connection.State().LinkLost, counted);
}

INSTANTIATE_TEST_SUITE_P(States, SilenceByStateTest,
                         ::testing::Values(LinkState::Idle, LinkState::Identifying,
                                           LinkState::Polling, LinkState::MaxSpeedTest,
                                           LinkState::FreeAccelTest, LinkState::ResultFetch,
                                           LinkState::ResultWait));

class TestStateTest : public DialogueFixture, public ::testing::WithParamInterface<LinkState> {
 protected:
  // Both test states run the same cases and differ only in the event that draws a point, so the
  // expected name is picked from the parameter.
  const char* PointEvent() const {
    return GetParam() == LinkState::MaxSpeedTest ? "max-speed point" : "free-accel point";
  }
};

// From step 1 each silent tick draws a point while the opacity reply is awaited. The fifth asks
// for the status again and returns to step 0, where no more points are drawn, so the points stop
// at tick 5 while the status is repeated every five ticks.
TEST_P(TestStateTest, SilenceDrawsWhileOpacityIsAwaitedAndReasksStatusAfterFiveTenFifteen) {
  StartPolling();
  d.LinkState = GetParam();
  d.PollStep = 1;
  std::vector<int> pointTicks;
  std::vector<int> statusTicks;
  for (int tick = 1; tick <= 20; ++tick) {
    const TickRecord record = Tick();
    for (const std::string& event : record.events) {
      if (event == PointEvent()) pointTicks.push_back(tick);
    }
    if (record.sent == Codes{command::kStatus}) statusTicks.push_back(tick);
  }
  EXPECT_EQ(pointTicks, (std::vector<int>{1, 2, 3, 4, 5}));
  // Tick 20 is missing although it is a multiple of five: on the twentieth silent tick the link is
  // given up, and no further status request goes out.
  EXPECT_EQ(statusTicks, (std::vector<int>{5, 10, 15}));
}

// The two-step cycle of a running test. The status reply at step 0 arms the trace, stores the
// progress and asks for opacity. The opacity reply at step 1 draws the point before refreshing the
// display, asks for the status and returns to step 0. The digits 5 and 4 give 5 + 16 * 4 = 69,
// which is 0x45.
TEST_P(TestStateTest, StatusThenOpacityAlternateWithAPointAndADisplayPerOpacity) {
  StartPolling();
  d.LinkState = GetParam();
  Reply({2, 2, 0x10, 0, 0});
  EXPECT_EQ(Tick().sent, Codes{command::kOpacity});
  EXPECT_TRUE(d.TraceArmed);
  EXPECT_EQ(d.InstrumentProgress, 0x10);
  Reply({0, 5, 4, 0, 0});
  const TickRecord opacity = Tick();
  EXPECT_EQ(opacity.sent, Codes{command::kStatus});
  EXPECT_EQ(opacity.events, (EventTexts{PointEvent(), "live display"}));
  EXPECT_EQ(d.OpacityTenths, 0x45);
  EXPECT_EQ(d.PollStep, 0);
}

// The opacity reply comes only after the status was asked again, so two replies
// arrive in one tick. Answering both would run two request chains for the rest
// of the test, each reply taken for the other's; the test's end would never be seen.
TEST_P(TestStateTest, AReplyLaterThanTheReaskLeavesOneChainThatSeesTheEnd) {
  StartPolling();
  d.LinkState = GetParam();
  d.PollStep = 1;
  for (int tick = 1; tick <= 5; ++tick) Tick();
  ASSERT_EQ(d.PollStep, 0);  // the status was asked again

  // The lowest progress that ends each test: 100 for maximum speed, 97 for free acceleration.
  const uint8_t end = GetParam() == LinkState::MaxSpeedTest ? 100 : 97;
  const DataBytes opacity = {0, 5, 4, 0, 0};
  const DataBytes over = {2, 2, end, 0, 0};
  Reply(opacity);
  Reply(over);
  // Automatic replies are set only now, because the five ticks above had to stay silent. From here
  // on each status request is answered with a progress that ends the test.
  port.replies = {{command::kStatus, over}, {command::kOpacity, opacity}};
  // More than one request in a tick would mean that two chains are running. The limit of ten ticks
  // turns a test that never ends into a failure instead of an endless loop.
  for (int tick = 0; tick < 10 && d.LinkState == GetParam(); ++tick) {
    EXPECT_LE(Tick().sent.size(), 1u) << "tick " << tick;
  }
  EXPECT_EQ(d.LinkState, LinkState::ResultWait);
}

INSTANTIATE_TEST_SUITE_P(Tests, TestStateTest,
                         ::testing::Values(LinkState::MaxSpeedTest, LinkState::FreeAccelTest));

// One test state and the traces it must begin over the same series of progress values.
struct RisingProgressCase {
  LinkState linkState;
  std::vector<std::string> begunAt;  // the progress each new trace was begun at
};

class RisingProgressTest : public DialogueFixture,
                           public ::testing::WithParamInterface<RisingProgressCase> {};

// Only the free-acceleration test has a trace per measurement; the
// maximum-speed test's one trace is never begun again.
TEST_P(RisingProgressTest, HigherProgressBeginsATraceNamedByTheProgressBeforeItOnlyOnce) {
  StartPolling();
  d.LinkState = GetParam().linkState;
  for (uint8_t progress : {0x10, 0x20, 0x20}) {
    Reply({2, 2, progress, 0, 0});
    Tick();
    // The opacity reply completes the cycle. Without it the next status frame would arrive at step
    // 1 and be taken as opacity, and its progress would be missed.
    Reply({0, 1, 0, 0, 0});
    Tick();
  }
  EXPECT_EQ(log.After("begin trace at progress "), GetParam().begunAt);
}

INSTANTIATE_TEST_SUITE_P(Tests, RisingProgressTest,
                         ::testing::Values(RisingProgressCase{LinkState::FreeAccelTest,
                                                              {"0", "16"}},
                                           RisingProgressCase{LinkState::MaxSpeedTest, {}}));

// A single status reply given to a running test, and the state it must leave behind.
struct EndCase {
  const char* name;
  LinkState linkState;
  uint8_t progress;
  // Set opposite to armedAfter wherever the reply should change the flag, so that a reply which
  // leaves it untouched fails. The progress-zero cases use both values to show that the flag is
  // kept.
  bool armedBefore;
  LinkState linkStateAfter;
  bool armedAfter;
  ResultKind resultKind;
  Codes sent;
};

class TestEndTest : public DialogueFixture, public ::testing::WithParamInterface<EndCase> {};

// Below the threshold the test goes on by asking for opacity. At the threshold nothing is sent in
// that tick: the trace is disarmed, the kind of result is noted for the later fetch, and the state
// moves to ResultWait.
TEST_P(TestEndTest, StatusReplyEndsTheTestOnlyAtItsThreshold) {
  const EndCase& c = GetParam();
  StartPolling();
  d.LinkState = c.linkState;
  d.TraceArmed = c.armedBefore;
  Reply({2, 2, c.progress, 0, 0});
  EXPECT_EQ(Tick().sent, c.sent);
  EXPECT_EQ(d.LinkState, c.linkStateAfter);
  EXPECT_EQ(d.TraceArmed, c.armedAfter);
  EXPECT_EQ(d.ResultKind, c.resultKind);
}

// Each threshold is tried at its value and one below it, 99 against 100 and 96 against 97, so an
// off-by-one comparison fails in either direction.
INSTANTIATE_TEST_SUITE_P(Thresholds, TestEndTest,
                         ::testing::Values(EndCase{"MaxSpeedGoesOnAt99",
                                                   LinkState::MaxSpeedTest,
                                                   99,
                                                   false,
                                                   LinkState::MaxSpeedTest,
                                                   true,
                                                   ResultKind::None,
                                                   {command::kOpacity}},
                                           EndCase{"MaxSpeedEndsAt100",
                                                   LinkState::MaxSpeedTest,
                                                   100,
                                                   true,
                                                   LinkState::ResultWait,
                                                   false,
                                                   ResultKind::MaxSpeed,
                                                   {}},
                                           EndCase{"FreeAccelGoesOnAt96",
                                                   LinkState::FreeAccelTest,
                                                   96,
                                                   false,
                                                   LinkState::FreeAccelTest,
                                                   true,
                                                   ResultKind::None,
                                                   {command::kOpacity}},
                                           EndCase{"FreeAccelEndsAt97",
                                                   LinkState::FreeAccelTest,
                                                   97,
                                                   true,
                                                   LinkState::ResultWait,
                                                   false,
                                                   ResultKind::FreeAccel,
                                                   {}},
                                           EndCase{"ProgressZeroKeepsTraceArmed",
                                                   LinkState::MaxSpeedTest,
                                                   0,
                                                   true,
                                                   LinkState::MaxSpeedTest,
                                                   true,
                                                   ResultKind::None,
                                                   {command::kOpacity}},
                                           EndCase{"ProgressZeroKeepsTraceDisarmed",
                                                   LinkState::MaxSpeedTest,
                                                   0,
                                                   false,
                                                   LinkState::MaxSpeedTest,
                                                   false,
                                                   ResultKind::None,
                                                   {command::kOpacity}}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return info.param.name;
                         });

// One finished test with its result reply. The member pointers let the same body check either
// test's pair of fields and make sure that the other pair is untouched.
struct ResultCase {
  const char* name;
  LinkState linkState;  // the test that ends
  uint8_t endProgress;
  int request;
  DataBytes reply;
  const char* shown;
  int32_t DialogueState::*result;  // the pair the result goes to
  int32_t DialogueState::*verdict;
  int32_t DialogueState::*otherResult;  // the other test's pair, left alone
  int32_t DialogueState::*otherVerdict;
  int32_t expectedResult;
  int32_t expectedVerdict;
};

class ResultFetchTest : public DialogueFixture, public ::testing::WithParamInterface<ResultCase> {};

// The status reply that ends the test is followed by four quiet ticks. The fifth asks for the
// result and the sixth asks again, as no reply has come. The reply then fills the pair, shows the
// result, clears ResultKind and sends the first status request of the resumed polling, all in one
// tick.
TEST_P(ResultFetchTest, LongFormIsRequestedFiveTicksAfterTheEndAndFillsOnlyItsOwnPair) {
  const ResultCase& c = GetParam();
  StartPolling();
  d.LinkState = c.linkState;
  // Nonzero marks in the other test's pair, so that both overwriting and clearing them would be
  // noticed.
  d.*c.otherResult = 77;
  d.*c.otherVerdict = 1;
  Reply({2, 2, c.endProgress, 0, 0});
  Tick();
  std::vector<Codes> sent;
  for (int tick = 1; tick <= 6; ++tick) sent.push_back(Tick().sent);
  EXPECT_EQ(sent, (std::vector<Codes>{{}, {}, {}, {}, {c.request}, {c.request}}));
  Reply(c.reply);
  const TickRecord fetched = Tick();
  EXPECT_EQ(fetched.events, EventTexts{c.shown});
  EXPECT_EQ(d.*c.result, c.expectedResult);
  EXPECT_EQ(d.*c.verdict, c.expectedVerdict);
  EXPECT_EQ(d.*c.otherResult, 77);
  EXPECT_EQ(d.*c.otherVerdict, 1);
  EXPECT_EQ(fetched.sent, Codes{command::kStatus});  // polling again from step 0
  EXPECT_EQ(d.LinkState, LinkState::Polling);
  EXPECT_EQ(d.ResultKind, ResultKind::None);
}

// Worked out: {0, 1, 0xB, 0xC, 0} has verdict 1 and result 11 + 16 * 12 = 203, which is 0xCB. {2,
// 2, 3, 2, 1} has verdict 2 and result 3 + 16 * 2 + 256 * 1 = 291, which is 0x123.
INSTANTIATE_TEST_SUITE_P(LongForm, ResultFetchTest,
                         ::testing::Values(
                             // verdict from b2, result as three digits from b3
                             ResultCase{"MaxSpeed",
                                        LinkState::MaxSpeedTest,
                                        100,
                                        command::kMaxSpeedResult,
                                        {0, 1, 0xB, 0xC, 0},
                                        "max-speed result",
                                        &DialogueState::MaxSpeedResult,
                                        &DialogueState::MaxSpeedVerdict,
                                        &DialogueState::FreeAccelResult,
                                        &DialogueState::FreeAccelVerdict,
                                        0xCB,
                                        1},
                             ResultCase{"FreeAccel",
                                        LinkState::FreeAccelTest,
                                        97,
                                        command::kFreeAccelResult,
                                        {2, 2, 3, 2, 1},
                                        "free-accel result",
                                        &DialogueState::FreeAccelResult,
                                        &DialogueState::FreeAccelVerdict,
                                        &DialogueState::MaxSpeedResult,
                                        &DialogueState::MaxSpeedVerdict,
                                        0x123,
                                        2}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                           return info.param.name;
                         });

// ShortResultFormat is shared by both tests: a refusal met while fetching the maximum-speed result
// also decides how the free-acceleration result is requested later.
TEST_F(PollCycleTest, ARefusedVerdictFormSwitchesToTheShortFormForTheRestOfTheRun) {
  StartPolling();
  d.LinkState = LinkState::ResultFetch;
  d.ResultKind = ResultKind::MaxSpeed;
  // A first byte of 3 is the refusal. The nines behind it must not be stored as a result, and the
  // short request goes out in the same tick without leaving ResultFetch.
  Reply({3, 9, 9, 9, 9});
  const TickRecord refused = Tick();
  EXPECT_TRUE(refused.events.empty());
  EXPECT_TRUE(d.ShortResultFormat);
  EXPECT_EQ(d.LinkState, LinkState::ResultFetch);
  EXPECT_EQ(d.MaxSpeedResult, 0);
  EXPECT_EQ(refused.sent, Codes{command::kMaxSpeedResultShort});
  // The short form has its digits one byte earlier, so the result is 4 + 48 + 512 = 564 and the
  // last byte is ignored. Read as the long form, the same bytes would give verdict 4 and result
  // 2339.
  Reply({5, 4, 3, 2, 9});  // b1 no longer matters, the verdict is taken as 0
  Tick();
  EXPECT_EQ(d.MaxSpeedResult, 4 + 16 * 3 + 256 * 2);
  EXPECT_EQ(d.MaxSpeedVerdict, 0);
  // A later free-acceleration test asks for its short form straight away.
  d.LinkState = LinkState::ResultWait;
  // Step 5 is where the wait ends, so the request is due on the very next tick.
  d.PollStep = 5;
  d.ResultKind = ResultKind::FreeAccel;
  EXPECT_EQ(Tick().sent, Codes{command::kFreeAccelResultShort});
}

// One action and the traffic expected of it, from the code sent at step 9 to the state reached on
// the following status reply.
struct ActionCase {
  const char* name;
  PendingAction action;
  int startCode;
  Codes secondCycleStep1;  // sent on the status reply that follows
  LinkState linkStateAfter;
};

class PendingActionTest : public DialogueFixture,
                          public ::testing::WithParamInterface<ActionCase> {};

// The three ticks run through steps 9, 0 and 1. The start code is followed by an ordinary status
// request, and only the reply to that lets a test begin, with a status request of its own. Zero
// setting changes no state, so its reply is followed by opacity as in any live cycle.
TEST_P(PendingActionTest, ActionGoesOutAtStepNineAndATestStartsOnTheNextStatusReply) {
  const ActionCase& c = GetParam();
  StartPolling();
  // Only the status is answered. That is enough to enter a test and to keep the silent-tick count
  // from reaching its limit.
  port.replies = {{command::kStatus, kReadyStatus}};
  d.PollStep = 9;
  d.PendingAction = c.action;
  EXPECT_EQ(Tick().sent, Codes{c.startCode});
  EXPECT_EQ(Tick().sent, Codes{command::kStatus});
  EXPECT_EQ(Tick().sent, c.secondCycleStep1);
  EXPECT_EQ(d.LinkState, c.linkStateAfter);
  EXPECT_EQ(d.PendingAction, PendingAction::None);
  EXPECT_FALSE(d.TestStartPending);
  // Twenty ticks take a polling dialogue through step 9 twice, where an action that had not been
  // cleared would be sent again.
  for (int i = 0; i < 20; ++i) {
    const Codes sent = Tick().sent;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), c.startCode), 0) << "sent again";
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, PendingActionTest,
                         ::testing::Values(ActionCase{"ZeroSetting",
                                                      PendingAction::ZeroSetting,
                                                      command::kZeroSetting,
                                                      {command::kOpacity},
                                                      LinkState::Polling},
                                           ActionCase{"FreeAccelTest",
                                                      PendingAction::FreeAccelTest,
                                                      command::kStartFreeAccelTest,
                                                      {command::kStatus},
                                                      LinkState::FreeAccelTest},
                                           ActionCase{"MaxSpeedTest",
                                                      PendingAction::MaxSpeedTest,
                                                      command::kStartMaxSpeedTest,
                                                      {command::kStatus},
                                                      LinkState::MaxSpeedTest}),
                         [](const ::testing::TestParamInfo<ActionCase>& info) {
                           return info.param.name;
                         });

TEST_F(PollCycleTest, EveryRefusedByteIsReportedAndTheParserCarriesOn) {
  StartPolling();
  d.PollStep = 1;
  port.Deliver(std::vector<uint8_t>(300, 0x00));  // noise: the ring keeps 255 of it
  const TickRecord overflow = Tick();
  // One event for each byte that found no room: 300 - 255 = 45.
  EXPECT_EQ(overflow.events, EventTexts(45, "receive overflow"));
  Reply({0, 3, 2, 1, 0});
  // The noise used up step 1 without a request being sent, so this frame arrives at step 2 and is
  // taken as opacity. That it is decoded at all shows that the zeros left the parser able to find
  // the start of a frame.
  EXPECT_EQ(Tick().sent, Codes{command::kEngineSpeed});
  EXPECT_EQ(d.OpacityTenths, 0x123);
}

// The exception has to be caught inside the tick, since one that escaped from Tick would fail the
// test here. The step advances only after the display has been shown, so the next tick repeats
// step 7 and the readings are shown late instead of being skipped.
TEST_F(PollCycleTest, AnErrorInsideATickEndsOnlyThatTick) {
  StartPolling();
  d.PollStep = 7;
  bool failOnce = true;
  // Throws on the first display only, so that the second tick can show the recovery.
  events.onEvent = [&failOnce](const std::string& event) {
    if (event == "live display" && failOnce) {
      failOnce = false;
      throw std::runtime_error("display failed");
    }
  };
  Tick();
  EXPECT_EQ(d.PollStep, 7);  // cut short before the step advanced
  EXPECT_EQ(Tick().events, EventTexts{"live display"});
  EXPECT_EQ(d.PollStep, 8);
}

}  // namespace
}  // namespace kestrova::test
