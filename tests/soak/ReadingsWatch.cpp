// Comparing two looks at the dialogue state, field by field.
#include "soak/ReadingsWatch.h"

namespace kestrova::test {

// Compares each look with a stored copy of the previous one and files the watched values that
// changed into sets by digit form. A value that arrives again unchanged adds nothing. PackStatus
// joins three bytes into one number, 1, 2, 3 giving 0x010203, and the log side packs the same way
// so the sets can be compared.
uint32_t PackStatus(uint8_t mode, uint8_t subMode, uint8_t progress) {
  return static_cast<uint32_t>(mode) << 16 | static_cast<uint32_t>(subMode) << 8 | progress;
}

void ReadingsWatch::Look(const DialogueState& now) {
  const DialogueState& was = last_;
  AcceptedReadings& a = accepted_;
  const uint32_t status =
      PackStatus(now.InstrumentMode, now.InstrumentSubMode, now.InstrumentProgress);
  if (status != PackStatus(was.InstrumentMode, was.InstrumentSubMode, was.InstrumentProgress)) {
    a.statuses.insert(status);
  }
  if (now.OpacityTenths != was.OpacityTenths) a.threeDigitsFromB2.insert(now.OpacityTenths);
  if (now.OilTempTenths != was.OilTempTenths) a.threeDigitsFromB2.insert(now.OilTempTenths);
  if (now.ChamberTempTenths != was.ChamberTempTenths) {
    a.threeDigitsFromB2.insert(now.ChamberTempTenths);
  }
  if (now.EngineSpeed != was.EngineSpeed) a.fourDigitsFromB2.insert(now.EngineSpeed);
  if (now.AmbientTempTenths != was.AmbientTempTenths) {
    a.signedFourDigitsFromB2.insert(now.AmbientTempTenths);
  }
  // A change in either half files the pair, so a verdict stays tied to its result.
  if (now.MaxSpeedResult != was.MaxSpeedResult || now.MaxSpeedVerdict != was.MaxSpeedVerdict) {
    a.results.insert({now.MaxSpeedVerdict, now.MaxSpeedResult});
  }
  if (now.FreeAccelResult != was.FreeAccelResult || now.FreeAccelVerdict != was.FreeAccelVerdict) {
    a.results.insert({now.FreeAccelVerdict, now.FreeAccelResult});
  }
  // Must come last, because was refers to last_ and would otherwise equal now.
  last_ = now;
}

}  // namespace kestrova::test
