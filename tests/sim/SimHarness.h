// A simulator driven without a pseudo-terminal: commands go in at chosen
// moments, the writes due by then come back, and every log line is kept.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sim/EventLog.h"
#include "sim/Simulator.h"

namespace kestrova::sim::test {

inline Bytes CommandFrame(uint8_t code) {
  return {0xAA, code, 0xA5, static_cast<uint8_t>(code ^ 0x0F)};
}

// Data bytes b1..b5 of a reply, checked independently of the simulator's encoder.
using Data = std::array<uint8_t, 5>;

inline bool CheckByteHolds(const Bytes& frame) {
  uint8_t check = 0xAA ^ 0xA5;
  for (int i = 1; i <= 5; ++i) check ^= frame[i];
  return frame.size() == 8 && frame[0] == 0xAA && frame[7] == check;
}

class Harness {
 public:
  explicit Harness(const Scenario& scenario = {}) : simulator_(scenario, log_) {}

  Simulator& Sim() { return simulator_; }
  const std::vector<std::string>& Log() const { return lines_; }

  // Feeds raw bytes at `at` and returns the writes due by then.
  std::vector<Bytes> Feed(const Bytes& bytes, Millis at) {
    simulator_.Receive(bytes.data(), bytes.size(), at);
    return simulator_.TakeDueWrites(at);
  }

  // Everything written, joined, in answer to one command at `at`.
  Bytes Send(uint8_t code, Millis at) {
    Bytes all;
    for (const Bytes& write : Feed(CommandFrame(code), at))
      all.insert(all.end(), write.begin(), write.end());
    return all;
  }

  // The one well-formed reply a command gets; a test failure otherwise.
  Data Ask(uint8_t code, Millis at) {
    const Bytes frame = Send(code, at);
    EXPECT_TRUE(CheckByteHolds(frame)) << "reply to " << int(code) << " at " << at.count();
    if (frame.size() != 8) return {};
    return {frame[1], frame[2], frame[3], frame[4], frame[5]};
  }

  // The log lines from `from` on that contain `kind` (" STATE ", " FAULT "...).
  std::vector<std::string> Lines(const std::string& kind, std::size_t from = 0) const {
    std::vector<std::string> found;
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i].find(kind) != std::string::npos) found.push_back(lines_[i]);
    }
    return found;
  }

 private:
  std::vector<std::string> lines_;
  EventLog log_{[this](const std::string& line) { lines_.push_back(line); }};
  Simulator simulator_;
};

// Three digits starting at data byte b<n>, least significant first.
inline int ThreeDigitsFrom(const Data& d, int n) { return d[n - 1] + 16 * d[n] + 256 * d[n + 1]; }

}  // namespace kestrova::sim::test
