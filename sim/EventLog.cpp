// Formatting of the simulator's log lines.
#include "EventLog.h"

namespace kestrova::sim {

std::string HexBytes(const uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    // The separator goes in front of every byte but the first, so nothing trails and size 0 yields
    // an empty string.
    if (i > 0) text += ' ';
    // High nibble first: 0x4B picks index 4, then 11, giving "4B".
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0x0F];
  }
  return text;
}

void EventLog::Write(Millis at, const std::string& event) {
  // Calling an empty std::function would throw, hence the test.
  if (sink_) sink_(std::to_string(at.count()) + ' ' + event);
}

// The code is logged in decimal, unlike the hexadecimal bytes of RXJUNK and TX: 0x41 gives "RX
// 65".
void EventLog::Received(Millis at, uint8_t code) { Write(at, "RX " + std::to_string(code)); }

void EventLog::ReceivedJunk(Millis at, const uint8_t* data, std::size_t size) {
  Write(at, "RXJUNK " + HexBytes(data, size));
}

void EventLog::Transmitted(Millis at, const ReplyFrame& frame) {
  Write(at, "TX " + HexBytes(frame.data(), frame.size()));
}

void EventLog::Fault(Millis at, const std::string& kind, const std::string& details) {
  Write(at, "FAULT " + kind + ' ' + details);
}

void EventLog::State(Millis at, uint8_t mode, uint8_t subMode, uint8_t progress) {
  // Also decimal: 2, 1, 40 gives "STATE 2 1 40".
  Write(at, "STATE " + std::to_string(mode) + ' ' + std::to_string(subMode) + ' ' +
                std::to_string(progress));
}

}  // namespace kestrova::sim
