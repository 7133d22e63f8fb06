// The plot of the trace chart: six traces on fixed axes with their legend,
// drawn by Qt Charts.
#pragma once

#include <QChartView>
#include <QColor>

class QLineSeries;
class QValueAxis;

namespace kestrova {

class TracePlot : public QChartView {
  Q_OBJECT

 public:
  static constexpr int kTraceCount = 6;

  TracePlot(double ticksShown, QWidget* parent = nullptr);

  // Series1 .. Series6 by index 0 .. 5.
  QLineSeries* Series(int index) const { return series_[index]; }
  QValueAxis* AxisX() const { return axisX_; }
  QValueAxis* AxisLeft() const { return axisLeft_; }
  QValueAxis* AxisRight() const { return axisRight_; }

  void ClearTraces();
  void SetValueMaximum(double maximum);
  void SetLineWidth(int pixels);
  void SetLegendVisible(bool visible);
  void SetPlotBackground(const QColor& color);
  void SetAxisLabelPointSize(int points);
  void SetLegendPointSize(int points);

 private:
  QLineSeries* series_[kTraceCount];
  QValueAxis* axisX_;
  QValueAxis* axisTop_;
  QValueAxis* axisLeft_;
  QValueAxis* axisRight_;
};

}  // namespace kestrova
