// Chart4, the one-bar chart of the Table view: the current N or K as a bar on
// a fixed scale, with the same value as text in its foot line.
#include "display/BarChart.h"

#include "display/BarScale.h"

namespace kestrova {

namespace {

// Above this maximum the scale is N's 0-100, below it K's 0-10.
constexpr double kLargestKMaximum = 10;

}  // namespace

BarChart::BarChart(QWidget* parent) : TitledChart(parent), scale_(new BarScale()) {
  setObjectName(QStringLiteral("Chart4"));
  scale_->setObjectName(QStringLiteral("Series10"));
  SetPlot(scale_);
  SetFootText(QStringLiteral("00.0"));
  SetFootColors(Qt::white, Qt::black);
  SetTitleColor(Qt::blue);
}

void BarChart::ShowBar(double value, const QString& footLine) {
  scale_->SetValue(value);
  SetFootText(footLine);
}

double BarChart::BarValue() const { return scale_->Value(); }

void BarChart::SetValueMaximum(double maximum) {
  // One number per unit on the K scale, per ten on the N scale: a hundred
  // numbers would not fit.
  scale_->SetScale(maximum, maximum > kLargestKMaximum ? 10 : 1);
}

double BarChart::ValueMaximum() const { return scale_->Maximum(); }

void BarChart::SetAxisLabelPointSize(int leftPoints, int rightPoints) {
  scale_->SetNumberPointSizes(leftPoints, rightPoints);
}

}  // namespace kestrova
