// The port scan and the link's events. Each operation is one short list
// of steps; the scan order falls out of ChooseNextScanPort and the try count.
#include "dialogue/ConnectionManager.h"

#include "diagnostics/CaughtException.h"
#include "dialogue/CommandCodes.h"

namespace kestrova {

namespace {

constexpr int32_t kLastScanPort = 8;
constexpr int32_t kScanAttempts = 9;
constexpr int32_t kGaugeFull = 100;
constexpr int32_t kGaugeStepPerTick = 2;
// Ticks waited before each identification request, and requests per port:
// requests go out on the 3rd and 6th tick, the scan moves on at the 9th.
constexpr int32_t kTicksBeforeIdentRequest = 2;
constexpr int32_t kIdentRequestsPerPort = 2;

}  // namespace

ConnectionManager::ConnectionManager(InstrumentPort& port, DialogueClock& clock,
                                     DialogueEvents& events, DialogueState& dialogue)
    : port_(port), clock_(clock), events_(events), dialogue_(dialogue) {}

void ConnectionManager::Connect() {
  state_.ConnectTries = 0;
  state_.ConnectGauge = 0;
  state_.Connecting = true;
  dialogue_.LinkState = LinkState::Identifying;
  dialogue_.EmptyTickCount = 0;
  state_.LinkLost = false;
  events_.LinkLossCleared();
  ScanNextPort();
}

void ConnectionManager::ScanNextPort() {
  state_.IdentRequestCount = 0;
  state_.IdentTickCount = 0;
  if (state_.ConnectTries < kScanAttempts) {
    // A port that cannot be opened is passed over at once, within this call.
    do {
      ++state_.ConnectTries;
      ChooseNextScanPort();
      ReopenPort();
    } while (!state_.PortOpened && state_.ConnectTries < kScanAttempts);
    if (state_.ConnectTries < kScanAttempts) return;
  }
  EndConnecting();
  dialogue_.LinkState = LinkState::Idle;
  DeviceNotFound();
}

void ConnectionManager::ChooseNextScanPort() {
  if (state_.ScanPort >= kLastScanPort) {
    state_.ScanPort = 1;
  } else if (state_.ScanPort == 1 && !state_.Com1Repeated) {
    // The first scan of a run gives COM1 a second chance with a fresh count.
    state_.Com1Repeated = true;
    state_.ConnectTries = 0;
  } else {
    ++state_.ScanPort;
  }
}

void ConnectionManager::ReopenPort() {
  clock_.StopPollTimer();
  if (state_.PortOpened) {
    // The instrument needs a pause between a close and the next open;
    // PortOpened stays true until TimerZadTimer has opened the next port.
    port_.Close();
    clock_.StartDelayTimer();
  } else {
    state_.PortOpened = OpenPort(state_.ScanPort);
  }
}

void ConnectionManager::TimerZadTimer() noexcept {
  try {
    clock_.StopDelayTimer();
    state_.PortOpened = OpenPort(state_.ScanPort);
  } catch (...) {
    // A failing display must not take the handler down; the scan goes on
    // with the next tick.
    LogCaughtException(LogArea::Dialogue, "the delayed open of the scanned port");
  }
}

bool ConnectionManager::OpenPort(int32_t portNumber) {
  state_.PortNumber = portNumber;
  const bool opened = port_.Open(portNumber, state_.BaudRate);
  if (opened) {
    events_.PortOpened(portNumber);
  } else {
    events_.PortNotOpened(portNumber);
  }
  state_.IdentRequestCount = 0;
  state_.IdentTickCount = 0;
  // Started even on a failed open, so that the scan leaves this port after
  // the same nine ticks as any other.
  clock_.StartPollTimer();
  return opened;
}

void ConnectionManager::ConnectStep() {
  if (state_.ConnectGauge < kGaugeFull) state_.ConnectGauge += kGaugeStepPerTick;
  events_.ConnectProgress(state_.ConnectGauge);
  if (state_.IdentTickCount < kTicksBeforeIdentRequest) {
    ++state_.IdentTickCount;
    return;
  }
  state_.IdentTickCount = 0;
  if (state_.IdentRequestCount < kIdentRequestsPerPort) {
    ++state_.IdentRequestCount;
    port_.SendCmd(command::kIdentification);
  } else {
    ScanNextPort();
  }
}

void ConnectionManager::EndConnecting() {
  state_.Connecting = false;
  state_.ConnectGauge = 0;
  events_.ConnectProgress(0);
}

void ConnectionManager::ShowIdentification(const TReplyFrame& frame) {
  events_.InstrumentIdentified(state_.PortNumber, frame.b3, frame.b4, frame.b5);
}

void ConnectionManager::DeviceNotFound() {
  clock_.StopPollTimer();
  events_.InstrumentNotFound();
}

void ConnectionManager::ReportLinkLoss() {
  // The port stays open and LinkState keeps its value: the operator
  // reconnects with "Связь".
  clock_.StopPollTimer();
  state_.LinkLost = true;
  events_.LinkLost();
}

void ConnectionManager::CloseOnExit() {
  clock_.StopPollTimer();
  clock_.StopDelayTimer();
  port_.Close();
}

}  // namespace kestrova
