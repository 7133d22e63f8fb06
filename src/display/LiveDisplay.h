// The live display: the instrument status line, the six figures of the Table
// view with the one-bar chart, and the progress gauge, from the decoded readings.
#pragma once

#include <QString>
#include <optional>

#include "dialogue/DialogueState.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace kestrova {

class BarChart;

// The figure boxes and both charts have room for a K up to this.
inline constexpr double kLargestShownK = 9.9;

// K for an opacity N in percent as the display shows it, or nothing when it is
// beyond the scale: above 9.9, and also at N of 100 % or more, where K has no
// finite value. Showing 0 there would make the densest smoke look clean.
std::optional<double> ShownK(double opacityPercent);

// What the Table view shows for one set of readings.
struct LiveFigures {
  QString k;
  QString n;
  QString speed;
  QString oil;
  QString chamber;
  QString ambient;
  double barValue = 0;
  QString barFoot;
};

LiveFigures ComposeLiveFigures(const DialogueState& readings, bool kMode);

// The status line for the instrument's mode; nothing for a sub-mode this
// program does not know, so the line keeps what it said.
std::optional<QString> InstrumentStatusText(uint8_t mode, uint8_t subMode);

struct LiveFigureWidgets {
  QLineEdit* Edit5;  // K
  QLineEdit* Edit8;  // N
  QLineEdit* Edit1;  // engine speed
  QLineEdit* Edit2;  // oil temperature
  QLineEdit* Edit3;  // measuring-chamber temperature
  QLineEdit* Edit4;  // ambient temperature
  BarChart* Chart4;
};

void ShowInstrumentStatus(QLabel* statusLine, const DialogueState& readings);
void ShowLiveFigures(const LiveFigureWidgets& widgets, const LiveFigures& figures);
// The gauge runs from 0 to 100; a larger progress shows as full.
void ShowProgress(QProgressBar* gauge, int progress);

}  // namespace kestrova
