// Ties the instrument model, the command decoder and the transmitter together
// and runs the scenario's scheduled events.
#include "Simulator.h"

#include <algorithm>

namespace kestrova::sim {

namespace {

// The transmitter draws from its own stream, so that switching a fault on
// leaves the readings of a seed as they were.
constexpr uint32_t kFaultStreamSalt = 0x9E3779B9u;

// An empty optional stands for nothing due, so a real moment always wins over it, and the result
// is empty only when both are.
std::optional<Millis> Earliest(std::optional<Millis> a, std::optional<Millis> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

// The model and the transmitter are given the member scenario_, not the caller's object, so
// changes made through Settings() reach the transmitter, which keeps a reference. The header
// declares scenario_ before both, so it is already built when they take it.
Simulator::Simulator(const Scenario& scenario, EventLog& log)
    : scenario_(scenario),
      log_(log),
      model_(scenario_,
             [this](Millis at, const Status& s) { log_.State(at, s.mode, s.subMode, s.progress); }),
      transmitter_(scenario_, log, scenario.seed ^ kFaultStreamSalt) {}

// The clock moves first, so an event due before these bytes arrived has taken effect before the
// command is answered.
void Simulator::Receive(const uint8_t* data, std::size_t size, Millis now) {
  AdvanceTo(now);
  for (const DecodedInput& input : decoder_.Feed(data, size)) {
    if (input.kind == DecodedInput::Kind::Junk) {
      log_.ReceivedJunk(now_, input.junk.data(), input.junk.size());
    } else {
      Answer(input.code, now_);
    }
  }
  // A fetched result sends the instrument back to ready at once.
  model_.AdvanceTo(now_);
}

// The order counts: a reply held back as late is queued before the new one, so the program sees
// the old answer first.
void Simulator::Answer(uint8_t code, Millis now) {
  log_.Received(now, code);
  transmitter_.ReleaseLate(now);
  const std::optional<ReplyData> data = model_.Answer(code, now);
  // A silent instrument still hears and obeys; its replies just never leave.
  if (!data || transmitter_.Silent()) return;
  // The counter moves on only for replies handed to the transmitter, and wraps from 255 to 0.
  transmitter_.Send(EncodeReply(*data, byte6_++), now);
}

std::optional<Simulator::Scheduled> Simulator::NextScheduled() const {
  std::optional<Scheduled> next;
  // The comparison is strict, so at equal moments the event considered first wins: a silence and a
  // test both set for 5000 ms run in that order.
  auto consider = [&next](const std::optional<Millis>& at, Scheduled::Event event) {
    if (at && (!next || *at < next->at)) next = Scheduled{*at, event};
  };
  consider(scenario_.silentAfter, Scheduled::Event::SilenceStart);
  consider(scheduledResume_, Scheduled::Event::SilenceEnd);
  consider(scenario_.freeAccelAtInstrument, Scheduled::Event::FreeAccelStart);
  consider(scenario_.maxSpeedAtInstrument, Scheduled::Event::MaxSpeedStart);
  return next;
}

// Each case clears the moment that triggered it. Otherwise NextScheduled() would return the same
// event again and the loop in AdvanceTo() would not end.
void Simulator::RunScheduled(const Scheduled& due) {
  switch (due.event) {
    case Scheduled::Event::SilenceStart:
      scenario_.silentAfter.reset();
      if (scenario_.silentFor) scheduledResume_ = now_ + *scenario_.silentFor;
      transmitter_.SetSilent(true, now_, "schedule");
      break;
    case Scheduled::Event::SilenceEnd:
      scheduledResume_.reset();
      transmitter_.SetSilent(false, now_, "schedule");
      break;
    case Scheduled::Event::FreeAccelStart:
      scenario_.freeAccelAtInstrument.reset();
      model_.StartTest(TestKind::FreeAccel, now_);
      break;
    case Scheduled::Event::MaxSpeedStart:
      scenario_.maxSpeedAtInstrument.reset();
      model_.StartTest(TestKind::MaxSpeed, now_);
      break;
  }
}

void Simulator::AdvanceTo(Millis now) {
  // Events run at their own moments, not at the caller's. With now_ at 1000, an event at 1500 and
  // a call for 2000, the model goes to 1500, the event runs, and the model then goes on to 2000.
  // The next event is looked up afresh each time because running one can schedule another, as a
  // silence does its end.
  for (auto due = NextScheduled(); due && due->at <= now; due = NextScheduled()) {
    now_ = std::max(now_, due->at);
    model_.AdvanceTo(now_);
    RunScheduled(*due);
  }
  // A caller's time older than now_ leaves the clock where it is.
  now_ = std::max(now_, now);
  model_.AdvanceTo(now_);
}

std::vector<Bytes> Simulator::TakeDueWrites(Millis now) { return transmitter_.TakeDue(now); }

std::optional<Millis> Simulator::NextWakeAt() const {
  return Earliest(Earliest(model_.NextChangeAt(), transmitter_.NextDueAt()),
                  NextScheduled() ? std::optional<Millis>(NextScheduled()->at) : std::nullopt);
}

void Simulator::SetSilent(bool silent, Millis now) {
  AdvanceTo(now);
  // Only a resume cancels the scheduled one; a silence asked for by hand still ends at a resume
  // already scheduled.
  if (!silent) scheduledResume_.reset();
  transmitter_.SetSilent(silent, now_, "control");
}

bool Simulator::StartTestAtInstrument(TestKind kind, Millis now) {
  AdvanceTo(now);
  return model_.StartTest(kind, now_);
}

bool Simulator::JumpProgress(uint8_t progress, Millis now) {
  AdvanceTo(now);
  return model_.JumpProgress(progress, now_);
}

bool Simulator::Burst(std::size_t count, Millis now) {
  AdvanceTo(now);
  return transmitter_.Burst(count, now_);
}

}  // namespace kestrova::sim
