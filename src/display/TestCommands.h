// The operator's side of zero setting and the two tests: the start guard, the
// pick-up of a test started at the instrument, and the erase.
#pragma once

#include <QString>
#include <optional>

#include "dialogue/DialogueState.h"

namespace kestrova {

// Why a start command is refused, or nothing when it may be queued.
std::optional<QString> StartRefusal(const DialogueState& dialogue, bool linkLost);

// The action to queue for a test the instrument reports as started on its own
// controls, or PendingAction::None.
PendingAction AdoptableTest(const DialogueState& dialogue);

// Both results and verdicts back to zero; the link and a running test are
// left alone.
void EraseResults(DialogueState& dialogue);

}  // namespace kestrova
