// Result texts. The two tests share the valid form and the rejection texts;
// only the verdict numbers behind them differ.
#include "documents/ResultText.h"

#include "documents/OpacityToK.h"
#include "documents/Regional.h"

namespace kestrova {
namespace {

// Turns a result in tenths of a percent and its verdict number into report text. Both public
// result functions decode the number for their own test cycle and meet in ResultText, which
// formats K and N for a valid series and otherwise ignores the value and gives the rejection text.
constexpr int kKDecimals = 3;
constexpr int kNDecimals = 1;
constexpr double kTenthsPerPercent = 10.0;

QString ValidResultText(int32_t resultTenths) {
  return QStringLiteral("K = ") + ResultKText(resultTenths) + QStringLiteral(" м-1 ,") +
         QStringLiteral("   Ср.дымность N = ") +
         FormatFixed(resultTenths / kTenthsPerPercent, kNDecimals) + QStringLiteral(" % ");
}

QString ResultText(int32_t resultTenths, Verdict verdict) {
  return verdict == Verdict::Valid ? ValidResultText(resultTenths) : RejectionText(verdict);
}

}  // namespace

QString ResultKText(int32_t resultTenths) {
  const double opacityPercent = resultTenths / kTenthsPerPercent;
  // For example 425 is 42.5 %, and -ln(0.575) / 0.43 gives 1.287; 1000 is 100 % and gives the
  // mark. HasK must be asked first, because OpacityToK answers 0 there.
  return HasK(opacityPercent) ? FormatFixed(OpacityToK(opacityPercent), kKDecimals) : kNoKMark;
}

QString RejectionText(Verdict verdict) {
  switch (verdict) {
    case Verdict::DecreasingSequence:
      return QStringLiteral("  Результат недействителен,убывающая последовательность  ");
    case Verdict::ZoneExceeded:
      return QStringLiteral("  Результат недействителен,превышение зоны  ");
    case Verdict::Valid:
    // Listed by name with no default label, so a compiler can warn when a new verdict has no text
    // here.
    case Verdict::Unknown:
      break;
  }
  return QString();
}

QString FreeAccelResultText(int32_t freeAccelResult, int32_t freeAccelVerdict) {
  return ResultText(freeAccelResult, DecodeVerdict(TestCycle::FreeAccel, freeAccelVerdict));
}

QString MaxSpeedResultText(int32_t maxSpeedResult, int32_t maxSpeedVerdict) {
  return ResultText(maxSpeedResult, DecodeVerdict(TestCycle::MaxSpeed, maxSpeedVerdict));
}

}  // namespace kestrova
