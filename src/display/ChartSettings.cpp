// The display settings a trace chart takes.
#include "display/ChartSettings.h"

#include "display/TraceChart.h"

namespace kestrova {
namespace {

constexpr double kKScaleMaximum = 10;
constexpr double kNScaleMaximum = 100;

}  // namespace

// A quantity that IsKMode does not accept falls through to the N scale of 100; no value is
// reported as an error.
double ChartScaleMaximum(int32_t chartQuantity) {
  return IsKMode(chartQuantity) ? kKScaleMaximum : kNScaleMaximum;
}

// Red is the lowest byte, then green, then blue: 0xFF8040 gives red 64, green 128, blue 255. Bits
// above these 24 are dropped, so the colour is always opaque.
QColor ToQColor(TColorRef color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void ApplyChartSettings(TraceChart& chart, const TSettingsRec& settings) {
  chart.SetValueMaximum(ChartScaleMaximum(settings.ChartQuantity));
  chart.SetPlotBackground(ToQColor(settings.ChartBackColor));
  chart.SetLineWidth(settings.LineWidth);
  chart.SetLegendVisible(IsOn(settings.ShowLegend));
}

}  // namespace kestrova
