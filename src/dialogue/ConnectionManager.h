// The connection manager: scans COM1 to COM8 for the instrument, reports the port,
// the identification, a fruitless scan and a lost link, and closes the port.
#pragma once

#include <cstdint>

#include "dialogue/DialogueClock.h"
#include "dialogue/DialogueEvents.h"
#include "dialogue/DialogueState.h"
#include "link/InstrumentPort.h"
#include "link/Protokol.h"

namespace kestrova {

// Every field keeps its value from one connection attempt to the next; only
// the operations below change them.
struct ConnectionState {
  int32_t PortNumber = 1;   // the port given to the last OpenPort
  int32_t BaudRate = 9600;  // never changed
  int32_t ScanPort = 0;     // 1 to 8 once a scan has run
  int32_t ConnectTries = 0;
  bool Com1Repeated = false;  // set once per run
  bool PortOpened = false;    // outcome of the scan's last open
  bool Connecting = false;
  int32_t ConnectGauge = 0;
  int32_t IdentTickCount = 0;
  int32_t IdentRequestCount = 0;
  bool LinkLost = false;
};

class ConnectionManager {
 public:
  ConnectionManager(InstrumentPort& port, DialogueClock& clock, DialogueEvents& events,
                    DialogueState& dialogue);

  const ConnectionState& State() const { return state_; }

  // "Связь": starts a scan from wherever the last one stopped.
  void Connect();
  // TimerZad's handler: the delayed open of the port the scan chose.
  void TimerZadTimer() noexcept;
  bool OpenPort(int32_t portNumber);
  // Once per poll tick while Connecting: gauge, identification requests, next port.
  void ConnectStep();
  // The attempt has ended, found or not: the gauge goes back to 0.
  void EndConnecting();
  void ShowIdentification(const TReplyFrame& frame);
  void ReportLinkLoss();
  // The last steps of closing the main window: after this neither timer runs
  // and the port is closed, so the port object may go.
  void CloseOnExit();

 private:
  // Moves the scan on to its next port, or gives up after nine attempts.
  void ScanNextPort();
  void ChooseNextScanPort();
  void ReopenPort();
  void DeviceNotFound();

  InstrumentPort& port_;
  DialogueClock& clock_;
  DialogueEvents& events_;
  DialogueState& dialogue_;
  ConnectionState state_;
};

}  // namespace kestrova
