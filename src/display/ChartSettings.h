// The display settings a trace chart takes: its quantity's scale, background,
// line width and legend, the same for the main window's chart and an archived one.
#pragma once

#include <QColor>
#include <cstdint>

#include "documents/Settings.h"

namespace kestrova {

class TraceChart;

// K mode is ChartQuantity 0; every other value shows N.
constexpr bool IsKMode(int32_t chartQuantity) { return chartQuantity == 0; }

// The top of the charts' value scale: 10 m-1 for K, 100 % for N.
double ChartScaleMaximum(int32_t chartQuantity);

// A colour of the settings record (a Windows COLORREF: red in the low byte).
QColor ToQColor(TColorRef color);

// The value scale of the settings' quantity, the plot background, the line
// width and the legend.
void ApplyChartSettings(TraceChart& chart, const TSettingsRec& settings);

}  // namespace kestrova
