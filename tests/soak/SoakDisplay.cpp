// Counting what the program would have shown.
#include "soak/SoakDisplay.h"

namespace kestrova::test {

void SoakDisplay::InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) {
  const Identification& e = expectedIdentification;
  if (portNumber != e.portNumber || b3 != e.b3 || b4 != e.b4 || b5 != e.b5) {
    ++wrongIdentifications;
  }
}

void SoakDisplay::ReadingsUpdated() {
  if (onLiveDisplay) onLiveDisplay();
}

}  // namespace kestrova::test
