#include "summary/SummaryCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QPen>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "documents/Regional.h"
#include "summary/SummaryFigures.h"

namespace kestrova {
namespace {

constexpr int kPeriodsWrittenAcross = 7;
// K, m-1, up to which the lanes' scale is marked every half unit.
constexpr double kHalfStepsUpTo = 4.0;
// The norm's dashed line, in pixels.
constexpr double kNormPenWidth = 2.0;

// From 0 to `top`, a tick every `interval` counted from 0.
QValueAxis* TickedAxis(double top, double interval, const QString& format, const QString& title) {
  auto* axis = new QValueAxis();
  axis->setRange(0, top);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(interval);
  axis->setLabelFormat(format);
  axis->setTitleText(title);
  return axis;
}

// Counts are whole tests: ticks at a round step (1, 2, 5, 10, 20, 50, ...)
// that gives at most five intervals, the top on a tick.
QValueAxis* CountAxis(int largest) {
  constexpr int kMostIntervals = 5;
  int step = 1;
  for (int decade = 1;; decade *= 10) {
    if (largest <= kMostIntervals * decade) {
      step = decade;
      break;
    }
    if (largest <= kMostIntervals * 2 * decade) {
      step = 2 * decade;
      break;
    }
    if (largest <= kMostIntervals * 5 * decade) {
      step = 5 * decade;
      break;
    }
  }
  const int top = std::max(step, (largest + step - 1) / step * step);
  return TickedAxis(top, step, QStringLiteral("%.0f"), QStringLiteral("Испытаний"));
}

std::unique_ptr<QChartView> ViewOf(QChart* chart, const QString& title) {
  chart->setTitle(title);
  chart->setAnimationOptions(QChart::NoAnimation);
  // Axis numbers with the regional decimal separator, as every other figure.
  chart->setLocalizeNumbers(true);
  chart->setLocale(RegionalLocale());
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto view = std::make_unique<QChartView>(chart);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

// Hovering a bar names it and its figure, which the chart writes nowhere.
using BarText = std::function<QString(int index, const QBarSet& set)>;

void TellOnHover(QAbstractBarSeries* series, QChartView* view, const BarText& text) {
  QObject::connect(series, &QAbstractBarSeries::hovered, view,
                   [view, text](bool on, int index, QBarSet* set) {
                     if (on && set) {
                       QToolTip::showText(QCursor::pos(), text(index, *set), view);
                     } else {
                       QToolTip::hideText();
                     }
                   });
}

QPen NormPen() {
  QPen pen(Qt::red);
  pen.setWidthF(kNormPenWidth);
  pen.setStyle(Qt::DashLine);
  return pen;
}

std::unique_ptr<QChartView> MakePeriodChart(const StackedCounts& stacked, const QString& title) {
  auto* chart = new QChart();
  auto* series = new QStackedBarSeries();
  for (int layer = 0; layer < stacked.layers.size(); ++layer) {
    auto* set = new QBarSet(stacked.layers[layer]);
    for (int count : stacked.counts[layer]) set->append(count);
    series->append(set);
  }
  chart->addSeries(series);
  QStringList labels;
  int largest = 0;
  for (int period = 0; period < stacked.periods.size(); ++period) {
    labels.append(stacked.periods[period].label);
    int total = 0;
    for (const QVector<int>& counts : stacked.counts) total += counts[period];
    largest = std::max(largest, total);
  }
  auto* periods = new QBarCategoryAxis();
  periods->append(labels);
  // Many bars leave each too narrow for its period's name written across.
  if (labels.size() > kPeriodsWrittenAcross) periods->setLabelsAngle(-90);
  chart->addAxis(periods, Qt::AlignBottom);
  series->attachAxis(periods);
  QValueAxis* counts = CountAxis(largest);
  chart->addAxis(counts, Qt::AlignLeft);
  series->attachAxis(counts);
  std::unique_ptr<QChartView> view = ViewOf(chart, title);
  TellOnHover(series, view.get(), [labels](int index, const QBarSet& set) {
    return labels.value(index) + QStringLiteral(": ") + set.label() + QStringLiteral(", ") +
           QString::number(set.at(index));
  });
  return view;
}

std::unique_ptr<QChartView> MakeKChart(const KBars& bars, const QString& title) {
  auto* chart = new QChart();
  auto* series = new QBarSeries();
  series->setBarWidth(0.9);
  auto* set = new QBarSet(QStringLiteral("Испытаний"));
  for (int count : bars.counts) set->append(count);
  series->append(set);
  chart->addSeries(series);

  // A bar i stands at i on a value axis; labels at whole m-1 (every tenth
  // bar's left edge) stay readable however many steps there are.
  const int n = bars.counts.size();
  auto* k = new QCategoryAxis();
  k->setRange(-0.5, n - 0.5);
  k->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const int steps = n - 1;
  const int labelEvery = steps > 40 ? 10 : (steps > 15 ? 5 : 1);
  for (int i = 0; i < steps; i += labelEvery) k->append(bars.labels[i], i - 0.5);
  // The results of 100 % keep their own bar at the end, named by the mark.
  k->append(bars.labels.last(), n - 1);
  k->setTitleText(QStringLiteral("K, м-1"));
  chart->addAxis(k, Qt::AlignBottom);
  series->attachAxis(k);
  const int largest = *std::max_element(bars.counts.cbegin(), bars.counts.cend());
  QValueAxis* counts = CountAxis(largest);
  chart->addAxis(counts, Qt::AlignLeft);
  series->attachAxis(counts);

  if (bars.normPosition) {
    auto* norm = new QLineSeries();
    norm->setName(QStringLiteral("Норма"));
    norm->setPen(NormPen());
    norm->append(*bars.normPosition, 0);
    norm->append(*bars.normPosition, counts->max());
    chart->addSeries(norm);
    norm->attachAxis(k);
    norm->attachAxis(counts);
  }
  std::unique_ptr<QChartView> view = ViewOf(chart, title);
  TellOnHover(series, view.get(), [labels = bars.labels](int index, const QBarSet& set) {
    const QString step = index + 1 < labels.size()
                             ? QStringLiteral("K от %1 до %2").arg(labels[index], labels[index + 1])
                             : QStringLiteral("N 100 %");
    return step + QStringLiteral(": ") + QString::number(set.at(index));
  });
  return view;
}

// Lanes whose median is beyond the scale stand at the top of the axis.
std::unique_ptr<QChartView> MakeLaneChart(const QVector<GroupFigures>& lanes,
                                          std::optional<double> norm, const QString& title) {
  auto* chart = new QChart();
  auto* series = new QBarSeries();
  auto* set = new QBarSet(QStringLiteral("Медиана K, м-1"));
  QStringList names;
  double top = norm.value_or(0);
  for (const GroupFigures& lane : lanes) {
    if (lane.medianK && !lane.medianK->beyondScale) {
      top = std::max(top, lane.medianK->thousandths / 1000.0);
    }
  }
  // Ticks every 0,5 m-1 (every 1 on a long scale), the top on a tick above
  // the highest bar and the norm; a median beyond the scale is drawn to it.
  const double interval = top > kHalfStepsUpTo ? 1.0 : 0.5;
  top = std::max(interval, std::ceil(top * 1.05 / interval) * interval);
  for (const GroupFigures& lane : lanes) {
    names.append(lane.name);
    if (!lane.medianK) {
      set->append(0);
    } else {
      set->append(lane.medianK->beyondScale ? top : lane.medianK->thousandths / 1000.0);
    }
  }
  series->append(set);
  chart->addSeries(series);
  auto* axis = new QBarCategoryAxis();
  axis->append(names);
  chart->addAxis(axis, Qt::AlignBottom);
  series->attachAxis(axis);
  QValueAxis* k = TickedAxis(top, interval, QStringLiteral("%.1f"), QStringLiteral("K, м-1"));
  chart->addAxis(k, Qt::AlignLeft);
  series->attachAxis(k);
  if (norm) {
    // Across the whole chart, from the first bar's edge to the last's.
    auto* line = new QLineSeries();
    line->setName(QStringLiteral("Норма"));
    line->setPen(NormPen());
    auto* across = new QValueAxis();
    across->setRange(0, 1);
    across->setVisible(false);
    chart->addAxis(across, Qt::AlignTop);
    line->append(0, *norm);
    line->append(1, *norm);
    chart->addSeries(line);
    line->attachAxis(across);
    line->attachAxis(k);
  }
  std::unique_ptr<QChartView> view = ViewOf(chart, title);
  TellOnHover(series, view.get(), [lanes](int index, const QBarSet&) {
    if (index < 0 || index >= lanes.size()) return QString();
    return lanes[index].name + QStringLiteral(": ") + MedianKText(lanes[index]);
  });
  return view;
}

}  // namespace

std::unique_ptr<QChartView> MakeSummaryChart(const SummaryDocument& document, SummaryChart chart) {
  const StationSummary& summary = document.summary;
  const std::optional<double> norm = NormK(document.normsLine);
  if (chart == SummaryChart::Verdict || chart == SummaryChart::Decision) {
    const bool byVerdict = chart == SummaryChart::Verdict;
    return MakePeriodChart(StackDays(summary.days, document.selection.from, document.selection.to,
                                     byVerdict ? StackBy::Verdict : StackBy::Decision),
                           SummaryTableTitle(byVerdict ? kVerdictTable : kDecisionTable));
  }
  if (chart == SummaryChart::K) {
    return MakeKChart(KBarsOf(summary.k, norm), SummaryTableTitle(kKStepsTable));
  }
  return MakeLaneChart(summary.lanes, norm, QStringLiteral("Медиана K по линиям"));
}

}  // namespace kestrova
