// The result line under the trace chart. The two tests differ only in what
// follows the K and in which verdict numbers mean what.
#include "display/ResultFoot.h"

#include "display/DisplayColors.h"
#include "documents/Regional.h"
#include "documents/ResultText.h"
#include "documents/Verdict.h"

namespace kestrova {

namespace {

std::optional<ResultFoot> Foot(int32_t result, Verdict verdict, const QString& separatorAfterK) {
  switch (verdict) {
    case Verdict::Valid: {
      return ResultFoot{QStringLiteral(" Ср.коэфф.ослабл. K = ") + ResultKText(result) +
                            separatorAfterK + QStringLiteral(" Ср.дымность N = ") +
                            FormatFixed(result / 10.0, 1) + QStringLiteral(" % "),
                        colors::kYellow, colors::kNavy};
    }
    case Verdict::DecreasingSequence:
    case Verdict::ZoneExceeded:
      return ResultFoot{RejectionText(verdict), colors::kRed, colors::kWhite};
    case Verdict::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ResultFoot> MaxSpeedResultFoot(int32_t result, int32_t verdict) {
  return Foot(result, DecodeVerdict(TestCycle::MaxSpeed, verdict), QStringLiteral(" м-1  "));
}

std::optional<ResultFoot> FreeAccelResultFoot(int32_t result, int32_t verdict) {
  return Foot(result, DecodeVerdict(TestCycle::FreeAccel, verdict), QStringLiteral(" м-1 ,"));
}

}  // namespace kestrova
