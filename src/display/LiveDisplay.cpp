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
  if (!HasK(opacityPercent)) return std::nullopt;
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
    figures.barFoot = FormatFixed(n, 1);
  } else if (k) {
    figures.barValue = *k;
    figures.barFoot = FormatFixed(*k, 2);
  } else {
    figures.barValue = kLargestShownK;
    figures.barFoot = QLatin1Char(' ') + kNoKMark + QLatin1Char(' ');
  }

  figures.k = k ? FormatFixed(*k, 2) : QStringLiteral("   ") + kNoKMark + QStringLiteral("   ");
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

namespace {

// A line edit repaints on every setText, equal text or not, and its big
// figure is the dearest thing the live display draws.
void ShowFigure(QLineEdit* figure, const QString& text) {
  if (figure->text() != text) figure->setText(text);
}

}  // namespace

void ShowLiveFigures(const LiveFigureWidgets& widgets, const LiveFigures& figures) {
  widgets.Chart4->ShowBar(figures.barValue, figures.barFoot);
  ShowFigure(widgets.Edit5, figures.k);
  ShowFigure(widgets.Edit8, figures.n);
  ShowFigure(widgets.Edit1, figures.speed);
  ShowFigure(widgets.Edit2, figures.oil);
  ShowFigure(widgets.Edit3, figures.chamber);
  ShowFigure(widgets.Edit4, figures.ambient);
}

void ShowProgress(QProgressBar* gauge, int progress) {
  gauge->setValue(std::clamp(progress, gauge->minimum(), gauge->maximum()));
}

}  // namespace kestrova
