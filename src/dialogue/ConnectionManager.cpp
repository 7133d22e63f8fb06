// The port scan and the link status lines. Each operation is one short list
// of steps; the scan order falls out of ChooseNextScanPort and the try count.
#include "dialogue/ConnectionManager.h"

#include <string>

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

const char* const kNotFoundMessage =
    "Устройство не обнаружено! Присоедините кабель,включите устройство и нажмите кнопку "
    "\"Связь\"";
const char* const kLinkLostText = "СВЯЗЬ ПРЕРВАНА.";

std::string PortLine(int32_t portNumber) { return "Порт:  COM" + std::to_string(portNumber); }

}  // namespace

ConnectionManager::ConnectionManager(InstrumentPort& port, Host& host, DialogueState& dialogue)
    : port_(port), host_(host), dialogue_(dialogue) {}

void ConnectionManager::Connect() {
  state_.ConnectTries = 0;
  state_.ConnectGauge = 0;
  state_.Connecting = true;
  dialogue_.LinkState = kLinkIdentifying;
  dialogue_.EmptyTickCount = 0;
  state_.LinkLost = false;
  host_.ClearLinkLost();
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
  dialogue_.LinkState = kLinkIdle;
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
  host_.StopPollTimer();
  if (state_.PortOpened) {
    // The instrument needs a pause between a close and the next open;
    // PortOpened stays true until TimerZadTimer has opened the next port.
    port_.Close();
    host_.StartDelayTimer();
  } else {
    state_.PortOpened = OpenPort(state_.ScanPort);
  }
}

void ConnectionManager::TimerZadTimer() noexcept {
  try {
    host_.StopDelayTimer();
    state_.PortOpened = OpenPort(state_.ScanPort);
  } catch (...) {
    // A failing display must not take the handler down; the scan goes on
    // with the next tick.
  }
}

bool ConnectionManager::OpenPort(int32_t portNumber) {
  state_.PortNumber = portNumber;
  const bool opened = port_.Open(portNumber, state_.BaudRate);
  host_.ShowPortLine(opened ? PortLine(portNumber) : "Не подключен");
  state_.IdentRequestCount = 0;
  state_.IdentTickCount = 0;
  // Started even on a failed open, so that the scan leaves this port after
  // the same nine ticks as any other.
  host_.StartPollTimer();
  return opened;
}

void ConnectionManager::ConnectStep() {
  if (state_.ConnectGauge < kGaugeFull) state_.ConnectGauge += kGaugeStepPerTick;
  host_.ShowGauge(state_.ConnectGauge);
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
  host_.ShowGauge(0);
}

void ConnectionManager::ShowIdentification(const TReplyFrame& frame) {
  host_.ShowPortLine(PortLine(state_.PortNumber) + "  Ветрокс Д " + std::to_string(frame.b3) +
                     " - " + std::to_string(frame.b4) + " верс: " + std::to_string(frame.b5 / 16) +
                     "." + std::to_string(frame.b5 % 16));
}

void ConnectionManager::DeviceNotFound() {
  host_.StopPollTimer();
  host_.ShowMessage(kNotFoundMessage);
}

void ConnectionManager::ReportLinkLoss() {
  // The port stays open and LinkState keeps its value: the operator
  // reconnects with "Связь".
  host_.StopPollTimer();
  state_.LinkLost = true;
  host_.ShowLinkLost(kLinkLostText);
}

void ConnectionManager::CloseOnExit() {
  host_.StopPollTimer();
  host_.StopDelayTimer();
  port_.Close();
}

}  // namespace kestrova
