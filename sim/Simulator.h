// One simulated instrument behind its wire: bytes from the program in, timed
// writes back out, everything logged. The caller supplies the time, so the
// same inputs at the same moments always give the same conversation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "CommandDecoder.h"
#include "EventLog.h"
#include "InstrumentModel.h"
#include "Scenario.h"
#include "Transmitter.h"

namespace kestrova::sim {

class Simulator {
 public:
  Simulator(const Scenario& scenario, EventLog& log);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Bytes the program wrote, received at `now`.
  void Receive(const uint8_t* data, std::size_t size, Millis now);
  // Runs what is due by `now`: the instrument's own changes and the scenario's
  // scheduled events (silence, a test started at the instrument).
  void AdvanceTo(Millis now);
  // The writes to make on the line by `now`, in order; each one write call.
  std::vector<Bytes> TakeDueWrites(Millis now);
  // When something will next be due; empty when only input can change things.
  std::optional<Millis> NextWakeAt() const;

  // Run-time controls. The scenario may be changed in place; a change counts
  // from the next moment it matters.
  Scenario& Settings() { return scenario_; }
  // Silence or resume at once; a resume also cancels a scheduled one.
  void SetSilent(bool silent, Millis now);
  bool StartTestAtInstrument(TestKind kind, Millis now);
  // False when no test is running.
  bool JumpProgress(uint8_t progress, Millis now);
  // False while silent.
  bool Burst(std::size_t count, Millis now);

 private:
  struct Scheduled {
    Millis at;
    enum class Event { SilenceStart, SilenceEnd, FreeAccelStart, MaxSpeedStart } event;
  };
  std::optional<Scheduled> NextScheduled() const;
  void RunScheduled(const Scheduled& due);
  void Answer(uint8_t code, Millis now);

  Scenario scenario_;
  EventLog& log_;
  Millis now_{0};  // the latest moment seen, so scheduled events never log in the past
  std::optional<Millis> scheduledResume_;
  InstrumentModel model_;
  Transmitter transmitter_;
  CommandDecoder decoder_;
  uint8_t byte6_ = 0;  // a running counter in the byte nobody checks
};

}  // namespace kestrova::sim
