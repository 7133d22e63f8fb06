// Opacity N (%) to the light-absorption coefficient K (m-1) of the exhaust,
// for the effective light path of the measuring chamber.
#pragma once

namespace kestrova {

// K = -ln(1 - N/100) / 0.43. N of 100 % or more has no K (the logarithm
// fails) and yields 0.
double OpacityToK(double opacityPercent);

}  // namespace kestrova
