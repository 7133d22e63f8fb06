// Chart4, the one-bar chart of the Table view: the current N or K as a bar on
// a fixed scale, with the same value as text in its foot line.
#include "display/BarChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>

#include "display/DisplayColors.h"

namespace kestrova {

namespace {

// The scale of the K mode, the one the window starts in.
constexpr double kInitialMaximum = 10;

QValueAxis* MakeScaleAxis() {
  auto* axis = new QValueAxis();
  axis->setRange(0, kInitialMaximum);
  axis->setTickCount(11);
  axis->setLabelFormat(QStringLiteral("%g"));
  axis->setGridLineVisible(false);
  // The chart is a narrow column: Qt Charts gives each side's numbers at most
  // a fifth of its width and would elide them all to "...". PlacePlotArea
  // makes the room they need instead.
  axis->setTruncateLabels(false);
  return axis;
}

QBarSeries* MakeOneBarSeries(const QString& name, QBarSet* set) {
  auto* series = new QBarSeries();
  series->setObjectName(name);
  series->setBarWidth(1.0);
  series->append(set);
  return series;
}

// Qt Charts draws a vertical axis's tick this long, its numbers just beyond.
constexpr qreal kTickLength = 4;
// The chart's own margin on every side, and a pixel for the text's rounding.
constexpr qreal kEdge = 3;

// The width of the scale's widest number, its top one, in the axis's font.
qreal WidestNumber(const QValueAxis* axis) {
  return QFontMetricsF(axis->labelsFont())
      .horizontalAdvance(QString::number(static_cast<int>(axis->max())));
}

void SetLabelSize(QValueAxis* axis, int points) {
  QFont font = axis->labelsFont();
  font.setPointSize(DrawablePointSize(points));
  axis->setLabelsFont(font);
}

}  // namespace

BarChart::BarChart(QWidget* parent)
    : TitledChart(parent),
      series10_(nullptr),
      bar_(new QBarSet(QString())),
      axisLeft_(MakeScaleAxis()),
      axisRight_(MakeScaleAxis()) {
  setObjectName(QStringLiteral("Chart4"));
  QChart* plot = chart();
  plot->setAnimationOptions(QChart::NoAnimation);
  plot->legend()->hide();
  plot->addAxis(axisLeft_, Qt::AlignLeft);
  plot->addAxis(axisRight_, Qt::AlignRight);

  bar_->setColor(colors::kBarGreen);
  bar_->setBorderColor(colors::kBarGreen);
  bar_->append(0);
  series10_ = MakeOneBarSeries(QStringLiteral("Series10"), bar_);
  plot->addSeries(series10_);
  series10_->attachAxis(axisLeft_);

  // The right axis carries the same scale as the left one, so the bar can be
  // read from either side. It gets no silver bar series of value 0 of its
  // own: a second bar series would halve the slot of Series10.
  SetFootText(QStringLiteral("00.0"));
  SetFootColors(Qt::white, Qt::black);
  SetTitleColor(Qt::blue);
  view()->installEventFilter(this);
}

bool BarChart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::Resize) PlacePlotArea();
  return TitledChart::eventFilter(watched, event);
}

// The plot area leaves each side exactly the room of that side's widest
// number and tick, and half a line above and below for the top and bottom
// numbers, which sit centred on their ticks.
void BarChart::PlacePlotArea() {
  const qreal left = kEdge + WidestNumber(axisLeft_) + kTickLength;
  const qreal right = kEdge + WidestNumber(axisRight_) + kTickLength;
  const qreal halfLine = std::max(QFontMetricsF(axisLeft_->labelsFont()).height(),
                                  QFontMetricsF(axisRight_->labelsFont()).height()) /
                         2;
  const QRectF area = QRectF(QPointF(0, 0), view()->size())
                          .adjusted(left, kEdge + halfLine, -right, -(kEdge + halfLine));
  if (!area.isValid()) return;
  chart()->setPlotArea(area);
  // A plot area set by hand moves the bar but not the axes: they follow only
  // when the chart lays itself out again.
  chart()->layout()->invalidate();
}

void BarChart::ShowBar(double value, const QString& footLine) {
  // The set always holds its one bar; replacing it clears the old value.
  bar_->replace(0, value);
  SetFootText(footLine);
}

double BarChart::BarValue() const { return bar_->at(0); }

void BarChart::SetValueMaximum(double maximum) {
  axisLeft_->setMax(maximum);
  axisRight_->setMax(maximum);
  // One label per unit on the K scale, per ten on the N scale: a hundred
  // labels would not fit.
  const int step = maximum > kInitialMaximum ? 10 : 1;
  const int ticks = static_cast<int>(maximum) / step + 1;
  axisLeft_->setTickCount(ticks);
  axisRight_->setTickCount(ticks);
  PlacePlotArea();
}

void BarChart::SetAxisLabelPointSize(int leftPoints, int rightPoints) {
  SetLabelSize(axisLeft_, leftPoints);
  SetLabelSize(axisRight_, rightPoints);
  PlacePlotArea();
}

}  // namespace kestrova
