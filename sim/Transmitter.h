// The instrument's transmit side: logs each reply frame, injects the faults the
// scenario asks for (delay, noise, corrupt check byte, split, late, silence)
// and bursts of noise, and queues the writes that go out on the line, each with
// its moment.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "EventLog.h"
#include "Scenario.h"
#include "SimRandom.h"
#include "Wire.h"

namespace kestrova::sim {

using Bytes = std::vector<uint8_t>;

class Transmitter {
 public:
  Transmitter(const Scenario& scenario, EventLog& log, uint32_t seed)
      : scenario_(scenario), log_(log), random_(seed) {}

  // Logs the frame as encoded, then decides its faults and queues it (or holds
  // it back as a late reply).
  void Send(const ReplyFrame& frame, Millis now);
  // A command has arrived: a reply held back as late goes out now, ahead of the
  // answer to that command.
  void ReleaseLate(Millis now);
  // `count` noise bytes in one write, after what is already queued. False,
  // and nothing written, while silent.
  bool Burst(std::size_t count, Millis now);

  // A silent instrument sends nothing; what was still waiting to go out is lost
  // with the link. `cause` says who asked ("control" or "schedule").
  void SetSilent(bool silent, Millis now, const std::string& cause);
  bool Silent() const { return silent_; }

  // The writes whose moment has come, in order; each is one write on the line.
  std::vector<Bytes> TakeDue(Millis now);
  std::optional<Millis> NextDueAt() const;

 private:
  struct Write {
    Millis due;
    Bytes bytes;
  };

  // Between one and a few noise bytes, as go before a reply.
  Bytes Noise();
  Bytes NoiseBytes(std::size_t count);
  std::vector<Bytes> SplitPieces(const Bytes& bytes, Millis now);
  void Queue(const std::vector<Bytes>& pieces, Millis due);

  const Scenario& scenario_;
  EventLog& log_;
  SimRandom random_;
  bool silent_ = false;
  std::deque<Write> queue_;
  std::optional<std::vector<Bytes>> heldLate_;
  Millis lastDue_{0};
};

}  // namespace kestrova::sim
