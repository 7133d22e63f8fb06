// The conversion is the instrument maker's formula; 0.43 m is the effective
// optical path length of the chamber.
#include "documents/OpacityToK.h"

#include <cmath>

namespace kestrova {
namespace {
constexpr double kMinusOneOverPathLength = -2.3255813953488372;  // 1/m, that is -1 / 0.43 m
constexpr double kFullOpacityPercent = 100;
}  // namespace

bool HasK(double opacityPercent) { return opacityPercent < kFullOpacityPercent; }

double OpacityToK(double opacityPercent) {
  const double transmitted = 1.0 - opacityPercent / 100.0;
  if (!(transmitted > 0.0)) return 0.0;
  const double k = std::log(transmitted) * kMinusOneOverPathLength;
  return std::isfinite(k) ? k : 0.0;
}

}  // namespace kestrova
