// The instrument's conversation without a pseudo-terminal: replies to every
// command, identification, readings, zero setting, both tests and their results.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "link/Protokol.h"
#include "sim/SimHarness.h"

namespace kestrova::sim::test {
namespace {

using namespace std::chrono_literals;

// Each code listed here must draw one 8-byte reply. Codes 8 and 9 are absent because
// UnknownCodesAreLoggedButNotAnswered expects silence for them, so a newly answered code has to
// move from that list to this one.
const uint8_t kKnownCodes[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16};

class EveryCommand : public ::testing::TestWithParam<uint8_t> {};

// A fresh harness per code keeps the log down to this single exchange, which is why whole lists of
// lines can be compared. The TX line is held against the bytes that really came back, so a reply
// changed between logging and sending fails.
TEST_P(EveryCommand, GetsExactlyOneWellFormedReplyLoggedAsSent) {
  Harness h;
  const Bytes reply = h.Send(GetParam(), 100ms);
  ASSERT_TRUE(CheckByteHolds(reply)) << "one 8-byte frame with a good check byte";
  const auto rx = h.Lines(" RX ");
  ASSERT_EQ(rx, std::vector<std::string>{"100 RX " + std::to_string(GetParam())});
  // Asserted rather than expected, because the next line indexes the list.
  ASSERT_EQ(h.Lines(" TX ").size(), 1u);
  EXPECT_EQ(h.Lines(" TX ")[0], "100 TX " + HexBytes(reply.data(), reply.size()));
}

INSTANTIATE_TEST_SUITE_P(Codes, EveryCommand, ::testing::ValuesIn(kKnownCodes));

// Two status replies with nothing happening in between may differ in byte 6 and in the check byte
// at index 7, which is left out of the comparison. The first six bytes must match. Both sizes are
// asserted first since std::equal reads six bytes from each side unchecked.
TEST(Conversation, ByteSixChangesFromReplyToReply) {
  Harness h;
  const Bytes first = h.Send(10, 0ms);
  const Bytes second = h.Send(10, 40ms);
  ASSERT_EQ(first.size(), 8u);
  ASSERT_EQ(second.size(), 8u);
  EXPECT_NE(first[6], second[6]);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 6, second.begin()));
}

TEST(Conversation, UnknownCodesAreLoggedButNotAnswered) {
  for (uint8_t code : {0, 8, 9, 17, 0x55}) {
    Harness h;
    // The cast makes a failure print the code as a number; a uint8_t would be streamed as a
    // character. std::to_string below needs no cast because the code is promoted to int, so 0x55
    // is expected in the log as 85.
    EXPECT_TRUE(h.Send(code, 10ms).empty()) << int(code);
    EXPECT_EQ(h.Lines(" RX "), std::vector<std::string>{"10 RX " + std::to_string(code)});
  }
}

struct IdentCase {
  const char* name;
  uint8_t b3, b4, b5;
  // Cases that leave this out get 0x44, so just the last case shows that the mark follows the
  // scenario.
  uint8_t mark = 0x44;
};

TEST(Conversation, IdentificationCarriesTheMarkAndTheConfiguredBytes) {
  for (const IdentCase& c : {IdentCase{"default", 2, 15, 0x12}, IdentCase{"custom", 3, 4, 0x21},
                             IdentCase{"another instrument", 2, 15, 0x12, 0x45}}) {
    Scenario scenario;
    scenario.identB3 = c.b3;
    scenario.identB4 = c.b4;
    scenario.identB5 = c.b5;
    scenario.identMark = c.mark;
    Harness h(scenario);
    // Data counts from zero while the B names count from one: Data[1] is B2, here the mark, and
    // Data[2] to Data[4] are B3 to B5. The same shift applies wherever ThreeDigitsFrom(d, 2) is
    // used, which starts reading at d[1].
    EXPECT_EQ(h.Ask(14, 0ms), (Data{0, c.mark, c.b3, c.b4, c.b5})) << c.name;
  }
}

// Each pinned reading is decoded by the program's own frame parser and digit
// forms: both sides must agree on the wire, though neither shares code.
struct ReadingCase {
  const char* name;
  uint8_t code;
  // A pointer to member lets one test body pin whichever reading the case names; the other
  // readings keep their defaults.
  std::optional<int> FixedReadings::*field;
  int value;
  std::function<int32_t(const TReplyFrame&)> decode;
};

class PinnedReading : public ::testing::TestWithParam<ReadingCase> {};

// The reply goes byte by byte through the program's parser, so a mistake in framing, check byte or
// digit order shows up as a refused frame or a wrong value. Each Push must succeed, or the parser
// would be working on an incomplete reply.
TEST_P(PinnedReading, DecodesToThePinnedValue) {
  const ReadingCase& c = GetParam();
  Scenario scenario;
  scenario.fixed.*c.field = c.value;
  Harness h(scenario);
  const Bytes reply = h.Send(c.code, 0ms);
  TProtokol parser;
  for (uint8_t b : reply) ASSERT_TRUE(parser.Push(b));
  ASSERT_TRUE(parser.ParseFrame());
  EXPECT_EQ(c.decode(parser.ReplyFrame), c.value);
  // A second frame would mean that the reply carried more than one answer.
  EXPECT_FALSE(parser.ParseFrame());
}

// The values sit at the edges of the digit forms. 65535 is 0xFFFF, the most that four hex digits
// hold. -1 travels as the same four digits, so the signed decoder is what tells the two apart. -52
// travels as 0xFFCC, lowest digit first: 12, 12, 15, 15.
INSTANTIATE_TEST_SUITE_P(
    Readings, PinnedReading,
    ::testing::Values(
        ReadingCase{"Opacity", 11, &FixedReadings::opacityTenths, 523, ThreeDigitsFromB2},
        ReadingCase{"OpacityFull", 11, &FixedReadings::opacityTenths, 1000, ThreeDigitsFromB2},
        ReadingCase{"Speed", 7, &FixedReadings::speedRpm, 3120, FourDigitsFromB2},
        ReadingCase{"SpeedTopOfFourDigits", 7, &FixedReadings::speedRpm, 65535, FourDigitsFromB2},
        ReadingCase{"OilWithoutSensor", 6, &FixedReadings::oilTenths, 1301, ThreeDigitsFromB2},
        ReadingCase{"AmbientBelowZero", 5, &FixedReadings::ambientTenths, -52,
                    SignedFourDigitsFromB2},
        ReadingCase{"AmbientMinusOneTenth", 5, &FixedReadings::ambientTenths, -1,
                    SignedFourDigitsFromB2},
        ReadingCase{"AmbientWarm", 5, &FixedReadings::ambientTenths, 315, SignedFourDigitsFromB2},
        ReadingCase{"Chamber", 4, &FixedReadings::chamberTenths, 805, ThreeDigitsFromB2}),
    [](const auto& info) { return std::string(info.param.name); });

// With high bits asked for, every digit byte carries them and no other byte
// does. Both tests have ended by the time of the question, so the results are
// the configured ones.
struct HighBitsCase {
  const char* name;
  uint8_t code;
  Data reply;
};

class DigitHighBits : public ::testing::TestWithParam<HighBitsCase> {};

TEST_P(DigitHighBits, DressEveryDigitByteAndNothingElse) {
  Scenario scenario;
  scenario.digitHighBits = 0x50;
  // Written in hex so that the digits can be read off: 0x1234 leaves lowest digit first as 4, 3,
  // 2, 1 and, with 0x50 added, as 0x54, 0x53, 0x52, 0x51. The leading zero of 0x0AB is a digit too
  // and becomes 0x50. The order is opacity, speed, oil, ambient, chamber, so the list depends on
  // the order of the fields in FixedReadings.
  scenario.fixed = {0x123, 0x1234, 0x0AB, -2, 0x321};
  scenario.maxSpeedTest = 500ms;
  scenario.maxSpeedResult = {0x123, 1};
  scenario.freeAccelTest = 700ms;
  scenario.freeAccelResult = {0x456, 2};
  Harness h(scenario);
  // The order and the gaps matter. The maximum speed test ends at 500 ms, so the start at 600 ms
  // is accepted; during the test it would be ignored. The free acceleration test then ends at 1300
  // ms, and at 1400 ms its result is still waiting, which is why the status case expects 2, 2,
  // 0x61.
  h.Send(3, 0ms);
  h.Send(2, 600ms);
  h.Sim().AdvanceTo(1400ms);
  EXPECT_EQ(h.Ask(GetParam().code, 1400ms), GetParam().reply);
}

// The zeros and verdicts in these replies matter as much as the digits. Three-digit readings leave
// the last byte at 0, the long result forms keep a bare verdict in front of the digits, and the
// status and identification bytes are numbers but not digits, so they stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Replies, DigitHighBits,
    ::testing::Values(HighBitsCase{"Opacity", 11, {0, 0x53, 0x52, 0x51, 0}},
                      HighBitsCase{"Speed", 7, {0, 0x54, 0x53, 0x52, 0x51}},
                      HighBitsCase{"Oil", 6, {0, 0x5B, 0x5A, 0x50, 0}},
                      HighBitsCase{"AmbientBelowZero", 5, {0, 0x5E, 0x5F, 0x5F, 0x5F}},
                      HighBitsCase{"Chamber", 4, {0, 0x51, 0x52, 0x53, 0}},
                      HighBitsCase{"MaxSpeedShort", 13, {0, 0x53, 0x52, 0x51, 0}},
                      HighBitsCase{"MaxSpeedLongKeepsItsVerdict", 16, {0, 1, 0x53, 0x52, 0x51}},
                      HighBitsCase{"FreeAccelShort", 12, {0, 0x56, 0x55, 0x54, 0}},
                      HighBitsCase{"FreeAccelLongKeepsItsVerdict", 15, {0, 2, 0x56, 0x55, 0x54}},
                      HighBitsCase{"StatusUntouched", 10, {2, 2, 0x61, 0, 0}},
                      HighBitsCase{"IdentificationUntouched", 14, {0, 0x44, 2, 15, 0x12}}),
    [](const auto& info) { return std::string(info.param.name); });

// The program adds digit bytes as they come: each high bit lands in the value
// once per digit, in a frame whose check byte holds.
TEST(Conversation, HighBitsReachTheProgramInsideWellFormedFrames) {
  Scenario scenario;
  scenario.digitHighBits = 0x10;
  scenario.fixed.opacityTenths = 523;
  Harness h(scenario);
  TProtokol parser;
  for (uint8_t b : h.Send(11, 0ms)) ASSERT_TRUE(parser.Push(b));
  ASSERT_TRUE(parser.ParseFrame());
  // 523 is 0x20B, so the digit bytes are 0x1B, 0x10 and 0x12. Adding them with weights 1, 16 and
  // 256 gives 27 + 256 + 4608 = 4891, which is 523 + 16 * 273.
  EXPECT_EQ(ThreeDigitsFromB2(parser.ReplyFrame), 523 + 0x10 * (1 + 16 + 256));
}

// Checks the raw digits, where PinnedReading checks the decoded value: -1 is 0xFFFF in sixteen
// bits, so four digits of 15 go out.
TEST(Conversation, NegativeAmbientLeavesAsSixteenBitTwosComplement) {
  Scenario scenario;
  scenario.fixed.ambientTenths = -1;
  Harness h(scenario);
  EXPECT_EQ(h.Ask(5, 0ms), (Data{0, 15, 15, 15, 15}));
}

struct LiveBand {
  uint8_t code;
  int low, high;
};

// Asks for one reading 50 times, 400 ms apart, on a harness of its own. Since nothing carries over
// between calls, two calls with the same seed can be compared value by value.
std::vector<int> LiveValues(uint32_t seed, const LiveBand& band) {
  Scenario scenario;
  scenario.seed = seed;
  Harness h(scenario);
  std::vector<int> values;
  for (int i = 0; i < 50; ++i) {
    const Data d = h.Ask(band.code, Millis{i * 400});
    // d[1] to d[3] weigh 1, 16 and 256, and d[4] weighs 4096: 800 is 0x320 and arrives as 0, 2, 3,
    // 0. The sum is unsigned, so a negative ambient reading would come out near 65535 and break
    // the upper bound of its band.
    const int fourDigits = ThreeDigitsFrom(d, 2) + 4096 * d[4];
    values.push_back(band.code == 7 || band.code == 5 ? fourDigits : ThreeDigitsFrom(d, 2));
  }
  return values;
}

TEST(Conversation, LiveReadingsWanderInsidePlausibleBandsTheSameWayForASeed) {
  for (const LiveBand& band : {LiveBand{11, 0, 30}, LiveBand{7, 700, 900}, LiveBand{6, 600, 1000},
                               LiveBand{5, 100, 350}, LiveBand{4, 650, 850}}) {
    const std::vector<int> values = LiveValues(7, band);
    // Both results are iterators into values, which therefore has to outlive them and must not be
    // empty.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_GE(*low, band.low) << int(band.code);
    EXPECT_LE(*high, band.high) << int(band.code);
    EXPECT_LT(*low, *high) << "reading " << int(band.code) << " never moves";
    EXPECT_EQ(LiveValues(7, band), values) << "same seed, same readings";
    EXPECT_NE(LiveValues(8, band), values) << "another seed, other readings";
  }
}

// The end is exact: started at 100 ms with a length of 1500 ms, the adjustment still shows at 1599
// ms and is over at 1600 ms. The three numbers of a STATE line are the first three status bytes,
// and a line appears when they change, so the polls in between add none.
TEST(Conversation, ZeroSettingAdjustsForItsLengthThenIsReady) {
  Scenario scenario;
  scenario.zeroSetting = 1500ms;
  Harness h(scenario);
  EXPECT_EQ(h.Ask(10, 50ms), (Data{1, 0, 0, 0, 0}));
  EXPECT_EQ(h.Ask(1, 100ms), (Data{4, 1, 0, 0, 0})) << "the reply to 1 shows the new status";
  EXPECT_EQ(h.Ask(10, 1599ms), (Data{4, 1, 0, 0, 0}));
  EXPECT_EQ(h.Ask(10, 1600ms), (Data{1, 0, 0, 0, 0}));
  EXPECT_EQ(h.Lines(" STATE "),
            (std::vector<std::string>{"0 STATE 1 0 0", "100 STATE 4 1 0", "1600 STATE 1 0 0"}));
}

TEST(Conversation, ZeroSettingReportsTheModeInForceAsItStarts) {
  Scenario scenario;
  scenario.zeroSetting = 1500ms;
  scenario.zeroSettingMode = 2;
  Harness h(scenario);
  EXPECT_EQ(h.Ask(1, 100ms), (Data{2, 1, 0, 0, 0}));
  // Changed while the first zero setting runs. The mode is taken when a zero setting starts, so
  // status stays at 2 until 1600 ms, and the 4 first shows with the start at 1640 ms.
  h.Sim().Settings().zeroSettingMode = 4;
  EXPECT_EQ(h.Ask(2, 500ms), (Data{2, 1, 0, 0, 0})) << "busy: no test starts, the mode stays";
  EXPECT_EQ(h.Ask(10, 1599ms), (Data{2, 1, 0, 0, 0}));
  EXPECT_EQ(h.Ask(10, 1600ms), (Data{1, 0, 0, 0, 0}));
  EXPECT_EQ(h.Ask(1, 1640ms), (Data{4, 1, 0, 0, 0})) << "the next zero setting takes the change";
  EXPECT_EQ(h.Lines(" STATE "), (std::vector<std::string>{"0 STATE 1 0 0", "100 STATE 2 1 0",
                                                          "1600 STATE 1 0 0", "1640 STATE 4 1 0"}));
}

TEST(Conversation, WarmUpAdjustsBeforeTheInstrumentIsReady) {
  Scenario scenario;
  scenario.warmup = 2000ms;
  Harness h(scenario);
  // Warm-up shows 4 with a second byte of 0, while a zero setting shows 4 with a 1 there, so a
  // reader of the status can tell them apart.
  EXPECT_EQ(h.Ask(10, 1999ms), (Data{4, 0, 0, 0, 0}));
  EXPECT_EQ(h.Ask(10, 2000ms), (Data{1, 0, 0, 0, 0}));
}

// Polls status every 40 ms, as the program does, and keeps each new value.
std::vector<uint8_t> ProgressSeenByPolling(Harness& h, Millis from, Millis to) {
  std::vector<uint8_t> seen;
  for (Millis t = from; t <= to; t += 40ms) {
    const Data d = h.Ask(10, t);
    // The emptiness test has to come first because back() on an empty vector is undefined. Just
    // neighbouring repeats are merged, so a progress that fell back to an earlier value would be
    // listed again. A value that lasts less than one poll can be missed.
    if (seen.empty() || seen.back() != d[2]) seen.push_back(d[2]);
  }
  return seen;
}

TEST(FreeAccelTest, ProgressRunsThroughSixAccelerationsToTheEnd) {
  Scenario scenario;
  scenario.freeAccelTest = 7000ms;
  Harness h(scenario);
  EXPECT_EQ(h.Ask(2, 1000ms), (Data{2, 2, 0, 0, 0}));
  // 7000 ms make seven steps of 1000 ms: progress is 0x00 from 1000 ms, 0x10 from 2000 ms, up to
  // 0x60 from 7000 ms and 0x61 from 8000 ms. Polling stops at 8500 ms, while the result is still
  // waiting; going on until the instrument is ready would add a closing 0.
  EXPECT_EQ(ProgressSeenByPolling(h, 1040ms, 8500ms),
            (std::vector<uint8_t>{0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x61}));
  std::vector<std::string> expected{"1000 STATE 2 2 0"};
  for (int step = 1; step <= 6; ++step) {
    // The log writes progress in decimal, so 0x10 is 16 here and the closing 0x61 is 97.
    expected.push_back(std::to_string(1000 + 1000 * step) + " STATE 2 2 " +
                       std::to_string(16 * step));
  }
  expected.push_back("8000 STATE 2 2 97");
  EXPECT_EQ(h.Lines(" STATE ", 1), expected);  // after the power-on line
}

TEST(FreeAccelTest, EachAccelerationRaisesSmokeAndSpeedAndLetsThemFall) {
  Scenario scenario;
  scenario.freeAccelTest = 7000ms;
  scenario.freeAccelResult = {523, 0};
  Harness h(scenario);
  h.Send(2, 0ms);
  for (int step = 1; step <= 6; ++step) {
    const Millis begin{1000 * step};
    std::vector<int> opacity;
    int peakSpeed = 0;
    // Samples one acceleration 50 times, from its first instant to 980 ms later, so the sixth ends
    // just before the test does at 7000 ms. Opacity and speed are asked at the same moment, which
    // keeps time from running backwards.
    for (Millis t = begin; t < begin + 1000ms; t += 20ms) {
      opacity.push_back(ThreeDigitsFrom(h.Ask(11, t), 2));
      const Data speed = h.Ask(7, t);
      peakSpeed = std::max(peakSpeed, ThreeDigitsFrom(speed, 2) + 4096 * speed[4]);
    }
    EXPECT_NEAR(*std::max_element(opacity.begin(), opacity.end()), 523, 40)
        << "acceleration " << step;
    EXPECT_GT(peakSpeed, 2000) << "acceleration " << step;
    // The low values at both edges, against a peak of at least 483, prove a separate rise and fall
    // in each step; a smoke level that simply stayed high would pass the peak check alone.
    EXPECT_LE(opacity.front(), 40) << "clean air before acceleration " << step;
    EXPECT_LE(opacity.back(), 40) << "clean air after acceleration " << step;
  }
}

TEST(MaxSpeedTest, ProgressClimbsByOneToOneHundredAtHighSpeed) {
  Scenario scenario;
  scenario.maxSpeedTest = 5000ms;
  scenario.maxSpeedResult = {150, 0};
  Harness h(scenario);
  EXPECT_EQ(h.Ask(3, 0ms), (Data{2, 3, 0, 0, 0}));
  const Data speed = h.Ask(7, 2500ms);
  EXPECT_GT(ThreeDigitsFrom(speed, 2) + 4096 * speed[4], 2800);
  EXPECT_NEAR(ThreeDigitsFrom(h.Ask(11, 2500ms), 2), 150, 10);
  EXPECT_EQ(h.Ask(10, 5000ms), (Data{2, 3, 100, 0, 0}));
  // The instrument was asked at just three moments, yet the log must hold a line for each step,
  // stamped with the time it was due: 5000 ms over 100 steps is 50 ms a step, so progress 37 is
  // expected at 1850 ms. The size is 101 because 0 and 100 both count.
  const std::vector<std::string> states = h.Lines(" STATE ", 1);  // after the power-on line
  ASSERT_EQ(states.size(), 101u);
  for (int p = 0; p <= 100; ++p) {
    EXPECT_EQ(states[p], std::to_string(50 * p) + " STATE 2 3 " + std::to_string(p));
  }
}

// A progress set at run time: shown at once, the test going on from the step it
// stands for, or ending there when it is at or past the end. Both tests take
// one second a step here, so the next step is due one second after the jump.
struct JumpCase {
  const char* name;
  uint8_t start;
  uint8_t progress;
  std::vector<std::string> states;  // from the jump at 2.5 s to one second later
  // Says whether the jump itself ends the test. The case that jumps to 0x60 has false although its
  // test is over at 3500 ms, because it gets there by an ordinary step.
  bool ends;
};

class ProgressJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(ProgressJump, ShowsAtOnceAndGoesOnFromThere) {
  const JumpCase& c = GetParam();
  Scenario scenario;
  scenario.freeAccelTest = 7000ms;
  scenario.maxSpeedTest = 100000ms;
  scenario.freeAccelResult = {523, 2};
  scenario.maxSpeedResult = {150, 1};
  Harness h(scenario);
  h.Send(c.start, 0ms);
  h.Sim().AdvanceTo(2500ms);
  // Taken before the jump, so that Lines skips what the test logged on its way to 2.5 s and the
  // comparison starts with the jump's own line.
  const std::size_t before = h.Log().size();
  ASSERT_TRUE(h.Sim().JumpProgress(c.progress, 2500ms));
  EXPECT_EQ(h.Ask(10, 2500ms), (Data{2, static_cast<uint8_t>(c.start), c.progress, 0, 0}));
  h.Sim().AdvanceTo(3500ms);
  EXPECT_EQ(h.Lines(" STATE ", before), c.states);
  if (!c.ends) return;
  const TestResult& result = c.start == 2 ? scenario.freeAccelResult : scenario.maxSpeedResult;
  // The jump ended the test at 2500 ms and the result is still held at 3540 ms, so it can be
  // fetched as after a full run. Fetching it is what makes the instrument ready in the last check.
  const Data reply = h.Ask(c.start == 2 ? 15 : 16, 3540ms);
  EXPECT_EQ(reply[1], result.verdict);
  EXPECT_EQ(ThreeDigitsFrom(reply, 3), result.opacityTenths);
  EXPECT_EQ(h.Ask(10, 3580ms), (Data{1, 0, 0, 0, 0}));
}

// The step clock restarts with the jump, so the next line comes at 3500 ms and not at 3000 ms. For
// free acceleration the upper half of the progress gives the step: 0x35 counts as step 3, like
// 0x30, and both go on to 0x40, logged as 64. A jump to or past the end leaves a single line.
INSTANTIATE_TEST_SUITE_P(
    Jumps, ProgressJump,
    ::testing::Values(
        JumpCase{"MaxSpeedRisesByTwenty", 3, 30, {"2500 STATE 2 3 30", "3500 STATE 2 3 31"}, false},
        JumpCase{"MaxSpeedFallsBack", 3, 5, {"2500 STATE 2 3 5", "3500 STATE 2 3 6"}, false},
        JumpCase{"MaxSpeedToItsEnd", 3, 100, {"2500 STATE 2 3 100"}, true},
        JumpCase{"MaxSpeedPastItsEnd", 3, 150, {"2500 STATE 2 3 150"}, true},
        JumpCase{"FreeAccelSkipsAnAcceleration",
                 2,
                 0x30,
                 {"2500 STATE 2 2 48", "3500 STATE 2 2 64"},
                 false},
        JumpCase{"FreeAccelBetweenAccelerations",
                 2,
                 0x35,
                 {"2500 STATE 2 2 53", "3500 STATE 2 2 64"},
                 false},
        JumpCase{"FreeAccelLastAccelerationGoesOn",
                 2,
                 0x60,
                 {"2500 STATE 2 2 96", "3500 STATE 2 2 97"},
                 false},
        JumpCase{"FreeAccelPastItsEnd", 2, 0x62, {"2500 STATE 2 2 98"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversation, ProgressJumpNeedsARunningTest) {
  Scenario scenario;
  scenario.maxSpeedTest = 500ms;
  Harness h(scenario);
  EXPECT_FALSE(h.Sim().JumpProgress(150, 0ms)) << "ready";
  h.Send(1, 0ms);
  EXPECT_FALSE(h.Sim().JumpProgress(150, 100ms)) << "zero setting";
  // The default zero setting has to be over by now, since a start during it is ignored and the
  // check below would not meet a finished test. This test ends at 2500 ms, 100 ms before the jump
  // is tried.
  h.Send(3, 2000ms);
  EXPECT_FALSE(h.Sim().JumpProgress(150, 2600ms)) << "the test is over, its result waits";
  EXPECT_EQ(h.Lines(" STATE 2 3 150").size(), 0u);
}

struct ResultCase {
  const char* name;
  uint8_t start;
  uint8_t longForm;
  uint8_t shortForm;
  // Selects which of the scenario's results the case fills in, so the same test bodies serve both
  // kinds of test.
  TestResult Scenario::*result;
  TestResult value;
};

class TestResults : public ::testing::TestWithParam<ResultCase> {
 protected:
  // Runs the case's test to its end and returns the harness holding the result.
  std::unique_ptr<Harness> Finished(bool refuseLongForm) {
    Scenario scenario;
    // Both lengths end before the 1000 ms that Finished advances to, and the hold time of 3000 ms
    // lasts well beyond the questions that follow. Changing either one shifts the times expected
    // in UnfetchedResultWaitsItsHoldTimeThenTheInstrumentIsReady.
    scenario.freeAccelTest = 700ms;
    scenario.maxSpeedTest = 500ms;
    scenario.*GetParam().result = GetParam().value;
    scenario.refuseLongForm = refuseLongForm;
    auto h = std::make_unique<Harness>(scenario);
    h->Send(GetParam().start, 0ms);
    h->Sim().AdvanceTo(1000ms);
    return h;
  }
  uint8_t OverProgress() const { return GetParam().start == 2 ? 0x61 : 100; }
};

TEST_P(TestResults, LongFormCarriesVerdictAndResultThenTheInstrumentIsReady) {
  const ResultCase& c = GetParam();
  auto h = Finished(false);
  EXPECT_EQ(h->Ask(10, 1000ms)[2], OverProgress());
  const Data reply = h->Ask(c.longForm, 1040ms);
  // A first byte of 3 is how a long form is refused, as RefusedLongFormLeavesTheShortForm shows,
  // so anything below it counts as an answer.
  EXPECT_LT(reply[0], 3);
  EXPECT_EQ(reply[1], c.value.verdict);
  // The verdict takes B2 in the long form, which moves the digits to B3; the short form has no
  // verdict and starts them at B2.
  EXPECT_EQ(ThreeDigitsFrom(reply, 3), c.value.opacityTenths);
  EXPECT_EQ(h->Ask(10, 1080ms), (Data{1, 0, 0, 0, 0})) << "a fetched result ends the test";
  EXPECT_EQ(ThreeDigitsFrom(h->Ask(c.shortForm, 1120ms), 2), c.value.opacityTenths)
      << "the result stays stored";
}

TEST_P(TestResults, RefusedLongFormLeavesTheShortForm) {
  const ResultCase& c = GetParam();
  auto h = Finished(true);
  EXPECT_EQ(h->Ask(c.longForm, 1040ms), (Data{3, 0, 0, 0, 0}));
  // Were a refusal taken as a fetch, the instrument would be ready here and the program could no
  // longer see that a result is waiting. The short form asked next is what ends the test.
  EXPECT_EQ(h->Ask(10, 1080ms)[2], OverProgress()) << "a refusal is no fetch";
  const Data reply = h->Ask(c.shortForm, 1120ms);
  EXPECT_EQ(ThreeDigitsFrom(reply, 2), c.value.opacityTenths);
  EXPECT_LT(reply[0], 3);
  EXPECT_EQ(h->Ask(10, 1160ms), (Data{1, 0, 0, 0, 0}));
}

TEST_P(TestResults, UnfetchedResultWaitsItsHoldTimeThenTheInstrumentIsReady) {
  auto h = Finished(false);
  h->Sim().AdvanceTo(10000ms);
  const auto states = h->Lines(" STATE ");
  // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
  // number.
  ASSERT_GE(states.size(), 2u);
  const std::string end = GetParam().start == 2 ? "700 STATE 2 2 97" : "500 STATE 2 3 100";
  EXPECT_EQ(states[states.size() - 2], end);
  const std::string ready = GetParam().start == 2 ? "3700 STATE 1 0 0" : "3500 STATE 1 0 0";
  EXPECT_EQ(states.back(), ready);
}

// 4095 is 0xFFF, the largest result that three digits can carry.
INSTANTIATE_TEST_SUITE_P(
    Tests, TestResults,
    ::testing::Values(ResultCase{"FreeAccelValid", 2, 15, 12, &Scenario::freeAccelResult, {523, 0}},
                      ResultCase{
                          "FreeAccelDecreasing", 2, 15, 12, &Scenario::freeAccelResult, {311, 1}},
                      ResultCase{"FreeAccelZone", 2, 15, 12, &Scenario::freeAccelResult, {999, 2}},
                      ResultCase{"MaxSpeedValid", 3, 16, 13, &Scenario::maxSpeedResult, {150, 0}},
                      ResultCase{"MaxSpeedZone", 3, 16, 13, &Scenario::maxSpeedResult, {4095, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversation, ResultsBeforeAnyTestAreZero) {
  Harness h;
  EXPECT_EQ(h.Ask(15, 0ms), (Data{0, 0, 0, 0, 0}));
  EXPECT_EQ(h.Ask(13, 40ms), (Data{0, 0, 0, 0, 0}));
}

// What a start command does in each state of the instrument.
struct BusyCase {
  const char* name;
  uint8_t first;  // puts the instrument in the state
  Millis second;  // when the next command comes
  uint8_t command;
  Data status;  // the status right after it
};

class StartWhileBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(StartWhileBusy, ChangesOnlyWhatAPlausibleInstrumentWould) {
  const BusyCase& c = GetParam();
  Scenario scenario;
  scenario.freeAccelTest = 7000ms;
  scenario.maxSpeedTest = 5000ms;
  scenario.zeroSetting = 1500ms;
  Harness h(scenario);
  h.Send(c.first, 0ms);
  EXPECT_EQ(h.Ask(c.command, c.second), c.status);
  // Asked again 1 ms later to show that an ignored command does not take effect late. No step
  // falls due in that millisecond, so the same status must still hold.
  EXPECT_EQ(h.Ask(10, c.second + 1ms), c.status);
}

// The times are chosen so that a restart would show. At 3500 ms a free acceleration test is at
// 0x30, and starting it anew would put it back to 0. The last case starts 500 ms after the maximum
// speed test ended, while its result still waits, and the new test takes over.
INSTANTIATE_TEST_SUITE_P(
    States, StartWhileBusy,
    ::testing::Values(BusyCase{"TestDuringZeroIgnored", 1, 500ms, 2, {4, 1, 0, 0, 0}},
                      BusyCase{"ZeroDuringTestIgnored", 2, 2500ms, 1, {2, 2, 0x20, 0, 0}},
                      BusyCase{"OtherTestDuringTestIgnored", 2, 2500ms, 3, {2, 2, 0x20, 0, 0}},
                      BusyCase{"SameTestGoesOn", 2, 3500ms, 2, {2, 2, 0x30, 0, 0}},
                      BusyCase{"NewTestAfterTheEnd", 3, 5500ms, 2, {2, 2, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversation, TestStartedAtTheInstrumentGoesOnWhenTheProgramAdoptsIt) {
  Scenario scenario;
  scenario.freeAccelTest = 7000ms;
  scenario.freeAccelAtInstrument = 500ms;
  Harness h(scenario);
  EXPECT_EQ(h.Ask(10, 499ms), (Data{1, 0, 0, 0, 0}));
  EXPECT_EQ(h.Ask(10, 520ms), (Data{2, 2, 0, 0, 0}));
  // The start is stamped 500 although the first question after it came at 520 ms: events are
  // logged at the time they were due.
  EXPECT_EQ(h.Lines(" STATE ").at(1), "500 STATE 2 2 0");
  // 1100 ms after the start at the instrument, one step of 1000 ms has passed. A restart by this
  // command would show progress 0 instead of 0x10.
  EXPECT_EQ(h.Ask(2, 1600ms), (Data{2, 2, 0x10, 0, 0})) << "the program's start changes nothing";
}

struct InputCase {
  const char* name;
  std::vector<Bytes> chunks;
  std::vector<std::string> log;  // RX and RXJUNK lines, all at time 0
  std::size_t replies;
};

class CommandInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(CommandInput, SkipsWhatIsNoCommandFrameByteByByte) {
  Harness h;
  std::size_t replyBytes = 0;
  for (const Bytes& chunk : GetParam().chunks) {
    for (const Bytes& write : h.Feed(chunk, 0ms)) replyBytes += write.size();
  }
  // Without a space at its end the pattern matches both RX and RXJUNK lines, which keeps them in
  // their common order.
  std::vector<std::string> log = h.Lines(" RX");
  EXPECT_EQ(log, GetParam().log);
  EXPECT_EQ(replyBytes, 8 * GetParam().replies);
}

// In the good frames here the last byte is the XOR of the first three: AA ^ 0E ^ A5 = 01. With 02
// instead, all four bytes turn to junk and the next frame is still found. Of two start bytes the
// first is dropped and the second opens the frame. Junk is logged per write, and an unfinished
// frame is neither logged as junk nor answered.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CommandInput,
    ::testing::Values(InputCase{"NoiseBefore",
                                {{0x00, 0xFF, 0xAA, 0x0E, 0xA5, 0x01}},
                                {"0 RXJUNK 00 FF", "0 RX 14"},
                                1},
                      InputCase{"DoubledStartByte",
                                {{0xAA, 0xAA, 0x0E, 0xA5, 0x01}},
                                {"0 RXJUNK AA", "0 RX 14"},
                                1},
                      InputCase{"BadCheckThenGood",
                                {{0xAA, 0x0E, 0xA5, 0x02, 0xAA, 0x0A, 0xA5, 0x05}},
                                {"0 RXJUNK AA 0E A5 02", "0 RX 10"},
                                1},
                      InputCase{"FrameOverTwoWrites", {{0xAA, 0x0A}, {0xA5, 0x05}}, {"0 RX 10"}, 1},
                      InputCase{"JunkAcrossWrites",
                                {{0x01}, {0x02, 0xAA, 0x0A, 0xA5, 0x05}},
                                {"0 RXJUNK 01", "0 RXJUNK 02", "0 RX 10"},
                                1},
                      InputCase{"TwoFramesInOneWrite",
                                {{0xAA, 0x0A, 0xA5, 0x05, 0xAA, 0x0B, 0xA5, 0x04}},
                                {"0 RX 10", "0 RX 11"},
                                2},
                      InputCase{"HalfFrameWaits", {{0xAA, 0x0E, 0xA5}}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova::sim::test
