// What the dialogue tells the display, as events: the scan's ports, the
// instrument found or not, the link, new readings, trace points and results.
#pragma once

#include <cstdint>

namespace kestrova {

// The display reads the readings, trace state and results from the dialogue
// state when told; the events carry only what the state does not keep. The
// dialogue says what happened, never how to say it to the operator.
class DialogueEvents {
 public:
  virtual ~DialogueEvents() = default;

  // The scan tried to open COM<portNumber>.
  virtual void PortOpened(int32_t portNumber) = 0;
  virtual void PortNotOpened(int32_t portNumber) = 0;
  // The instrument on COM<portNumber> answered with its mark: b3 and b4 of
  // the reply are two numbers, b5 the version (major digit high, minor low).
  virtual void InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) = 0;
  // The scan has given up. The operator may be held in a modal box here: no
  // tick and no delayed open may run until it returns.
  virtual void InstrumentNotFound() = 0;
  // Twenty silent ticks; the poll timer has stopped.
  virtual void LinkLost() = 0;
  // A new connection attempt: a lost link is no longer reported as lost.
  virtual void LinkLossCleared() = 0;
  // The progress of a connection attempt, 0 to 100.
  virtual void ConnectProgress(int32_t percent) = 0;
  // The receive ring was full and dropped a byte; modal like InstrumentNotFound.
  virtual void ReceiveOverflow() = 0;

  // New live readings, or a new opacity during a test.
  virtual void ReadingsUpdated() = 0;
  // One tick of a test's trace.
  virtual void MaxSpeedTracePoint() = 0;
  virtual void FreeAccelTracePoint() = 0;
  // A free-acceleration series moved on to its next measurement; the progress
  // it had before is what names the measurement that begins.
  virtual void MeasurementTraceBegins(int32_t previousProgress) = 0;
  // A test's result and verdict are in the dialogue state.
  virtual void MaxSpeedResultArrived() = 0;
  virtual void FreeAccelResultArrived() = 0;
};

}  // namespace kestrova
