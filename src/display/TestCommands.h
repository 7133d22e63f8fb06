// The operator's side of zero setting and the two tests: the start guard, the
// pick-up of a test started at the instrument, the result line and the erase.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "dialogue/DialogueState.h"

namespace kestrova {

// Why a start command is refused, or nothing when it may be queued.
std::optional<QString> StartRefusal(const DialogueState& dialogue, bool linkLost);

// The action to queue for a test the instrument reports as started on its own
// controls, or kActionNone.
int32_t AdoptableTest(const DialogueState& dialogue);

// The result line under the trace chart, with its colours.
struct ResultFoot {
  QString text;
  QColor background;
  QColor textColor;
};

// Nothing for a verdict this program does not know: the foot stays empty and
// keeps its colours.
std::optional<ResultFoot> MaxSpeedResultFoot(int32_t result, int32_t verdict);
std::optional<ResultFoot> FreeAccelResultFoot(int32_t result, int32_t verdict);

// Both results and verdicts back to zero; the link and a running test are
// left alone.
void EraseResults(DialogueState& dialogue);

}  // namespace kestrova
