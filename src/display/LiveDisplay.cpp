// The live display: the instrument status line, the six figures of the Table
// view with the one-bar chart, and the progress gauge, from the decoded readings.
#include "display/LiveDisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>

#include "dialogue/ReplyCodes.h"
#include "display/BarChart.h"
#include "documents/OpacityToK.h"
#include "documents/Regional.h"

namespace kestrova {

namespace {

// Above 130,0 degrees the oil sensor is taken as absent.
constexpr int kLargestOilTempTenths = 1300;

}  // namespace

std::optional<double> ShownK(double opacityPercent) {
  constexpr double kFullOpacityPercent = 100;
  if (opacityPercent >= kFullOpacityPercent) return std::nullopt;
  const double k = OpacityToK(opacityPercent);
  if (k > kLargestShownK) return std::nullopt;
  return k;
}

std::optional<QString> InstrumentStatusText(uint8_t mode, uint8_t subMode) {
  if (mode == reply::kModeAdjusting) return QStringLiteral("Настройка прибора");
  switch (subMode) {
    case reply::kSubModeNormal:
      return QStringLiteral("Прибор работает нормально");
    case reply::kSubModeZeroSetting:
      return QStringLiteral("Установка нуля");
    case reply::kSubModeFreeAccelTest:
      return QStringLiteral("Измерение на свободных ускорениях");
    case reply::kSubModeMaxSpeedTest:
      return QStringLiteral("Измерение на максимальных оборотах");
    default:
      return std::nullopt;
  }
}

LiveFigures ComposeLiveFigures(const DialogueState& readings, bool kMode) {
  LiveFigures figures;
  const double n = readings.OpacityTenths / 10.0;
  const std::optional<double> k = ShownK(n);

  if (!kMode) {
    figures.barValue = n;
    figures.barLabel = FormatFixed(n, 1);
    figures.barFoot = figures.barLabel;
  } else if (k) {
    figures.barValue = *k;
    figures.barLabel = FormatFixed(*k, 2);
    figures.barFoot = figures.barLabel;
  } else {
    figures.barValue = kLargestShownK;
    figures.barLabel = FormatFixed(kLargestShownK, 2);
    figures.barFoot = QStringLiteral(" >> ");
  }

  figures.k = k ? FormatFixed(*k, 2) : QStringLiteral("   >>   ");
  figures.n = FormatFixed(n, 1);
  figures.speed = QString::number(readings.EngineSpeed);
  figures.oil = readings.OilTempTenths <= kLargestOilTempTenths
                    ? FormatFixed(readings.OilTempTenths / 10.0, 1)
                    : QStringLiteral("НЕТ");
  figures.chamber = FormatFixed(readings.ChamberTempTenths / 10.0, 1);
  figures.ambient = FormatFixed(readings.AmbientTempTenths / 10.0, 1);
  return figures;
}

void ShowInstrumentStatus(QLabel* statusLine, const DialogueState& readings) {
  if (auto text = InstrumentStatusText(readings.InstrumentMode, readings.InstrumentSubMode)) {
    statusLine->setText(*text);
  }
}

void ShowLiveFigures(const LiveFigureWidgets& widgets, const LiveFigures& figures) {
  widgets.Chart4->ShowBar(figures.barValue, figures.barLabel, figures.barFoot);
  widgets.Edit5->setText(figures.k);
  widgets.Edit8->setText(figures.n);
  widgets.Edit1->setText(figures.speed);
  widgets.Edit2->setText(figures.oil);
  widgets.Edit3->setText(figures.chamber);
  widgets.Edit4->setText(figures.ambient);
}

void ShowProgress(QProgressBar* gauge, int progress) {
  gauge->setValue(std::clamp(progress, gauge->minimum(), gauge->maximum()));
}

}  // namespace kestrova
