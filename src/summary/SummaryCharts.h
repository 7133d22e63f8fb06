// The summary's charts on Qt Charts, one source for the window and the page:
// the tests of each period stacked by verdict or decision, the K steps with
// the norm drawn across them, and the median K of each lane beside the norm.
#pragma once

#include <memory>

#include "summary/SummaryDocument.h"

class QChartView;

namespace kestrova {

// The charts, in the order the window's tabs and the page show them.
enum class SummaryChart { Verdict, Decision, K, Lanes };
inline constexpr int kSummaryCharts = 4;

// The chart of the document's figures, with the norm of its norms line; a
// view without a parent. The charts of the periods and of K carry the titles
// of the tables that hold the same figures.
std::unique_ptr<QChartView> MakeSummaryChart(const SummaryDocument& document, SummaryChart chart);

}  // namespace kestrova
