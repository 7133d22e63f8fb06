// The three views of the main window and the display settings: which view is
// shown, the quantity of both charts, and the colours, legend and norms line.
#include "windows/Views.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "display/BarChart.h"
#include "display/ChartSettings.h"
#include "display/TraceChart.h"
#include "widgets/BoxColors.h"

namespace kestrova {

void ShowView(const MainWindowControls& c, int item) {
  // Relies on kGraphView lying between these two bounds; an item outside them would leave the
  // current view standing.
  if (item < kTableView || item > kReportView) return;
  c.Panel4->setVisible(item == kTableView);
  c.Memo1->setVisible(item == kReportView);
  c.Panel11->setVisible(item == kGraphView);
}

void ApplyChartQuantity(const MainWindowControls& c, int32_t chartQuantity) {
  const bool kMode = IsKMode(chartQuantity);
  // One maximum serves both charts, so a reading has the same full scale on the bars and on the
  // trace.
  const double maximum = ChartScaleMaximum(chartQuantity);
  c.Chart3->SetValueMaximum(maximum);
  c.Chart4->SetValueMaximum(maximum);
  c.Chart4->SetTitleLines({kMode ? QStringLiteral("K,м-1") : QStringLiteral("N,%")});
  c.Chart3->SetFootText(QuantityFootLine(kMode));
}

void ApplyDisplaySettings(const MainWindowControls& c, const TSettingsRec& settings) {
  ApplyChartSettings(*c.Chart3, settings);

  const bool showNorms = IsOn(settings.ShowNorms);
  c.Panel12->setVisible(showNorms);
  // A hidden widget still reports its height in Qt, so the hidden case needs an explicit 0. The
  // setting is tested rather than isVisible(), which is false for a child while its parent panel
  // is hidden. With a panel of 400 and a norms line of 30, the chart gets 370, or 400 without the
  // line.
  const int normsHeight = showNorms ? c.Panel12->height() : 0;
  c.Chart3->resize(c.Chart3->width(), c.Panel11->height() - normsHeight);

  ApplyChartQuantity(c, settings.ChartQuantity);

  // The captions share one pair of colours; the figures below each have their own.
  for (const FigureControls* row : c.BigRows()) {
    SetBoxColors(row->caption, ToQColor(settings.CaptionFontColor),
                 ToQColor(settings.CaptionBackColor));
  }
  SetBoxColors(c.kRow.figure, ToQColor(settings.KFontColor), ToQColor(settings.KBackColor));
  SetBoxColors(c.nRow.figure, ToQColor(settings.NFontColor), ToQColor(settings.NBackColor));
  SetBoxColors(c.speedRow.figure, ToQColor(settings.SpeedFontColor),
               ToQColor(settings.SpeedBackColor));
  SetBoxColors(c.oilRow.figure, ToQColor(settings.OilFontColor), ToQColor(settings.OilBackColor));
}

}  // namespace kestrova
