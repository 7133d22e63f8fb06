// Every reading and result the dialogue took from the instrument, seen as a
// change of the dialogue state between two ticks, gathered by kind of value.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "dialogue/DialogueState.h"

namespace kestrova::test {

struct AcceptedReadings {
  std::set<uint32_t> statuses;                    // mode, sub-mode, progress, packed
  std::set<int32_t> threeDigitsFromB2;            // opacity, oil and chamber temperature
  std::set<int32_t> fourDigitsFromB2;             // engine speed
  std::set<int32_t> signedFourDigitsFromB2;       // ambient temperature
  std::set<std::pair<int32_t, int32_t>> results;  // verdict, result
};

uint32_t PackStatus(uint8_t mode, uint8_t subMode, uint8_t progress);

// Looks at the state once per tick, before the tick changes it: whatever
// changed since the last look was taken from a reply.
class ReadingsWatch {
 public:
  void Look(const DialogueState& now);
  const AcceptedReadings& Accepted() const { return accepted_; }

 private:
  DialogueState last_;
  AcceptedReadings accepted_;
};

}  // namespace kestrova::test
