// Reading the simulator's log line by line. A fault line belongs to the TX line
// before it; the digit forms are computed with the tests' own WireDigits.
#include "soak/SentFrames.h"

#include <sstream>

namespace kestrova::test {

namespace {

// Rebuilds from the log what was sent and counts what the program took beyond it. ReadSentFrames
// parses the TX lines, sets aside the frames a fault line marks as corrupted, and spreads the
// values of the others over sets by digit form. Compare then looks up each accepted frame and each
// distinct reading in those sets.
WireBytes ParseFrame(const std::string& hex) {
  std::istringstream in(hex);
  WireBytes frame{};
  for (uint8_t& byte : frame) {
    unsigned value = 0;
    in >> std::hex >> value;
    byte = static_cast<uint8_t>(value);
  }
  return frame;
}

// "corrupt 0E->5B": the check byte that went out instead.
uint8_t SentCheckByte(const std::string& details) {
  const size_t arrow = details.find("->");
  return static_cast<uint8_t>(std::stoul(details.substr(arrow + 2), nullptr, 16));
}

// The command behind a reply is not known here, so every frame is read in all forms; a reading
// counts as sent if any form yields it.
void AddValues(const WireBytes& frame, AcceptedReadings& values) {
  const int32_t fourDigits = WireDigits(frame, 2, 4);
  values.statuses.insert(PackStatus(frame[1], frame[2], frame[3]));
  values.threeDigitsFromB2.insert(WireDigits(frame, 2, 3));
  values.fourDigitsFromB2.insert(fourDigits);
  // The low 16 bits are taken as signed: 0xFFFE becomes -2.
  values.signedFourDigitsFromB2.insert(static_cast<int16_t>(fourDigits & 0xFFFF));
  values.results.insert({frame[2], WireDigits(frame, 3, 3)});  // the form with a verdict
  values.results.insert({0, WireDigits(frame, 2, 3)});         // the short form
}

template <typename T>
int64_t NotIn(const std::set<T>& taken, const std::set<T>& sent) {
  int64_t missing = 0;
  for (const T& value : taken) missing += sent.count(value) == 0 ? 1 : 0;
  return missing;
}

}  // namespace

// Eight bytes fill the 64 bits exactly, so different frames never share a number.
uint64_t Packed(const WireBytes& frame) {
  uint64_t packed = 0;
  for (uint8_t byte : frame) packed = packed << 8 | byte;
  return packed;
}

bool PassesCheck(const WireBytes& frame) {
  uint8_t check = 0xA5;
  for (size_t i = 0; i < 6; ++i) check ^= frame[i];
  return frame[0] == 0xAA && frame[7] == check;
}

SentFrames ReadSentFrames(const std::vector<SimLogLine>& log) {
  SentFrames sent;
  std::vector<WireBytes> frames;
  std::set<size_t> corruptedAt;
  for (const SimLogLine& line : log) {
    if (line.kind == "TX") {
      frames.push_back(ParseFrame(line.details));
      ++sent.framesSent;
    } else if (line.kind == "FAULT") {
      const std::string kind = line.details.substr(0, line.details.find(' '));
      // A late reply is logged when held back and again when released.
      if (kind == "late" && line.details.find("release") != std::string::npos) continue;
      ++sent.faults[kind];
      if (kind == "corrupt" && !frames.empty()) {
        WireBytes asSent = frames.back();
        asSent[7] = SentCheckByte(line.details);
        sent.corrupted.insert(Packed(asSent));
        // Remembered by position, since an identical frame may also have gone out intact.
        corruptedAt.insert(frames.size() - 1);
      }
    }
  }
  // A second pass is needed because a corrupt line follows its TX line.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (corruptedAt.count(i) != 0) continue;
    sent.good.insert(Packed(frames[i]));
    AddValues(frames[i], sent.values);
  }
  return sent;
}

Mismatches Compare(const std::vector<WireBytes>& accepted, const AcceptedReadings& readings,
                   const SentFrames& sent) {
  Mismatches m;
  for (const WireBytes& frame : accepted) {
    const uint64_t packed = Packed(frame);
    if (sent.good.count(packed) == 0) ++m.framesNeverSent;
    // A corrupted frame that equals a good one is not held against the parser. One frame can raise
    // both counters.
    if (!PassesCheck(frame) ||
        (sent.corrupted.count(packed) != 0 && sent.good.count(packed) == 0)) {
      ++m.badCheckAccepted;
    }
  }
  // Sets hold distinct values, so a wrong reading seen many times counts once in its set.
  m.readingsNeverSent = NotIn(readings.statuses, sent.values.statuses) +
                        NotIn(readings.threeDigitsFromB2, sent.values.threeDigitsFromB2) +
                        NotIn(readings.fourDigitsFromB2, sent.values.fourDigitsFromB2) +
                        NotIn(readings.signedFourDigitsFromB2, sent.values.signedFourDigitsFromB2) +
                        NotIn(readings.results, sent.values.results);
  return m;
}

}  // namespace kestrova::test
