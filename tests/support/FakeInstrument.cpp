// The scripted port: answers go out with the next read, never in the same tick.
#include "support/FakeInstrument.h"

#include <string>

#include "link/Protokol.h"

namespace kestrova::test {

// Replies are built as whole frames and queued: SendCmd or a test puts bytes at the back, and
// ReadData takes them from the front.
std::vector<uint8_t> ReplyBytes(const DataBytes& d) {
  // The XOR of the seven bytes before it, so all eight together XOR to zero.
  const uint8_t check = kFrameStart ^ d[0] ^ d[1] ^ d[2] ^ d[3] ^ d[4] ^ kFrameFiller;
  return {kFrameStart, d[0], d[1], d[2], d[3], d[4], kFrameFiller, check};
}

bool FakeInstrument::Open(int32_t portNumber, int32_t) {
  // An open port stays as it is, whatever number is asked for, and nothing is logged.
  if (openPort_ != 0) return true;
  const bool present = presentPorts.count(portNumber) > 0;
  log_.Add("open COM" + std::to_string(portNumber) + (present ? " ok" : " failed"));
  if (present) openPort_ = portNumber;
  return present;
}

bool FakeInstrument::Close() {
  if (openPort_ != 0) log_.Add("close");
  openPort_ = 0;
  // Unread bytes do not survive a close.
  waiting_.clear();
  return true;
}

int32_t FakeInstrument::BytesWaiting() {
  ++bytesWaitingCalls;
  return openPort_ != 0 ? static_cast<int32_t>(waiting_.size()) : 0;
}

int32_t FakeInstrument::ReadData(uint8_t* buffer, int32_t count) {
  if (openPort_ == 0) return 0;
  int32_t got = 0;
  // A short read leaves the remaining bytes for the next one.
  while (got < count && !waiting_.empty()) {
    buffer[got++] = waiting_.front();
    waiting_.pop_front();
  }
  return got;
}

bool FakeInstrument::SendCmd(uint8_t code) {
  if (openPort_ == 0) return false;
  log_.Add("send " + std::to_string(code));
  const auto reply = replies.find(code);
  // The command is logged even when no reply follows, as on a port without the instrument.
  if (answering && openPort_ == instrumentPort && reply != replies.end()) {
    Deliver(ReplyBytes(reply->second));
  }
  return true;
}

void FakeInstrument::Deliver(const std::vector<uint8_t>& bytes) {
  waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
}

}  // namespace kestrova::test
