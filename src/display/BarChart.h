// Chart4, the one-bar chart of the Table view: the current N or K as a bar on
// a fixed scale, with the same value as text in its foot line.
#pragma once

#include "display/TitledChart.h"

namespace kestrova {

class BarScale;

class BarChart : public TitledChart {
  Q_OBJECT

 public:
  explicit BarChart(QWidget* parent = nullptr);

  // Replaces the bar (Series10) and the foot line.
  void ShowBar(double value, const QString& footLine);
  double BarValue() const;

  void SetValueMaximum(double maximum);
  double ValueMaximum() const;
  void SetAxisLabelPointSize(int leftPoints, int rightPoints);

  const BarScale* Scale() const { return scale_; }

 private:
  BarScale* scale_;
};

}  // namespace kestrova
