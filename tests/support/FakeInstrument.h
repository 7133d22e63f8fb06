// A scripted port for the dialogue tests: chosen ports open, an instrument on one
// of them answers each command from a table by the next tick, bytes can be handed in.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "link/InstrumentPort.h"
#include "support/EventLog.h"

namespace kestrova::test {

using DataBytes = std::array<uint8_t, 5>;  // b1..b5 of a reply

// The whole 8-byte reply frame around b1..b5, with its check byte.
std::vector<uint8_t> ReplyBytes(const DataBytes& data);

class FakeInstrument : public InstrumentPort {
 public:
  explicit FakeInstrument(EventLog& log) : log_(log) {}

  // Logs "open COMn ok" / "open COMn failed", "close", "send <code>".
  bool Open(int32_t portNumber, int32_t baudRate) override;
  bool Close() override;
  int32_t BytesWaiting() override;
  int32_t ReadData(uint8_t* buffer, int32_t count) override;
  bool SendCmd(uint8_t code) override;

  // Bytes that wait for the next read, as if the line had just carried them.
  void Deliver(const std::vector<uint8_t>& bytes);

  std::set<int32_t> presentPorts;
  int32_t instrumentPort = 0;            // 0: no instrument anywhere
  std::map<uint8_t, DataBytes> replies;  // a code without a row goes unanswered
  bool answering = true;
  int bytesWaitingCalls = 0;  // one per tick that reached the port

 private:
  EventLog& log_;
  int32_t openPort_ = 0;  // 0: closed
  std::deque<uint8_t> waiting_;
};

}  // namespace kestrova::test
