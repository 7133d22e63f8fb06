// The three views of the main window and the display settings: which view is
// shown, the quantity of both charts, and the colours, legend and norms line.
#pragma once

#include "documents/Settings.h"
#include "windows/MainWindowControls.h"

namespace kestrova {

// Shows the view of the given view-list item and hides the other two; any
// other item changes nothing. The caller rebuilds the report for the Report
// view.
void ShowView(const MainWindowControls& controls, int item);

// The value ranges and quantity captions of both charts.
void ApplyChartQuantity(const MainWindowControls& controls, int32_t chartQuantity);

// Every display setting but the chart title, in the order they are applied:
// chart background, norms line, quantity, line width, legend, figure colours.
void ApplyDisplaySettings(const MainWindowControls& controls, const TSettingsRec& settings);

}  // namespace kestrova
