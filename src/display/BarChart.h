// Chart4, the one-bar chart of the Table view: the current N or K as a bar on
// a fixed scale, with the same value as text in its foot line.
#pragma once

#include "display/TitledChart.h"

class QBarSeries;
class QBarSet;
class QValueAxis;

namespace kestrova {

class BarChart : public TitledChart {
  Q_OBJECT

 public:
  explicit BarChart(QWidget* parent = nullptr);

  // Replaces the bar of Series10 and the foot line. The bar carries no label
  // of its own: with no marks, no legend and no category axis none would be
  // seen, and setting a bar set's label makes Qt Charts lay the whole chart
  // out again, which cost half the live display's time.
  void ShowBar(double value, const QString& footLine);
  double BarValue() const;

  void SetValueMaximum(double maximum);
  QValueAxis* AxisLeft() const { return axisLeft_; }
  QValueAxis* AxisRight() const { return axisRight_; }
  void SetAxisLabelPointSize(int leftPoints, int rightPoints);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlacePlotArea();

  QBarSeries* series10_;
  QBarSet* bar_;
  QValueAxis* axisLeft_;
  QValueAxis* axisRight_;
};

}  // namespace kestrova
