// The instrument's verdict on a test's series, decoded once from the number it
// sends with the result, for the result line under the chart and the report.
#pragma once

#include <cstdint>

namespace kestrova {

// The two tests whose verdict numbers differ. Not TestKind: the archive's
// record names its kinds so, and a window uses both.
enum class TestCycle { FreeAccel, MaxSpeed };

enum class Verdict { Valid, DecreasingSequence, ZoneExceeded, Unknown };

// Both tests send 0 for a valid series; the numbers of the rejections differ,
// and only the free-acceleration series can decrease.
constexpr Verdict DecodeVerdict(TestCycle test, int32_t code) {
  if (code == 0) return Verdict::Valid;
  if (test == TestCycle::FreeAccel) {
    if (code == 1) return Verdict::DecreasingSequence;
    if (code == 2) return Verdict::ZoneExceeded;
  } else if (code == 1) {
    return Verdict::ZoneExceeded;
  }
  return Verdict::Unknown;
}

}  // namespace kestrova
