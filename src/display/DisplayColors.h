// The named colours of the controls and the display rules, as red, green and
// blue, in one place so every widget means the same shade.
#pragma once

#include <QColor>

namespace kestrova::colors {

inline const QColor kAqua{0, 255, 255};
inline const QColor kYellow{255, 255, 0};
inline const QColor kBlue{0, 0, 255};
inline const QColor kPurple{128, 0, 128};
inline const QColor kLime{0, 255, 0};
inline const QColor kOlive{128, 128, 0};
inline const QColor kNavy{0, 0, 128};
inline const QColor kRed{255, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kFuchsia{255, 0, 255};
inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kSkyBlue{166, 202, 240};
// The bar of Chart4: the Windows colour value 8453888, red 0, green 255, blue 128.
inline const QColor kBarGreen{0, 255, 128};

}  // namespace kestrova::colors
