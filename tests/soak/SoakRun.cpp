// The soak's episodes: live polling, a test, a silence and the reconnection,
// repeated until enough frames and reconnections have passed.
#include "soak/SoakRun.h"

#include <QElapsedTimer>
#include <filesystem>

#include "dialogue/ReplyCodes.h"
#include "support/RunEventLoop.h"

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;

// Drives the dialogue through repeated episodes against a simulator in a temporary folder, then
// compares what was accepted with the simulator's log. Each episode polls, runs one test, forces a
// link loss and identifies again. Waiting is done by running the event loop, so the dialogue's
// timers advance meanwhile. A failed identification or a silence without link loss ends the run,
// while a test without a result is only noted.
constexpr int kLastPort = 8;
constexpr auto kLivePhase = 6s;
constexpr auto kLiveAfterTest = 1s;
constexpr auto kScanLimit = 10s;
constexpr auto kReadyLimit = 5s;
constexpr auto kTestLimit = 15s;
constexpr auto kLinkLossLimit = 5s;
constexpr auto kLogSettle = 200ms;
constexpr int kMostScansPerReconnect = 3;
// A bound on the whole run, far above what the episodes take.
constexpr int64_t kSlowestFramesPerSecond = 5;
constexpr auto kSlowestReconnect = 15s;

const QStringList kFaults = {"--noise-rate", "0.05", "--corrupt-rate", "0.02",
                             "--split-rate", "0.05", "--split-gap-ms", "15",
                             "--late-rate",  "0.02"};
// Short tests, so that each episode passes through every dialogue state.
const QStringList kShortTests = {"--free-accel-ms", "1400", "--max-speed-ms", "1000"};
// What the simulator says of itself, on the one port it is linked as.
constexpr Identification kIdentification{1, 2, 15, 0x12};

QStringList SimSwitches(uint32_t seed) {
  return kFaults + kShortTests + QStringList{"--seed", QString::number(seed)};
}

// The closing slash lets a port name be appended directly, as the COM2 to COM8 links are.
std::string FolderWithSeparator(const QTemporaryDir& folder) {
  return folder.path().toStdString() + "/";
}

}  // namespace

// The simulator's link is named COM1 inside the same folder the port device is given, so opening
// port 1 reaches the simulator.
SoakRun::SoakRun(const SoakTargets& targets, uint32_t seed)
    : targets_(targets),
      sim_(folder_.filePath(QStringLiteral("COM1")), folder_.filePath(QStringLiteral("sim.log")),
           SimSwitches(seed)),
      serial_(MakeSystemPortDevice(FolderWithSeparator(folder_))),
      frames_(static_cast<size_t>(targets.frames) * 2) {
  // COM2 to COM8 lead nowhere: a scan never reaches a real port of the machine.
  for (int port = 2; port <= kLastPort; ++port) {
    std::filesystem::create_symlink("/nonexistent/kestrova-port",
                                    FolderWithSeparator(folder_) + "COM" + std::to_string(port));
  }
  port_.Watch(engine_.dialogue);
  timers_.Drive(engine_);
  display_.expectedIdentification = kIdentification;
  // Acts only on a request from LoseTheLink, and clears it after sending, so one request gives one
  // silence. An update outside Polling leaves the request waiting.
  display_.onLiveDisplay = [this] {
    if (!silenceWanted_ || engine_.dialogue.LinkState != LinkState::Polling) return;
    // Poll step 7: the chamber temperature, the last reply of the cycle, has
    // been handled, and the next request goes out two ticks from now.
    sim_.Control("silence");
    silenceWanted_ = false;
  };
}

// The callback captures this object, so it is dropped before closing the connection and destroying
// the members.
SoakRun::~SoakRun() {
  display_.onLiveDisplay = nullptr;
  engine_.connection.CloseOnExit();
}

// Both targets must be met: with 900 frames and 6 reconnects, a run past 900 frames still goes on
// to its sixth reconnect.
bool SoakRun::TargetsReached() const {
  return static_cast<int64_t>(frames_.Accepted().size()) >= targets_.frames &&
         figures_.reconnects >= targets_.reconnects;
}

SoakFigures SoakRun::Run() {
  QElapsedTimer clock;
  clock.start();
  // For 900 frames and 6 reconnects this gives 180 s + 90 s = 270 s. It is checked only between
  // episodes, so one already begun runs to its end.
  const auto limit = std::chrono::seconds(targets_.frames / kSlowestFramesPerSecond) +
                     targets_.reconnects * kSlowestReconnect;
  if (!sim_.Ready()) NoteTrouble("the simulator did not start");
  bool dialogueSound = figures_.trouble.empty() && Identify();
  PendingAction nextTest = PendingAction::FreeAccelTest;
  while (dialogueSound && !TargetsReached() && std::chrono::milliseconds(clock.elapsed()) < limit) {
    RunEventLoopFor(kLivePhase);
    RunTest(nextTest);
    nextTest = nextTest == PendingAction::FreeAccelTest ? PendingAction::MaxSpeedTest
                                                        : PendingAction::FreeAccelTest;
    RunEventLoopFor(kLiveAfterTest);
    dialogueSound = LoseTheLink();
    // Sent even when no loss was seen, and before Identify, which needs a simulator that answers.
    sim_.Control("resume");
    dialogueSound = dialogueSound && Identify();
    if (!dialogueSound) break;
    ++figures_.reconnects;
    // The baseline follows one whole episode, so memory first taken up by polling, a test or a
    // reconnection is not counted as growth.
    if (figures_.reconnects == 1) figures_.afterFirstReconnect = CurrentMemoryUse();
  }
  // Measured before the log is read, which would add its own memory to the figure.
  figures_.atEnd = CurrentMemoryUse();
  figures_.completed = dialogueSound && TargetsReached();
  figures_.duration = std::chrono::seconds(clock.elapsed() / 1000);
  if (!figures_.completed) {
    if (dialogueSound) NoteTrouble("out of time");
    folder_.setAutoRemove(false);
    figures_.keptFolder = folder_.path().toStdString();
  }

  engine_.connection.CloseOnExit();
  RunEventLoopFor(kLogSettle);
  // The port looks at the state only when a tick begins, so what the last tick left needs this
  // extra look before the comparison.
  readings_.Look(engine_.dialogue);
  const SentFrames sent = ReadSentFrames(sim_.ReadLog());
  figures_.framesSent = sent.framesSent;
  figures_.framesAccepted = static_cast<int64_t>(frames_.Accepted().size());
  figures_.faults = sent.faults;
  figures_.mismatches = Compare(frames_.Accepted(), readings_.Accepted(), sent);
  figures_.wrongIdentifications = display_.wrongIdentifications;
  figures_.resultsShown = display_.resultsShown;
  figures_.overflowMessages = display_.overflowMessages;
  figures_.notFoundMessages = display_.notFoundMessages;
  return figures_;
}

void SoakRun::NoteTrouble(const std::string& what) {
  figures_.trouble += (figures_.trouble.empty() ? "" : "; ") + what;
}

bool SoakRun::Identify() {
  for (int scan = 0; scan < kMostScansPerReconnect; ++scan) {
    engine_.connection.Connect();
    const DialogueState& d = engine_.dialogue;
    // The wait also ends when the scan stops or time runs out, hence the separate check of the
    // state below.
    RunEventLoopUntil(
        [&] { return d.LinkState == LinkState::Polling || !engine_.connection.State().Connecting; },
        kScanLimit);
    if (d.LinkState == LinkState::Polling) return true;
    // Both identification requests on COM1 went unanswered or came back
    // corrupted; the operator presses "Связь" again.
    ++figures_.scansGivenUp;
  }
  NoteTrouble("no identification after " + std::to_string(kMostScansPerReconnect) + " scans");
  return false;
}

void SoakRun::RunTest(PendingAction action) {
  const DialogueState& d = engine_.dialogue;
  const bool ready = RunEventLoopUntil(
      [&] { return d.LinkState == LinkState::Polling && d.InstrumentMode == reply::kModeReady; },
      kReadyLimit);
  // An instrument not ready in time skips this test without noting trouble; Run still switches to
  // the other kind for the next episode.
  if (!ready) return;
  // The counter runs over the whole soak, so it is read before the test is queued and a rise marks
  // the result.
  const int64_t resultsBefore = display_.resultsShown;
  engine_.dialogue.PendingAction = action;
  ++figures_.testsStarted;
  if (!RunEventLoopUntil([&] { return display_.resultsShown > resultsBefore; }, kTestLimit)) {
    NoteTrouble("test " + std::to_string(figures_.testsStarted) + " gave no result, link state " +
                std::to_string(static_cast<int32_t>(d.LinkState)));
  }
}

bool SoakRun::LoseTheLink() {
  silenceWanted_ = true;
  const bool lost =
      RunEventLoopUntil([&] { return engine_.connection.State().LinkLost; }, kLinkLossLimit);
  // Withdrawn even after a timeout, or a later display update could silence the simulator after
  // Run has resumed it.
  silenceWanted_ = false;
  if (!lost) {
    NoteTrouble("a silence brought no link loss, link state " +
                std::to_string(static_cast<int32_t>(engine_.dialogue.LinkState)));
  }
  return lost;
}

}  // namespace kestrova::test
