// The poll tick in the fixed order of its steps, and the frame handling of each
// dialogue state. Display work is the host's; this file only decides when.
#include "dialogue/PollCycle.h"

#include <vector>

#include "dialogue/CommandCodes.h"

namespace kestrova {

namespace {

constexpr int32_t kLastLiveStep = 9;
constexpr int32_t kStatusReplyStep = 1;  // also the step at which a test awaits opacity
constexpr int32_t kLiveDisplayStep = 7;
constexpr int32_t kActionStep = 9;
constexpr int32_t kResultWaitLastStep = 5;

constexpr int32_t kLinkLossSilentTicks = 20;
constexpr uint8_t kIdentificationMark = 0x44;  // Latin D
constexpr uint8_t kMaxSpeedTestEnd = 100;      // progress at which the test is over
constexpr uint8_t kFreeAccelTestEnd = 97;      // just above the sixth measurement's 0x60
constexpr uint8_t kShortFormOnly = 3;          // b1 of a result reply refusing the verdict form

const char* const kOverflowMessage = "Буфер переполнен";

bool InTest(int32_t linkState) {
  return linkState == kLinkMaxSpeedTest || linkState == kLinkFreeAccelTest;
}

// During a test the status is asked again after 5, 10 and 15 silent ticks.
bool StatusReaskDue(int32_t emptyTicks) {
  return emptyTicks == 5 || emptyTicks == 10 || emptyTicks == 15;
}

}  // namespace

PollCycle::PollCycle(InstrumentPort& port, Host& host, DialogueState& dialogue,
                     ConnectionManager& connection)
    : port_(port), host_(host), dialogue_(dialogue), connection_(connection) {}

void PollCycle::Timer2Timer() noexcept {
  try {
    RunTick();
  } catch (...) {
    // Nothing is restored: the next tick carries on from here.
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
    if (!protokol_.Push(buffer[static_cast<size_t>(i)])) host_.ShowMessage(kOverflowMessage);
  }
  while (protokol_.ParseFrame()) HandleFrame(protokol_.ReplyFrame);
  // Any byte proves the line alive, whether or not it completed a frame.
  dialogue_.EmptyTickCount = 0;
}

void PollCycle::CountSilentTick() {
  DialogueState& d = dialogue_;
  if (d.LinkState > kLinkIdentifying) {
    ++d.EmptyTickCount;
    // Timer2 stops, but this tick still runs to its end.
    if (d.EmptyTickCount == kLinkLossSilentTicks) connection_.ReportLinkLoss();
  }
  // A trace keeps moving while the opacity reply is awaited.
  if (d.PollStep == kStatusReplyStep) {
    if (d.LinkState == kLinkFreeAccelTest) host_.AddFreeAccelTracePoint();
    if (d.LinkState == kLinkMaxSpeedTest) host_.AddMaxSpeedTracePoint();
  }
  if (InTest(d.LinkState) && StatusReaskDue(d.EmptyTickCount)) {
    d.PollStep = 0;
    port_.SendCmd(command::kStatus);
  }
}

void PollCycle::RunSchedule() {
  DialogueState& d = dialogue_;
  if (d.LinkState == kLinkPolling) {
    if (d.PollStep == 0) port_.SendCmd(command::kStatus);
    if (d.PollStep == kLiveDisplayStep) host_.UpdateLiveDisplay();
    if (d.PollStep == kActionStep) CarryOutPendingAction();
    d.PollStep = d.PollStep < kLastLiveStep ? d.PollStep + 1 : 0;
  }
  if (d.LinkState == kLinkResultFetch) d.PollStep = d.PollStep == 0 ? 1 : 0;
  if (d.LinkState == kLinkResultWait) {
    if (d.PollStep < kResultWaitLastStep) {
      ++d.PollStep;
    } else {
      d.PollStep = 0;
      d.LinkState = kLinkResultFetch;
    }
  }
  if (d.LinkState == kLinkResultFetch) SendResultRequest();
  if (connection_.State().Connecting) connection_.ConnectStep();
}

void PollCycle::CarryOutPendingAction() {
  DialogueState& d = dialogue_;
  switch (d.PendingAction) {
    case kActionZeroSetting:
      port_.SendCmd(command::kZeroSetting);
      break;
    case kActionFreeAccelTest:
      port_.SendCmd(command::kStartFreeAccelTest);
      break;
    case kActionMaxSpeedTest:
      port_.SendCmd(command::kStartMaxSpeedTest);
      break;
    default:
      break;
  }
  // A test start stays queued until the next status reply enters the test;
  // the zero setting needs no follow-up.
  if (d.PendingAction == kActionFreeAccelTest || d.PendingAction == kActionMaxSpeedTest) {
    d.TestStartPending = true;
  } else {
    d.PendingAction = kActionNone;
  }
}

void PollCycle::SendResultRequest() {
  const bool freeAccel = dialogue_.ResultKind == kResultFreeAccel;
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
  d.LinkState = d.PendingAction == kActionMaxSpeedTest ? kLinkMaxSpeedTest : kLinkFreeAccelTest;
  d.PendingAction = kActionNone;
  port_.SendCmd(command::kStatus);
  testRequestSent_ = true;
}

void PollCycle::HandleFrame(const TReplyFrame& frame) {
  switch (dialogue_.LinkState) {
    case kLinkIdentifying:
      HandleIdentification(frame);
      break;
    case kLinkPolling:
      HandleLiveReply(frame);
      break;
    case kLinkMaxSpeedTest:
    case kLinkFreeAccelTest:
      HandleTestReply(frame);
      break;
    case kLinkResultFetch:
      HandleResult(frame);
      break;
    default:
      // Idle, or waiting before the result request: nothing is expected.
      break;
  }
}

void PollCycle::HandleIdentification(const TReplyFrame& frame) {
  // Only the mark counts, whatever command the frame answers.
  if (frame.b2 != kIdentificationMark) return;
  connection_.EndConnecting();
  dialogue_.LinkState = kLinkPolling;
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
  host_.UpdateLiveDisplay();
}

void PollCycle::HandleTestStatus(const TReplyFrame& frame) {
  DialogueState& d = dialogue_;
  const bool freeAccel = d.LinkState == kLinkFreeAccelTest;
  d.InstrumentMode = frame.b1;
  d.InstrumentSubMode = frame.b2;
  // In a free-acceleration series a higher progress is the next measurement;
  // the chart captions it from the previous progress, so it is told first.
  if (freeAccel && frame.b3 > d.InstrumentProgress) host_.BeginMeasurementTrace();
  d.InstrumentProgress = frame.b3;
  if (d.InstrumentProgress > 0) d.TraceArmed = true;
  const uint8_t end = freeAccel ? kFreeAccelTestEnd : kMaxSpeedTestEnd;
  if (d.InstrumentProgress >= end) {
    d.LinkState = kLinkResultWait;
    d.PollStep = 0;
    d.TraceArmed = false;
    d.ResultKind = freeAccel ? kResultFreeAccel : kResultMaxSpeed;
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
  if (dialogue_.LinkState == kLinkFreeAccelTest) {
    host_.AddFreeAccelTracePoint();
  } else {
    host_.AddMaxSpeedTracePoint();
  }
}

void PollCycle::HandleResult(const TReplyFrame& frame) {
  DialogueState& d = dialogue_;
  if (!d.ShortResultFormat && frame.b1 >= kShortFormOnly) {
    // The instrument has no verdict form: ask for the short one from now on.
    d.ShortResultFormat = true;
    return;
  }
  const int32_t verdict = d.ShortResultFormat ? 0 : frame.b2;
  const int32_t result = d.ShortResultFormat ? ThreeDigitsFromB2(frame) : ThreeDigitsFromB3(frame);
  if (d.ResultKind == kResultMaxSpeed) {
    d.MaxSpeedVerdict = verdict;
    d.MaxSpeedResult = result;
    host_.ShowMaxSpeedResult();
  } else {
    d.FreeAccelVerdict = verdict;
    d.FreeAccelResult = result;
    host_.ShowFreeAccelResult();
  }
  d.ResultKind = kResultNone;
  d.LinkState = kLinkPolling;
  d.PollStep = 0;
}

}  // namespace kestrova
