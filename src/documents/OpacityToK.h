// Opacity N (%) to the light-absorption coefficient K (m-1) of the exhaust,
// for the effective light path of the measuring chamber.
#pragma once

#include <QString>

namespace kestrova {

// K = -ln(1 - N/100) / 0.43. N of 100 % or more has no K (the logarithm
// fails) and yields 0.
double OpacityToK(double opacityPercent);

// False from 100 % on, where no light passes and K has no value.
bool HasK(double opacityPercent);

// What is shown in place of a K that has no value, or none the live figures
// can hold, so that the densest smoke never reads as a clean K of 0.
inline const QString kNoKMark = QStringLiteral(">>");

}  // namespace kestrova
