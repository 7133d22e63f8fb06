// The operator's side of zero setting and the two tests: the start guard, the
// pick-up of a test started at the instrument, and the erase.
#include "display/TestCommands.h"

#include "dialogue/ReplyCodes.h"

namespace kestrova {

std::optional<QString> StartRefusal(const DialogueState& dialogue, bool linkLost) {
  if (dialogue.LinkState < LinkState::Polling || linkLost) {
    return QStringLiteral("Связь не установлена");
  }
  if (dialogue.InstrumentMode != reply::kModeReady) return QStringLiteral("Идет настройка прибора");
  return std::nullopt;
}

PendingAction AdoptableTest(const DialogueState& dialogue) {
  if (dialogue.LinkState != LinkState::Polling ||
      dialogue.InstrumentMode != reply::kModeTestRunning) {
    return PendingAction::None;
  }
  if (dialogue.InstrumentSubMode == reply::kSubModeMaxSpeedTest) return PendingAction::MaxSpeedTest;
  if (dialogue.InstrumentSubMode == reply::kSubModeFreeAccelTest) {
    return PendingAction::FreeAccelTest;
  }
  return PendingAction::None;
}

void EraseResults(DialogueState& dialogue) {
  dialogue.MaxSpeedResult = 0;
  dialogue.MaxSpeedVerdict = 0;
  dialogue.FreeAccelResult = 0;
  dialogue.FreeAccelVerdict = 0;
}

}  // namespace kestrova
