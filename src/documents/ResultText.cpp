// Result texts. The two tests share the valid form; only the free-acceleration
// test can end in a decreasing sequence.
#include "documents/ResultText.h"

#include "documents/OpacityToK.h"
#include "documents/Regional.h"

namespace kestrova {
namespace {

constexpr int kKDecimals = 3;
constexpr int kNDecimals = 1;
constexpr double kTenthsPerPercent = 10.0;

const QString kDecreasingSequence =
    QStringLiteral("  Результат недействителен,убывающая последовательность  ");
const QString kZoneExceeded = QStringLiteral("  Результат недействителен,превышение зоны  ");

QString ValidResultText(int32_t resultTenths) {
  const double opacityPercent = resultTenths / kTenthsPerPercent;
  return QStringLiteral("K = ") + FormatFixed(OpacityToK(opacityPercent), kKDecimals) +
         QStringLiteral(" м-1 ,") + QStringLiteral("   Ср.дымность N = ") +
         FormatFixed(opacityPercent, kNDecimals) + QStringLiteral(" % ");
}

}  // namespace

QString FreeAccelResultText(int32_t freeAccelResult, int32_t freeAccelVerdict) {
  switch (freeAccelVerdict) {
    case 0:
      return ValidResultText(freeAccelResult);
    case 1:
      return kDecreasingSequence;
    case 2:
      return kZoneExceeded;
    default:
      return QString();
  }
}

QString MaxSpeedResultText(int32_t maxSpeedResult, int32_t maxSpeedVerdict) {
  switch (maxSpeedVerdict) {
    case 0:
      return ValidResultText(maxSpeedResult);
    case 1:
      return kZoneExceeded;
    default:
      return QString();
  }
}

}  // namespace kestrova
