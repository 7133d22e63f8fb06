// The operator's side of zero setting and the two tests: the start guard, the
// pick-up of a test started at the instrument, the result line and the erase.
#include "display/TestCommands.h"

#include "display/DisplayColors.h"
#include "documents/OpacityToK.h"
#include "documents/Regional.h"

namespace kestrova {

namespace {

constexpr uint8_t kModeReady = 1;
constexpr uint8_t kModeTestRunning = 2;
constexpr uint8_t kSubModeFreeAccel = 2;
constexpr uint8_t kSubModeMaxSpeed = 3;

ResultFoot ValidFoot(int32_t result, const QString& separatorAfterK) {
  const double n = result / 10.0;
  return {QStringLiteral(" Ср.коэфф.ослабл. K = ") + FormatFixed(OpacityToK(n), 3) +
              separatorAfterK + QStringLiteral(" Ср.дымность N = ") + FormatFixed(n, 1) +
              QStringLiteral(" % "),
          colors::kYellow, colors::kNavy};
}

ResultFoot InvalidFoot(const QString& text) { return {text, colors::kRed, colors::kWhite}; }

const QString kZoneExceeded = QStringLiteral("  Результат недействителен,превышение зоны  ");

}  // namespace

std::optional<QString> StartRefusal(const DialogueState& dialogue, bool linkLost) {
  if (dialogue.LinkState < kLinkPolling || linkLost) {
    return QStringLiteral("Связь не установлена");
  }
  if (dialogue.InstrumentMode != kModeReady) return QStringLiteral("Идет настройка прибора");
  return std::nullopt;
}

int32_t AdoptableTest(const DialogueState& dialogue) {
  if (dialogue.LinkState != kLinkPolling || dialogue.InstrumentMode != kModeTestRunning) {
    return kActionNone;
  }
  if (dialogue.InstrumentSubMode == kSubModeMaxSpeed) return kActionMaxSpeedTest;
  if (dialogue.InstrumentSubMode == kSubModeFreeAccel) return kActionFreeAccelTest;
  return kActionNone;
}

std::optional<ResultFoot> MaxSpeedResultFoot(int32_t result, int32_t verdict) {
  switch (verdict) {
    case 0:
      return ValidFoot(result, QStringLiteral(" м-1  "));
    case 1:
      return InvalidFoot(kZoneExceeded);
    default:
      return std::nullopt;
  }
}

std::optional<ResultFoot> FreeAccelResultFoot(int32_t result, int32_t verdict) {
  switch (verdict) {
    case 0:
      return ValidFoot(result, QStringLiteral(" м-1 ,"));
    case 1:
      return InvalidFoot(
          QStringLiteral("  Результат недействителен,убывающая последовательность  "));
    case 2:
      return InvalidFoot(kZoneExceeded);
    default:
      return std::nullopt;
  }
}

void EraseResults(DialogueState& dialogue) {
  dialogue.MaxSpeedResult = 0;
  dialogue.MaxSpeedVerdict = 0;
  dialogue.FreeAccelResult = 0;
  dialogue.FreeAccelVerdict = 0;
}

}  // namespace kestrova
