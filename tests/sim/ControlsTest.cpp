// The command line and the stdin control lines: what each sets, and what is refused.
#include <gtest/gtest.h>

#include <functional>

#include "sim/Controls.h"
#include "sim/SimHarness.h"

namespace kestrova::sim::test {
namespace {

using namespace std::chrono_literals;

// Checks the two ways of setting up the simulator: switches parsed once into Options, and text
// lines applied to a running Simulator. ParseCommandLine returns either Options or an error text,
// while ApplyControlLine returns an outcome with an error, empty on success, and a quit flag. The
// control tests pass the time in as an argument and then ask the instrument through the harness,
// so they see a change in its answers or settings without waiting. Within a test the times go
// forward, and later steps rely on the state left by earlier ones.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> args;
  // Receives the whole Options, so one row can check several fields, including those its switches
  // must leave alone.
  std::function<bool(const Options&)> holds;
};

class CommandLineAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(CommandLineAccepts, SetsWhatTheSwitchSays) {
  const auto parsed = ParseCommandLine(GetParam().args);
  // The error text is fetched only when the assertion fails. On success the variant holds Options,
  // and std::get for a string would throw.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
  EXPECT_TRUE(GetParam().holds(std::get<Options>(parsed)));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineAccepts,
    ::testing::Values(
        AcceptedCase{
            "LinkLogStdin",
            {"--link", "/tmp/COM1", "--log", "/tmp/sim.log", "--control-stdin", "--log-micros"},
            [](const Options& o) {
              return o.linkPath == "/tmp/COM1" && o.logPath == "/tmp/sim.log" && o.controlStdin &&
                     o.logMicros && !o.help;
            }},
        AcceptedCase{"HelpNeedsNoLink", {"--help"}, [](const Options& o) { return o.help; }},
        AcceptedCase{"DelayAndDefaultsKept",
                     {"--link", "x", "--delay-ms", "50"},
                     [](const Options& o) {
                       // Only the delay was given; the other two values must still be the
                       // defaults.
                       return o.scenario.replyDelay == 50ms && o.scenario.freeAccelTest == 7000ms &&
                              o.scenario.identB5 == 0x12;
                     }},
        AcceptedCase{"LeadingZeroIsDecimal",
                     {"--link", "x", "--delay-ms", "010"},
                     [](const Options& o) { return o.scenario.replyDelay == 10ms; }},
        AcceptedCase{"IdentWithHex",
                     {"--link", "x", "--ident", "3,4,0x21"},
                     [](const Options& o) {
                       // Decimal and hexadecimal numbers may stand in the same list.
                       return o.scenario.identB3 == 3 && o.scenario.identB4 == 4 &&
                              o.scenario.identB5 == 0x21;
                     }},
        AcceptedCase{"NegativeAmbient",
                     {"--link", "x", "--ambient-tenths", "-52"},
                     [](const Options& o) { return o.scenario.fixed.ambientTenths == -52; }},
        AcceptedCase{
            "RefusalIsAFlag",
            {"--link", "x", "--refuse-long-form", "--seed", "7"},
            [](const Options& o) { return o.scenario.refuseLongForm && o.scenario.seed == 7; }},
        AcceptedCase{"RatesAndMoments",
                     {"--link", "x", "--noise-rate", "0.25", "--silent-after-ms", "3000",
                      "--start-max-speed-at-ms", "500"},
                     [](const Options& o) {
                       return o.scenario.noiseRate == 0.25 && o.scenario.silentAfter == 3000ms &&
                              o.scenario.maxSpeedAtInstrument == 500ms;
                     }},
        AcceptedCase{"ResultsAndLengths",
                     {"--link", "x", "--free-accel-result", "523", "--free-accel-verdict", "2",
                      "--max-speed-ms", "4000"},
                     [](const Options& o) {
                       return o.scenario.freeAccelResult.opacityTenths == 523 &&
                              o.scenario.freeAccelResult.verdict == 2 &&
                              o.scenario.maxSpeedTest == 4000ms;
                     }},
        AcceptedCase{"AnotherInstrumentsWays",
                     {"--link", "x", "--zero-mode", "2", "--ident-mark", "0x45",
                      "--digit-high-bits", "0xF0"},
                     [](const Options& o) {
                       // 0xF0 is accepted because it leaves the low four bits clear; the refused
                       // list below has values that do not.
                       return o.scenario.zeroSettingMode == 2 && o.scenario.identMark == 0x45 &&
                              o.scenario.digitHighBits == 0xF0;
                     }},
        AcceptedCase{"HonestByDefault",
                     {"--link", "x"},
                     [](const Options& o) {
                       // Pins the defaults that the row above changes, so a changed default is
                       // noticed here.
                       return o.scenario.zeroSettingMode == 4 && o.scenario.identMark == 0x44 &&
                              o.scenario.digitHighBits == 0;
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, RefusesWhatItCannotCarryOut) {
  // Many rows stand just outside a limit: 256 and 0x100 do not fit a byte, and -32769 is one below
  // the lowest signed sixteen-bit number. 0x0F and 0x18 both set bits among the low four. The
  // empty list fails because a link is needed unless help is asked for, and progress and burst are
  // valid as control lines but not as switches.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"--log", "x.log"},
      {"--link"},
      {"--link", "x", "--bogus"},
      {"--link", "x", "stray"},
      {"--link", "x", "--delay-ms"},
      {"--link", "x", "--delay-ms", "-5"},
      {"--link", "x", "--delay-ms", "5ms"},
      {"--link", "x", "--noise-rate", "1.5"},
      {"--link", "x", "--ident", "1,2"},
      {"--link", "x", "--ident", "1,2,256"},
      {"--link", "x", "--oil-tenths", "4096"},
      {"--link", "x", "--ambient-tenths", "-32769"},
      {"--link", "x", "--free-accel-ms", "0"},
      {"--link", "x", "--seed", "minus"},
      {"--link", "x", "--zero-mode", "256"},
      {"--link", "x", "--ident-mark", "-1"},
      {"--link", "x", "--digit-high-bits", "0x0F"},
      {"--link", "x", "--digit-high-bits", "0x18"},
      {"--link", "x", "--digit-high-bits", "0x100"},
      {"--link", "x", "--progress", "50"},
      {"--link", "x", "--burst", "300"},
  };
  for (const auto& args : refused) {
    const auto parsed = ParseCommandLine(args);
    // Joins the arguments so that a failure shows which command line was accepted.
    std::string joined;
    for (const auto& a : args) joined += a + ' ';
    EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << joined;
  }
}

TEST(CommandLine, HelpListsEveryControlAndSwitch) {
  const std::string help = HelpText();
  for (const char* name :
       {"--link", "--log", "--control-stdin", "--seed", "--delay-ms", "--late-rate",
        "--refuse-long-form", "--ident", "--ident-mark", "--zero-mode", "--digit-high-bits", "quit",
        "silence", "resume", "start-free-accel", "start-max-speed", "progress <0..255>",
        "burst <1..4096>"}) {
    // Searches for plain text, so the ranges written after progress and burst must appear in the
    // help exactly as here.
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

TEST(ControlLines, ChangeTheRunningInstrument) {
  Harness h;
  Simulator& sim = h.Sim();
  EXPECT_EQ(ApplyControlLine(sim, "opacity-tenths 523", 0ms).error, "");
  EXPECT_EQ(ThreeDigitsFrom(h.Ask(11, 10ms), 2), 523);
  EXPECT_EQ(ApplyControlLine(sim, "opacity-tenths live", 20ms).error, "");
  // Going back to live must drop the fixed 523; a value of at most 30 shows that it is gone.
  EXPECT_LE(ThreeDigitsFrom(h.Ask(11, 30ms), 2), 30);
  EXPECT_EQ(ApplyControlLine(sim, "ident 3,4,0x21", 40ms).error, "");
  // The three given numbers fill the last three bytes, while the mark 0x44 before them keeps its
  // default.
  EXPECT_EQ(h.Ask(14, 50ms), (Data{0, 0x44, 3, 4, 0x21}));
  EXPECT_EQ(ApplyControlLine(sim, "refuse-long-form", 60ms).error, "");
  EXPECT_EQ(h.Ask(16, 70ms)[0], 3);
  // Spaces before, after and between the words do not count.
  EXPECT_EQ(ApplyControlLine(sim, "  delay-ms   40  ", 80ms).error, "");
  EXPECT_EQ(sim.Settings().replyDelay, 40ms);
}

TEST(ControlLines, SilenceResumeAndTestsStartNow) {
  Harness h;
  Simulator& sim = h.Sim();
  EXPECT_EQ(ApplyControlLine(sim, "silence", 100ms).error, "");
  // The command is sent while the instrument is silent, so no bytes come back; the same code is
  // answered again after resume.
  EXPECT_TRUE(h.Send(10, 110ms).empty());
  EXPECT_EQ(ApplyControlLine(sim, "resume", 200ms).error, "");
  EXPECT_EQ(h.Ask(10, 210ms), (Data{1, 0, 0, 0, 0}));
  EXPECT_EQ(ApplyControlLine(sim, "start-max-speed", 300ms).error, "");
  // Asked at the very moment of the start, so the test must already show in the answer without any
  // delay.
  EXPECT_EQ(h.Ask(10, 300ms), (Data{2, 3, 0, 0, 0}));
  EXPECT_NE(ApplyControlLine(sim, "start-free-accel", 310ms).error, "") << "busy with a test";
  // The refused start must leave the running test in place: the second byte is still 3, as it was
  // before.
  EXPECT_EQ(h.Ask(10, 320ms)[1], 3);
}

TEST(ControlLines, ProgressAndBurstTakeTheirNumber) {
  Harness h;
  Simulator& sim = h.Sim();
  // Must come before the start below, because progress is refused only while no test runs.
  EXPECT_NE(ApplyControlLine(sim, "progress 50", 0ms).error, "") << "no test is running";
  EXPECT_EQ(ApplyControlLine(sim, "start-max-speed", 100ms).error, "");
  EXPECT_EQ(ApplyControlLine(sim, "progress 0x96", 200ms).error, "");
  // 0x96 is 9 * 16 + 6 = 150, and it comes back in the third byte.
  EXPECT_EQ(h.Ask(10, 240ms), (Data{2, 3, 150, 0, 0}));
  EXPECT_EQ(ApplyControlLine(sim, "burst 300", 300ms).error, "");
  // The burst is due at the time it was asked for and comes out as one write, not split into
  // pieces.
  const std::vector<Bytes> writes = sim.TakeDueWrites(300ms);
  // Stops the test here if nothing was written, since the next line reads the first element.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].size(), 300u);
  EXPECT_EQ(ApplyControlLine(sim, "silence", 400ms).error, "");
  EXPECT_NE(ApplyControlLine(sim, "burst 300", 410ms).error, "") << "silent";
}

TEST(ControlLines, ZeroModeCountsFromTheNextZeroSetting) {
  Harness h;
  EXPECT_EQ(ApplyControlLine(h.Sim(), "zero-mode 2", 0ms).error, "");
  // The first byte is the mode just set, 2, and not the default 4.
  EXPECT_EQ(h.Ask(1, 10ms), (Data{2, 1, 0, 0, 0}));
}

TEST(ControlLines, QuitAndBadLines) {
  Harness h;
  // Quitting is only reported in the outcome; acting on it is left to the caller.
  EXPECT_TRUE(ApplyControlLine(h.Sim(), "quit", 0ms).quit);
  for (const char* skipped : {"", "   ", "# a comment"}) {
    const ControlOutcome outcome = ApplyControlLine(h.Sim(), skipped, 0ms);
    EXPECT_FALSE(outcome.quit);
    EXPECT_EQ(outcome.error, "") << skipped;
  }
  // These cover unknown names, missing, unreadable or surplus values, numbers just past a limit
  // such as 256 and 4097, and command line forms: a leading "--" or the link, which cannot be
  // changed here.
  for (const char* bad :
       {"bogus", "delay-ms", "delay-ms x", "silence now", "refuse-long-form yes", "quit now",
        "delay-ms 10 20", "--delay-ms 10", "link /tmp/x", "progress", "progress 256", "progress x",
        "burst", "burst 0", "burst 4097", "burst -5", "digit-high-bits 0x0F"}) {
    // All the bad lines go to the same simulator, so the two checks after the loop cover them
    // together.
    const ControlOutcome outcome = ApplyControlLine(h.Sim(), bad, 0ms);
    EXPECT_NE(outcome.error, "") << bad;
    EXPECT_FALSE(outcome.quit) << bad;
  }
  // "delay-ms 10 20" has a usable first number; taking it before noticing the second would leave
  // 10 ms here.
  EXPECT_EQ(h.Sim().Settings().replyDelay, 0ms) << "a refused line changes nothing";
  EXPECT_TRUE(h.Sim().TakeDueWrites(0ms).empty()) << "a refused burst writes nothing";
}

}  // namespace
}  // namespace kestrova::sim::test
