// The poll tick in the fixed order of its steps, and the frame handling of each
// dialogue state. Display work is the display's; this file only says when.
#include "dialogue/PollCycle.h"

#include <vector>

#include "diagnostics/CaughtException.h"
#include "dialogue/CommandCodes.h"
#include "dialogue/ReplyCodes.h"

namespace kestrova {

namespace {

constexpr int32_t kLastLiveStep = 9;
constexpr int32_t kStatusReplyStep = 1;  // also the step at which a test awaits opacity
constexpr int32_t kLiveDisplayStep = 7;
constexpr int32_t kActionStep = 9;
constexpr int32_t kResultWaitLastStep = 5;

constexpr int32_t kLinkLossSilentTicks = 20;

bool InTest(LinkState linkState) {
  return linkState == LinkState::MaxSpeedTest || linkState == LinkState::FreeAccelTest;
}

// During a test the status is asked again after 5, 10 and 15 silent ticks.
bool StatusReaskDue(int32_t emptyTicks) {
  return emptyTicks == 5 || emptyTicks == 10 || emptyTicks == 15;
}

}  // namespace

PollCycle::PollCycle(InstrumentPort& port, DialogueEvents& events, DialogueState& dialogue,
                     ConnectionManager& connection)
    : port_(port), events_(events), dialogue_(dialogue), connection_(connection) {}

void PollCycle::Timer2Timer() noexcept {
  try {
    RunTick();
  } catch (...) {
    // Nothing is restored: the next tick carries on from here.
    LogCaughtException(LogArea::Dialogue, "the poll tick");
  }
}

void PollCycle::RunTick() {
  testRequestSent_ = false;
  const int32_t waiting = port_.BytesWaiting();
  if (waiting > 0) {
    ReceiveBytes(waiting);
  } else {
    CountSilentTick();
  }
  RunSchedule();
}

void PollCycle::ReceiveBytes(int32_t waiting) {
  std::vector<uint8_t> buffer(static_cast<size_t>(waiting));
  const int32_t got = port_.ReadData(buffer.data(), waiting);
  for (int32_t i = 0; i < got; ++i) {
    // A full ring loses the byte, and the operator is told of each loss; the
    // rest of the read is offered all the same.
    if (!protokol_.Push(buffer[static_cast<size_t>(i)])) events_.ReceiveOverflow();
  }
  while (protokol_.ParseFrame()) HandleFrame(protokol_.ReplyFrame);
  // Any byte proves the line alive, whether or not it completed a frame.
  dialogue_.EmptyTickCount = 0;
}

void PollCycle::CountSilentTick() {
  DialogueState& d = dialogue_;
  if (d.LinkState > LinkState::Identifying) {
    ++d.EmptyTickCount;
    // Timer2 stops, but this tick still runs to its end.
    if (d.EmptyTickCount == kLinkLossSilentTicks) connection_.ReportLinkLoss();
  }
  // A trace keeps moving while the opacity reply is awaited.
  if (d.PollStep == kStatusReplyStep) {
    if (d.LinkState == LinkState::FreeAccelTest) events_.FreeAccelTracePoint();
    if (d.LinkState == LinkState::MaxSpeedTest) events_.MaxSpeedTracePoint();
  }
  if (InTest(d.LinkState) && StatusReaskDue(d.EmptyTickCount)) {
    d.PollStep = 0;
    port_.SendCmd(command::kStatus);
  }
}

void PollCycle::RunSchedule() {
  DialogueState& d = dialogue_;
  if (d.LinkState == LinkState::Polling) {
    if (d.PollStep == 0) port_.SendCmd(command::kStatus);
    if (d.PollStep == kLiveDisplayStep) events_.ReadingsUpdated();
    if (d.PollStep == kActionStep) CarryOutPendingAction();
    d.PollStep = d.PollStep < kLastLiveStep ? d.PollStep + 1 : 0;
  }
  if (d.LinkState == LinkState::ResultFetch) d.PollStep = d.PollStep == 0 ? 1 : 0;
  if (d.LinkState == LinkState::ResultWait) {
    if (d.PollStep < kResultWaitLastStep) {
      ++d.PollStep;
    } else {
      d.PollStep = 0;
      d.LinkState = LinkState::ResultFetch;
    }
  }
  if (d.LinkState == LinkState::ResultFetch) SendResultRequest();
  if (connection_.State().Connecting) connection_.ConnectStep();
}

void PollCycle::CarryOutPendingAction() {
  DialogueState& d = dialogue_;
  switch (d.PendingAction) {
    case PendingAction::ZeroSetting:
      port_.SendCmd(command::kZeroSetting);
      break;
    case PendingAction::FreeAccelTest:
      port_.SendCmd(command::kStartFreeAccelTest);
      break;
    case PendingAction::MaxSpeedTest:
      port_.SendCmd(command::kStartMaxSpeedTest);
      break;
    case PendingAction::None:
      break;
  }
  // A test start stays queued until the next status reply enters the test;
  // the zero setting needs no follow-up.
  if (d.PendingAction == PendingAction::FreeAccelTest ||
      d.PendingAction == PendingAction::MaxSpeedTest) {
    d.TestStartPending = true;
  } else {
    d.PendingAction = PendingAction::None;
  }
}

void PollCycle::SendResultRequest() {
  const bool freeAccel = dialogue_.ResultKind == ResultKind::FreeAccel;
  if (dialogue_.ShortResultFormat) {
    port_.SendCmd(freeAccel ? command::kFreeAccelResultShort : command::kMaxSpeedResultShort);
  } else {
    port_.SendCmd(freeAccel ? command::kFreeAccelResult : command::kMaxSpeedResult);
  }
}

void PollCycle::EnterTestState() {
  DialogueState& d = dialogue_;
  d.TestStartPending = false;
  d.PollStep = 0;
  d.LinkState = d.PendingAction == PendingAction::MaxSpeedTest ? LinkState::MaxSpeedTest
                                                               : LinkState::FreeAccelTest;
  d.PendingAction = PendingAction::None;
  port_.SendCmd(command::kStatus);
  testRequestSent_ = true;
}

void PollCycle::HandleFrame(const TReplyFrame& frame) {
  switch (dialogue_.LinkState) {
    case LinkState::Identifying:
      HandleIdentification(frame);
      break;
    case LinkState::Polling:
      HandleLiveReply(frame);
      break;
    case LinkState::MaxSpeedTest:
    case LinkState::FreeAccelTest:
      HandleTestReply(frame);
      break;
    case LinkState::ResultFetch:
      HandleResult(frame);
      break;
    case LinkState::Idle:
    case LinkState::ResultWait:
      // Nothing is expected while idle, or before the result is asked.
      break;
  }
}

void PollCycle::HandleIdentification(const TReplyFrame& frame) {
  // Only the mark counts, whatever command the frame answers.
  if (frame.b2 != reply::kIdentificationMark) return;
  connection_.EndConnecting();
  dialogue_.LinkState = LinkState::Polling;
  dialogue_.PollStep = 0;
  connection_.ShowIdentification(frame);
}

void PollCycle::HandleLiveReply(const TReplyFrame& frame) {
  DialogueState& d = dialogue_;
  // Each reply sends the next request of the chain, so a missing reply ends
  // the chain for this cycle and a late one is taken for the next step.
  switch (d.PollStep) {
    case 1:
      StoreStatus(frame);
      if (d.TestStartPending) {
        EnterTestState();
      } else {
        port_.SendCmd(command::kOpacity);
      }
      break;
    case 2:
      d.OpacityTenths = ThreeDigitsFromB2(frame);
      port_.SendCmd(command::kEngineSpeed);
      break;
    case 3:
      d.EngineSpeed = FourDigitsFromB2(frame);
      port_.SendCmd(command::kOilTemp);
      break;
    case 4:
      d.OilTempTenths = ThreeDigitsFromB2(frame);
      port_.SendCmd(command::kAmbientTemp);
      break;
    case 5:
      d.AmbientTempTenths = SignedFourDigitsFromB2(frame);
      port_.SendCmd(command::kChamberTemp);
      break;
    case 6:
      d.ChamberTempTenths = ThreeDigitsFromB2(frame);
      break;
    default:
      // Steps 0, 7, 8, 9: where the replies to 1, 2 and 3 fall.
      break;
  }
}

void PollCycle::StoreStatus(const TReplyFrame& frame) {
  dialogue_.InstrumentMode = frame.b1;
  dialogue_.InstrumentSubMode = frame.b2;
  dialogue_.InstrumentProgress = frame.b3;
}

void PollCycle::HandleTestReply(const TReplyFrame& frame) {
  DialogueState& d = dialogue_;
  if (d.PollStep == 0) {
    HandleTestStatus(frame);
    return;
  }
  d.OpacityTenths = ThreeDigitsFromB2(frame);
  SendTestRequest(command::kStatus);
  d.PollStep = 0;
  AddTracePoint();
  events_.ReadingsUpdated();
}

void PollCycle::HandleTestStatus(const TReplyFrame& frame) {
  DialogueState& d = dialogue_;
  const bool freeAccel = d.LinkState == LinkState::FreeAccelTest;
  d.InstrumentMode = frame.b1;
  d.InstrumentSubMode = frame.b2;
  // In a free-acceleration series a higher progress is the next measurement.
  if (freeAccel && frame.b3 > d.InstrumentProgress) {
    events_.MeasurementTraceBegins(d.InstrumentProgress);
  }
  d.InstrumentProgress = frame.b3;
  if (d.InstrumentProgress > 0) d.TraceArmed = true;
  const uint8_t end = freeAccel ? reply::kFreeAccelTestEnd : reply::kMaxSpeedTestEnd;
  if (d.InstrumentProgress >= end) {
    d.LinkState = LinkState::ResultWait;
    d.PollStep = 0;
    d.TraceArmed = false;
    d.ResultKind = freeAccel ? ResultKind::FreeAccel : ResultKind::MaxSpeed;
  } else {
    SendTestRequest(command::kOpacity);
    d.PollStep = 1;
  }
}

// During a test each reply asks for the next one, so one request is on its way
// at a time. A reply that comes after the status was asked again (five silent
// ticks) starts a second chain, and two chains answer in turns that swap the
// attribution for good: every status is then taken for an opacity reading and
// the end of the test is never seen. A prompt instrument answers one request
// per tick, so a second request in one tick can only feed a second chain: it
// is left out, and the single chain left finds its step again by the next reply.
void PollCycle::SendTestRequest(uint8_t code) {
  if (testRequestSent_) return;
  port_.SendCmd(code);
  testRequestSent_ = true;
}

void PollCycle::AddTracePoint() {
  if (dialogue_.LinkState == LinkState::FreeAccelTest) {
    events_.FreeAccelTracePoint();
  } else {
    events_.MaxSpeedTracePoint();
  }
}

void PollCycle::HandleResult(const TReplyFrame& frame) {
  DialogueState& d = dialogue_;
  if (!d.ShortResultFormat && frame.b1 >= reply::kShortFormOnly) {
    // The instrument has no verdict form: ask for the short one from now on.
    d.ShortResultFormat = true;
    return;
  }
  const int32_t verdict = d.ShortResultFormat ? reply::kVerdictValid : frame.b2;
  const int32_t result = d.ShortResultFormat ? ThreeDigitsFromB2(frame) : ThreeDigitsFromB3(frame);
  if (d.ResultKind == ResultKind::MaxSpeed) {
    d.MaxSpeedVerdict = verdict;
    d.MaxSpeedResult = result;
    events_.MaxSpeedResultArrived();
  } else {
    d.FreeAccelVerdict = verdict;
    d.FreeAccelResult = result;
    events_.FreeAccelResultArrived();
  }
  d.ResultKind = ResultKind::None;
  d.LinkState = LinkState::Polling;
  d.PollStep = 0;
}

}  // namespace kestrova
