// The simulator's log: one event a line, "<ms since start> <KIND> <details>",
// so that a test can replay the exact conversation and every injected fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Scenario.h"
#include "Wire.h"

namespace kestrova::sim {

// Bytes as two-digit upper-case hexadecimal, separated by single spaces.
std::string HexBytes(const uint8_t* data, std::size_t size);

class EventLog {
 public:
  // The sink gets each line without its line end; an empty sink logs nothing.
  using LineSink = std::function<void(const std::string& line)>;
  explicit EventLog(LineSink sink) : sink_(std::move(sink)) {}

  void Received(Millis at, uint8_t code);
  void ReceivedJunk(Millis at, const uint8_t* data, std::size_t size);
  void Transmitted(Millis at, const ReplyFrame& frame);
  void Fault(Millis at, const std::string& kind, const std::string& details);
  void State(Millis at, uint8_t mode, uint8_t subMode, uint8_t progress);

 private:
  void Write(Millis at, const std::string& event);
  LineSink sink_;
};

}  // namespace kestrova::sim
