// Chart4, the one-bar chart of the Table view: the current N or K as a bar on
// a fixed scale, with the same value as text in its foot line.
#include "display/BarChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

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
  return axis;
}

QBarSeries* MakeOneBarSeries(const QString& name, QBarSet* set) {
  auto* series = new QBarSeries();
  series->setObjectName(name);
  series->setBarWidth(1.0);
  series->append(set);
  return series;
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
}

void BarChart::SetAxisLabelPointSize(int leftPoints, int rightPoints) {
  SetLabelSize(axisLeft_, leftPoints);
  SetLabelSize(axisRight_, rightPoints);
}

}  // namespace kestrova
