// The plot of the trace chart: six traces on fixed axes with their legend.
#include "display/TracePlot.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <memory>

#include "display/DisplayColors.h"
#include "display/TitledChart.h"

namespace kestrova {

namespace {

// Draws six line series in a chart whose axis ranges are set by hand and never follow the data, so
// a point beyond them stays out of sight. The constructor does the order-sensitive work: it swaps
// in its own chart, adds the axes, then adds and attaches each series. Later calls change only
// points, value range and look. The chart owns the series and axes; the members are plain pointers
// to them.
struct TraceLook {
  const char* title;
  QColor color;
};

// Entry i dresses series i, so the order here is the order of the measurements and of the legend.
const TraceLook kTraceLooks[TracePlot::kTraceCount] = {
    {"Измер.1", colors::kAqua},   {"Измер.2", colors::kYellow}, {"Измер.3", colors::kBlue},
    {"Измер.4", colors::kPurple}, {"Измер.5", colors::kLime},   {"Измер.6", colors::kOlive},
};

// The axis has no owner until addAxis hands it to the chart. "%g" drops trailing zeros, so 10 is
// not written as 10.0000.
QValueAxis* MakeFixedAxis(double maximum) {
  auto* axis = new QValueAxis();
  axis->setRange(0, maximum);
  axis->setLabelFormat(QStringLiteral("%g"));
  return axis;
}

void SetAxisLabelSize(QValueAxis* axis, int points) {
  QFont font = axis->labelsFont();
  font.setPointSize(DrawablePointSize(points));
  axis->setLabelsFont(font);
}

}  // namespace

TracePlot::TracePlot(double ticksShown, QWidget* parent)
    : QChartView(parent),
      axisX_(MakeFixedAxis(ticksShown)),
      axisTop_(MakeFixedAxis(ticksShown)),
      axisLeft_(MakeFixedAxis(10)),
      axisRight_(MakeFixedAxis(10)) {
  // The view hands back the chart it made for itself when given ours.
  auto* plot = new QChart();
  // Fetched before setChart, after which chart() would return the new one. The old chart is
  // deleted when the constructor ends.
  const std::unique_ptr<QChart> viewsOwnChart(chart());
  setChart(plot);
  setRenderHint(QPainter::Antialiasing);
  setFrameShape(QFrame::NoFrame);
  plot->setMargins(QMargins(2, 2, 2, 2));
  plot->layout()->setContentsMargins(0, 0, 0, 0);
  plot->setBackgroundRoundness(0);
  plot->setAnimationOptions(QChart::NoAnimation);

  axisX_->setLabelsAngle(-90);
  // 17 ticks make 16 steps, so a width of 160 is labelled at every 10. The labels stand upright to
  // fit side by side.
  axisX_->setTickCount(17);
  // A grid line per unit of K, per ten percent of N.
  axisLeft_->setTickCount(11);
  axisRight_->setTickCount(11);
  // No series is attached to the top axis; without labels or grid it only closes the frame. The
  // right grid is off because the left axis already draws those lines.
  axisTop_->setLabelsVisible(false);
  axisTop_->setGridLineVisible(false);
  axisRight_->setGridLineVisible(false);
  plot->addAxis(axisX_, Qt::AlignBottom);
  plot->addAxis(axisTop_, Qt::AlignTop);
  plot->addAxis(axisLeft_, Qt::AlignLeft);
  plot->addAxis(axisRight_, Qt::AlignRight);

  for (int i = 0; i < kTraceCount; ++i) {
    auto* series = new QLineSeries();
    series->setObjectName(QStringLiteral("Series%1").arg(i + 1));
    series->setName(QString::fromUtf8(kTraceLooks[i].title));
    series->setColor(kTraceLooks[i].color);
    series->setPointsVisible(false);
    // attachAxis works only once both the series and the axis belong to the chart, hence the axes
    // above and this call before attaching.
    plot->addSeries(series);
    series->attachAxis(axisX_);
    series->attachAxis(axisLeft_);
    series_[i] = series;
  }
  // The second trace carries the right axis, so that both sides show the scale.
  series_[1]->attachAxis(axisRight_);
  plot->legend()->setAlignment(Qt::AlignLeft);
}

void TracePlot::ClearTraces() {
  for (QLineSeries* series : series_) series->clear();
}

// Both sides must change together: the second trace is attached to both axes, and they show one
// scale.
void TracePlot::SetValueMaximum(double maximum) {
  axisLeft_->setMax(maximum);
  axisRight_->setMax(maximum);
}

// Changes a copy of the series' own pen, so the trace keeps its colour.
void TracePlot::SetLineWidth(int pixels) {
  for (QLineSeries* series : series_) {
    QPen pen = series->pen();
    pen.setWidth(pixels);
    series->setPen(pen);
  }
}

void TracePlot::SetLegendVisible(bool visible) { chart()->legend()->setVisible(visible); }

// Qt Charts leaves the plot area's background hidden by default, so the brush alone would not
// show.
void TracePlot::SetPlotBackground(const QColor& color) {
  chart()->setPlotAreaBackgroundBrush(color);
  chart()->setPlotAreaBackgroundVisible(true);
}

// The top axis is left out, as its labels are hidden.
void TracePlot::SetAxisLabelPointSize(int points) {
  for (QValueAxis* axis : {axisX_, axisLeft_, axisRight_}) SetAxisLabelSize(axis, points);
}

void TracePlot::SetLegendPointSize(int points) {
  QFont font = chart()->legend()->font();
  font.setPointSize(DrawablePointSize(points));
  chart()->legend()->setFont(font);
}

}  // namespace kestrova
