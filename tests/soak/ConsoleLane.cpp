// A record is handed over after the tick that showed its result has
// returned, as the window does, so what Append costs shows in the period of
// the tick after it.
#include "soak/ConsoleLane.h"

#include <algorithm>
#include <cmath>

#include "archive/ArchiveFixtures.h"
#include "dialogue/ReplyCodes.h"
#include "soak/StationFaults.h"
#include "support/RunEventLoop.h"

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;
using Millis = std::chrono::duration<double, std::milli>;

// Short tests, so that the console hands over a record every few seconds.
const QStringList kShortTests = {"--free-accel-ms", "1400", "--max-speed-ms", "1000"};
// Also the longest the console idles, event loop permitting, between the instrument being ready
// and the next test being queued.
constexpr auto kStarterPeriod = 200ms;
// A test with no result by then is given up, and the next one started.
constexpr auto kTestLimit = 30s;
constexpr int kMostScans = 3;
// With kMostScans, this bounds the waiting in Identify to about 30 s.
constexpr auto kScanLimit = 10s;
constexpr int kPointsPerMeasurement = 60;

// The value below which the share q of the sorted values lies.
double Quantile(std::vector<double> values, double q) {
  // Without values the figure is 0, so a phase that saw no tick reads as 0 ms beside a tick count
  // of 0.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The nearest rank, counted from 1: of 150 values q = 0.99 gives 148.5, rounded up to the 149th,
  // and q = 1 gives the largest. The clamp keeps a rank of 0 from becoming index -1.
  const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

ConsoleLane::ConsoleLane(const QString& programFolder, const ArchiveSettings& settings)
    : session_(kShortTests), archive_(std::make_unique<Archive>(programFolder, settings)) {
  // Figures takes the front of this list as its first phase, so the list must never be empty.
  phaseChanges_.emplace_back(std::chrono::steady_clock::now(), phase_);
  session_.events.onEvent = [this](const std::string& event) {
    const DialogueState& d = session_.engine.dialogue;
    if (event == "free-accel result") {
      HandOver(TestKind::FreeAcceleration, d.FreeAccelResult, d.FreeAccelVerdict);
    } else if (event == "max-speed result") {
      HandOver(TestKind::MaxSpeed, d.MaxSpeedResult, d.MaxSpeedVerdict);
    }
  };
  // With context_ as receiver the slots run in the console's own thread, whichever thread the
  // archive emits from, so the figures need no lock. The ids form a set: a record reported twice
  // counts once.
  QObject::connect(archive_.get(), &Archive::RecordDelivered, &context_,
                   [this](const QString& id) { delivered_.insert(id); });
  QObject::connect(archive_.get(), &Archive::RecordRefused, &context_,
                   [this] { ++figures_.refused; });
  QObject::connect(archive_.get(), &Archive::AvailabilityChanged, &context_,
                   [this](bool available) {
                     // An outage is counted when it begins and measured when it ends. The -1 marks
                     // that none is open, so an archive that reports itself available without an
                     // outage before it changes nothing.
                     if (!available) {
                       ++figures_.outages;
                       unavailableSinceMs_ = MonotonicMs();
                     } else if (unavailableSinceMs_ >= 0) {
                       figures_.longestOutageMs =
                           std::max(figures_.longestOutageMs, MonotonicMs() - unavailableSinceMs_);
                       unavailableSinceMs_ = -1;
                     }
                   });
  starter_.setInterval(kStarterPeriod);
  QObject::connect(&starter_, &QTimer::timeout, &context_, [this] { StartTestWhenReady(); });
}

// session_ is declared first and so destroyed last; an event raised while it closes would
// otherwise reach the archive and the figures after they are gone.
ConsoleLane::~ConsoleLane() { session_.events.onEvent = nullptr; }

bool ConsoleLane::Identify() {
  if (!session_.sim.Ready()) return false;
  for (int scan = 0; scan < kMostScans; ++scan) {
    session_.engine.connection.Connect();
    const DialogueState& d = session_.engine.dialogue;
    // Ends early in both directions: when polling begins, or when the scan gives up, so that the
    // next one need not wait out the limit.
    RunEventLoopUntil(
        [&] {
          return d.LinkState == LinkState::Polling ||
                 !session_.engine.connection.State().Connecting;
        },
        kScanLimit);
    if (d.LinkState == LinkState::Polling) {
      starter_.start();
      return true;
    }
  }
  return false;
}

// The times are taken in rising order from the same clock as the ticks' starts, which Figures
// relies on to walk both lists once.
void ConsoleLane::SetPhase(ConsolePhase phase) {
  phase_ = phase;
  phaseChanges_.emplace_back(std::chrono::steady_clock::now(), phase);
}

void ConsoleLane::StartTestWhenReady() {
  if (phase_ != ConsolePhase::Idle && phase_ != ConsolePhase::During) return;
  const auto now = std::chrono::steady_clock::now();
  // One test at a time. One that reaches the limit is counted as without a result, and this same
  // call may go on to start the next.
  if (testRunning_) {
    if (now - testStarted_ < kTestLimit) return;
    ++figures_.testsWithoutResult;
    testRunning_ = false;
  }
  DialogueState& d = session_.engine.dialogue;
  // An instrument still busy, or a command not yet taken up, just means trying again at the
  // starter's next timeout.
  if (d.LinkState != LinkState::Polling || d.InstrumentMode != reply::kModeReady ||
      d.PendingAction != PendingAction::None) {
    return;
  }
  // The operator's command, queued for the tick as the window queues it.
  d.PendingAction = nextTest_;
  // Changed only once a test has really been queued, so the two kinds alternate however many
  // attempts were turned away.
  nextTest_ = nextTest_ == PendingAction::FreeAccelTest ? PendingAction::MaxSpeedTest
                                                        : PendingAction::FreeAccelTest;
  testRunning_ = true;
  testStarted_ = now;
}

// Called inside the tick that showed the result: the record is made and
// handed over once that tick has returned.
void ConsoleLane::HandOver(TestKind kind, int32_t resultTenths, int32_t verdict) {
  // Cleared at once, not in the deferred part, so the starter is free to queue the next test.
  testRunning_ = false;
  // The values are captured by copy, as the dialogue's state may have moved on by the time this
  // runs. The timer is bound to context_, so nothing runs once that is destroyed.
  QTimer::singleShot(0, &context_, [this, kind, resultTenths, verdict] {
    // After EndArchive a late result is dropped and not counted as handed over, so WaitForDelivery
    // never waits for it.
    if (!archive_) return;
    // The count rises only after Append, so the first record gets number 1, the next 2, and no two
    // share a vehicle.
    TestRecord record = SampleRecord(
        kComputer, kVehiclePrefix + QString::number(figures_.handed + 1), kPointsPerMeasurement);
    record.kind = kind;
    record.endedAt = QDateTime::currentDateTime();
    record.result = TestResult{resultTenths, ShownKThousandths(resultTenths), verdict, {}};
    const auto before = std::chrono::steady_clock::now();
    archive_->Append(record);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - before)
                          .count();
    ++figures_.handed;
    // The phase at the Append decides, not the one the test began in. Whatever is not Idle counts
    // as During, a test finishing in After included, unlike the ticks, which are dropped there.
    const bool idle = phase_ == ConsolePhase::Idle;
    int64_t& longest = idle ? figures_.longestAppendUsIdle : figures_.longestAppendUsDuring;
    longest = std::max<int64_t>(longest, took);
    ++(idle ? figures_.appendsIdle : figures_.appendsDuring);
  });
}

// Refused records end the wait but not with success: of 20 handed over, 18 delivered and 2 refused
// stop it at once and give false. With none handed over it is true immediately.
bool ConsoleLane::WaitForDelivery(std::chrono::milliseconds limit) {
  RunEventLoopUntil([this] { return delivered_.size() + figures_.refused >= figures_.handed; },
                    limit);
  return delivered_.size() >= figures_.handed;
}

void ConsoleLane::EndArchive() { archive_.reset(); }

// The starter goes first, so that no test is queued on a link being closed.
void ConsoleLane::Finish() {
  starter_.stop();
  session_.Finish();
}

ConsoleFigures ConsoleLane::Figures() const {
  ConsoleFigures figures = figures_;
  figures.delivered = static_cast<int>(delivered_.size());
  // Each tick's period, counted in the phase its later tick fell in.
  std::vector<double> idle;
  std::vector<double> during;
  const std::vector<PortTick>& ticks = session_.port.ticks;
  size_t change = 0;
  ConsolePhase phase = phaseChanges_.front().second;
  for (size_t i = 1; i < ticks.size(); ++i) {
    // Catches up with every phase change up to this tick. With During set at 1000 ms, ticks at 980
    // and 1020 ms give a period of 40 ms that counts as During.
    while (change < phaseChanges_.size() && phaseChanges_[change].first <= ticks[i].start) {
      phase = phaseChanges_[change++].second;
    }
    const double period = Millis(ticks[i].start - ticks[i - 1].start).count();
    // Periods in Starting and After fall into neither list, so finding the instrument and the last
    // deliveries do not colour the comparison.
    if (phase == ConsolePhase::Idle) idle.push_back(period);
    if (phase == ConsolePhase::During) during.push_back(period);
  }
  figures.ticksIdle = static_cast<int64_t>(idle.size());
  figures.ticksDuring = static_cast<int64_t>(during.size());
  figures.tickP99MsIdle = Quantile(idle, 0.99);
  figures.tickP99MsDuring = Quantile(during, 0.99);
  figures.tickMaxMsIdle = Quantile(idle, 1.0);
  figures.tickMaxMsDuring = Quantile(during, 1.0);
  return figures;
}

}  // namespace kestrova::test
