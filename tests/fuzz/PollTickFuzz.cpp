// Fuzz target: the poll tick fed arbitrary replies from every dialogue state,
// mixed with "Связь", delayed opens and operator actions between the ticks.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "dialogue/Engine.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace kestrova;
using kestrova::fuzzing::FuzzBytes;

// A port whose opens succeed or fail as the input says and whose reads hand
// over the bytes the input put on the line.
class FuzzPort : public InstrumentPort {
 public:
  explicit FuzzPort(FuzzBytes& input) : input_(input) {}
  bool Open(int32_t, int32_t) override {
    if (!open_) open_ = (input_.Byte() & 1) != 0;
    return open_;
  }
  bool Close() override {
    open_ = false;
    return true;
  }
  int32_t BytesWaiting() override { return open_ ? static_cast<int32_t>(line_.size()) : 0; }
  int32_t ReadData(uint8_t* buffer, int32_t count) override {
    int32_t read = 0;
    for (; read < count && !line_.empty(); ++read) {
      buffer[read] = line_.front();
      line_.pop_front();
    }
    return read;
  }
  // The program sends codes 1 to 7 and 10 to 16, never 8, 9 or above 16.
  bool SendCmd(uint8_t code) override {
    FUZZ_CHECK((code >= 1 && code <= 7) || (code >= 10 && code <= 16));
    return open_;
  }

  void Put(const std::vector<uint8_t>& bytes) {
    line_.insert(line_.end(), bytes.begin(), bytes.end());
  }

 private:
  FuzzBytes& input_;
  bool open_ = false;
  std::deque<uint8_t> line_;
};

// Keeps the timers' state so that a delayed open fires only after the scan
// asked for one, as TimerZad does; the ticks are the input's.
class DelayTrackingClock : public DialogueClock {
 public:
  void StartPollTimer() override {}
  void StopPollTimer() override {}
  void StartDelayTimer() override { delayTimerRunning = true; }
  void StopDelayTimer() override { delayTimerRunning = false; }

  bool delayTimerRunning = false;
};

// Displays nothing, but checks what the events carry.
class CheckedEvents : public DialogueEvents {
 public:
  void PortOpened(int32_t portNumber) override { CheckPort(portNumber); }
  void PortNotOpened(int32_t portNumber) override { CheckPort(portNumber); }
  void InstrumentIdentified(int32_t portNumber, uint8_t, uint8_t, uint8_t) override {
    CheckPort(portNumber);
  }
  void InstrumentNotFound() override {}
  void LinkLost() override {}
  void LinkLossCleared() override {}
  void ConnectProgress(int32_t percent) override { FUZZ_CHECK(percent >= 0 && percent <= 100); }
  void ReceiveOverflow() override {}
  void ReadingsUpdated() override {}
  void MaxSpeedTracePoint() override {}
  void FreeAccelTracePoint() override {}
  void MeasurementTraceBegins(int32_t) override {}
  void MaxSpeedResultArrived() override {}
  void FreeAccelResultArrived() override {}

 private:
  static void CheckPort(int32_t portNumber) { FUZZ_CHECK(portNumber >= 1 && portNumber <= 8); }
};

constexpr std::array<LinkState, 6> kStartStates = {
    LinkState::Idle,          LinkState::Polling,     LinkState::MaxSpeedTest,
    LinkState::FreeAccelTest, LinkState::ResultFetch, LinkState::ResultWait};

// The largest PollStep each state reaches; states 0 and 1 keep whatever
// PollStep they were entered with.
int32_t LastPollStep(LinkState linkState) {
  switch (linkState) {
    case LinkState::Polling:
      return 9;
    case LinkState::MaxSpeedTest:
    case LinkState::FreeAccelTest:
    case LinkState::ResultFetch:
      return 1;
    case LinkState::ResultWait:
      return 5;
    default:
      return 9;
  }
}

// A dialogue as a run could have left it between two ticks.
void SetStartState(DialogueState& d, FuzzBytes& input) {
  d.LinkState = kStartStates[input.Byte() % kStartStates.size()];
  d.PollStep = input.Byte() % (LastPollStep(d.LinkState) + 1);
  d.PendingAction = static_cast<PendingAction>(input.Byte() % 4);
  d.ResultKind = static_cast<ResultKind>(input.Byte() % 3);
  const uint8_t flags = input.Byte();
  d.TestStartPending = (flags & 1) != 0;
  d.ShortResultFormat = (flags & 2) != 0;
  d.TraceArmed = (flags & 4) != 0;
  d.InstrumentProgress = input.Byte();
  d.EmptyTickCount = input.Byte() % 20;
}

// A well-formed reply around five data bytes from the input: arbitrary bytes
// seldom make one, and the states past identification need them.
std::vector<uint8_t> ValidFrame(FuzzBytes& input) {
  std::vector<uint8_t> frame = {0xAA};
  uint8_t check = 0xAA ^ 0xA5;
  for (int i = 0; i < 5; ++i) {
    frame.push_back(input.Byte());
    check ^= frame.back();
  }
  frame.push_back(input.Byte());  // not examined
  frame.push_back(check);
  return frame;
}

void CheckInvariants(const Engine& engine) {
  const DialogueState& d = engine.dialogue;
  const ConnectionState& c = engine.connection.State();
  const bool knownState =
      d.LinkState == LinkState::Idle || d.LinkState == LinkState::Identifying ||
      d.LinkState == LinkState::Polling || d.LinkState == LinkState::MaxSpeedTest ||
      d.LinkState == LinkState::FreeAccelTest || d.LinkState == LinkState::ResultFetch ||
      d.LinkState == LinkState::ResultWait;
  FUZZ_CHECK(knownState);
  if (d.LinkState != LinkState::Idle && d.LinkState != LinkState::Identifying) {
    FUZZ_CHECK(d.PollStep >= 0 && d.PollStep <= LastPollStep(d.LinkState));
  }
  FUZZ_CHECK(d.PendingAction >= PendingAction::None &&
             d.PendingAction <= PendingAction::MaxSpeedTest);
  FUZZ_CHECK(d.ResultKind >= ResultKind::None && d.ResultKind <= ResultKind::FreeAccel);
  FUZZ_CHECK(d.EmptyTickCount >= 0);
  // Identifying and connecting begin and end together.
  FUZZ_CHECK((d.LinkState == LinkState::Identifying) == c.Connecting);
  FUZZ_CHECK(c.ConnectGauge >= 0 && c.ConnectGauge <= 100);
  FUZZ_CHECK(c.Connecting || c.ConnectGauge == 0);
  FUZZ_CHECK(c.ScanPort >= 0 && c.ScanPort <= 8);
  FUZZ_CHECK(c.ConnectTries >= 0 && c.ConnectTries <= 9);
  FUZZ_CHECK(c.IdentRequestCount >= 0 && c.IdentRequestCount <= 2);
  FUZZ_CHECK(c.IdentTickCount >= 0 && c.IdentTickCount <= 2);
}

enum Step : uint8_t {
  kTickWithBytes,
  kTickWithFrame,
  kSilentTick,
  kConnect,
  kDelayedOpen,
  kOperatorAction,
  kStepKinds
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  FuzzPort port(input);
  DelayTrackingClock clock;
  CheckedEvents events;
  Engine engine(port, clock, events);
  SetStartState(engine.dialogue, input);
  CheckInvariants(engine);

  while (!input.Empty()) {
    switch (input.Byte() % kStepKinds) {
      case kTickWithBytes:
        port.Put(input.Run(input.Byte()));
        engine.poll.Timer2Timer();
        break;
      case kTickWithFrame:
        port.Put(ValidFrame(input));
        engine.poll.Timer2Timer();
        break;
      case kSilentTick:
        engine.poll.Timer2Timer();
        break;
      case kConnect:
        engine.connection.Connect();
        break;
      case kDelayedOpen:
        if (clock.delayTimerRunning) engine.connection.TimerZadTimer();
        break;
      case kOperatorAction:
        engine.dialogue.PendingAction = static_cast<PendingAction>(input.Byte() % 4);
        break;
    }
    CheckInvariants(engine);
  }
  return 0;
}
