// The 40 ms poll tick: drains the port into the receive ring, handles each reply
// frame by LinkState and PollStep, counts silence and sends what the state asks.
#pragma once

#include <cstdint>

#include "dialogue/ConnectionManager.h"
#include "dialogue/DialogueEvents.h"
#include "dialogue/DialogueState.h"
#include "link/InstrumentPort.h"
#include "link/Protokol.h"

namespace kestrova {

class PollCycle {
 public:
  PollCycle(InstrumentPort& port, DialogueEvents& events, DialogueState& dialogue,
            ConnectionManager& connection);

  // Timer2's handler. An error anywhere in it ends that tick only; the next
  // tick starts from the state as it was left.
  void Timer2Timer() noexcept;

 private:
  void RunTick();
  void ReceiveBytes(int32_t waiting);
  void CountSilentTick();
  void RunSchedule();
  void CarryOutPendingAction();
  void SendResultRequest();
  // From polling into the test the operator (or the instrument) started.
  void EnterTestState();

  // A reply is attributed to a request by timing, not by content: PollStep
  // says what the frame answers.
  void HandleFrame(const TReplyFrame& frame);
  void HandleIdentification(const TReplyFrame& frame);
  void HandleLiveReply(const TReplyFrame& frame);
  void HandleTestReply(const TReplyFrame& frame);
  void HandleTestStatus(const TReplyFrame& frame);
  void HandleResult(const TReplyFrame& frame);
  void StoreStatus(const TReplyFrame& frame);
  void AddTracePoint();
  void SendTestRequest(uint8_t code);

  InstrumentPort& port_;
  DialogueEvents& events_;
  DialogueState& dialogue_;
  ConnectionManager& connection_;
  TProtokol protokol_;            // never cleared, also not when the scan moves to another port
  bool testRequestSent_ = false;  // a test request went out in this tick
};

}  // namespace kestrova
