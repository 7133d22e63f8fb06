// The summary's charts on Qt Charts: the tests of each period stacked by
// verdict or decision, the K steps with the norm drawn across them, and the
// median K of each lane beside the norm.
#pragma once

#include <QString>
#include <optional>

#include "summary/SummaryFigures.h"

class QChartView;
class QWidget;

namespace kestrova {

inline constexpr double kNormPenWidth = 2.0;

// Each returns a view without a parent; the caller takes it.
QChartView* MakePeriodChart(const StackedCounts& stacked, const QString& title);
QChartView* MakeKChart(const KBars& bars, const QString& title);
// Lanes whose median is beyond the scale stand at the top of the axis.
QChartView* MakeLaneChart(const QVector<GroupFigures>& lanes, std::optional<double> norm,
                          const QString& title);

}  // namespace kestrova
