// The operator's start commands: why a start is refused in each situation, and
// which test started at the instrument is taken up.
#include <gtest/gtest.h>

#include "display/TestCommands.h"
#include "support/DialoguePrinters.h"

namespace kestrova {
namespace {

// A situation at the moment the operator asks for a start. The lost link is a flag of its own
// because the link state can still be Polling when it is set.
struct RefusalCase {
  const char* name;
  LinkState linkState;
  uint8_t instrumentMode;
  bool linkLost;
  const char* refusal;  // nullptr: the start is queued
};

class StartRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The refusal is a text to show, and an empty optional means the start may go ahead.
TEST_P(StartRefusalTest, RefusesWithoutALinkOrWhileTheInstrumentIsNotReady) {
  const RefusalCase& c = GetParam();
  DialogueState dialogue;
  dialogue.LinkState = c.linkState;
  dialogue.InstrumentMode = c.instrumentMode;
  const std::optional<QString> refusal = StartRefusal(dialogue, c.linkLost);
  if (c.refusal == nullptr) {
    // The message is streamed only when the check fails, which is when the optional does hold a
    // text, so the dereference is never reached on an empty one.
    EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
  } else {
    EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
  }
}

// "Ready" is the baseline: polling, mode 1, link not lost. "LinkLost" differs from it in the flag
// alone and "Adjusting" in the mode alone, so each condition is shown to refuse by itself.
// "Identifying" has mode 1 and is still refused: a ready mode does not make up for an unfinished
// connection. "InATest" gets the text for a busy instrument, not the one for a missing link.
INSTANTIATE_TEST_SUITE_P(
    Situations, StartRefusalTest,
    ::testing::Values(
        RefusalCase{"NeverConnected", LinkState::Idle, 0, false, "Связь не установлена"},
        RefusalCase{"Identifying", LinkState::Identifying, 1, false, "Связь не установлена"},
        RefusalCase{"LinkLost", LinkState::Polling, 1, true, "Связь не установлена"},
        RefusalCase{"Adjusting", LinkState::Polling, 4, false, "Идет настройка прибора"},
        RefusalCase{"TestRunning", LinkState::Polling, 2, false, "Идет настройка прибора"},
        RefusalCase{"InATest", LinkState::FreeAccelTest, 2, false, "Идет настройка прибора"},
        RefusalCase{"Ready", LinkState::Polling, 1, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The instrument's reported state and the action expected from it; PendingAction::None means
// nothing is taken up.
struct AdoptionCase {
  const char* name;
  LinkState linkState;
  uint8_t instrumentMode;
  uint8_t instrumentSubMode;
  PendingAction adopted;
};

class AdoptableTestTest : public ::testing::TestWithParam<AdoptionCase> {};

// Three things must agree: the link is polling, the mode is 2 and the sub-mode names a test.
TEST_P(AdoptableTestTest, OnlyATestRunningAtTheInstrumentWhilePollingIsTakenUp) {
  const AdoptionCase& c = GetParam();
  DialogueState dialogue;
  dialogue.LinkState = c.linkState;
  dialogue.InstrumentMode = c.instrumentMode;
  dialogue.InstrumentSubMode = c.instrumentSubMode;
  EXPECT_EQ(AdoptableTest(dialogue), c.adopted);
}

// In mode 2, sub-mode 3 gives the maximum speed test and 2 the free acceleration test. The
// remaining cases break one condition at a time; "Ready" keeps sub-mode 3 but has mode 1, so the
// sub-mode alone starts nothing. A link state already in a test or fetching a result gives None,
// so the same test is not taken up twice.
INSTANTIATE_TEST_SUITE_P(
    Situations, AdoptableTestTest,
    ::testing::Values(
        AdoptionCase{"MaxSpeed", LinkState::Polling, 2, 3, PendingAction::MaxSpeedTest},
        AdoptionCase{"FreeAccel", LinkState::Polling, 2, 2, PendingAction::FreeAccelTest},
        AdoptionCase{"ZeroSettingIsNoTest", LinkState::Polling, 2, 1, PendingAction::None},
        AdoptionCase{"Ready", LinkState::Polling, 1, 3, PendingAction::None},
        AdoptionCase{"Identifying", LinkState::Identifying, 2, 3, PendingAction::None},
        AdoptionCase{"AlreadyInTheTest", LinkState::MaxSpeedTest, 2, 3, PendingAction::None},
        AdoptionCase{"FetchingAResult", LinkState::ResultFetch, 2, 2, PendingAction::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
