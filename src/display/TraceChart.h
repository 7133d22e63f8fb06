// Chart3, the trace chart of the Graph view: six measurement traces of opacity
// N or coefficient K against the trace-tick counter, with quantity captions.
#pragma once

#include <QColor>
#include <QPointF>
#include <QStringList>
#include <optional>
#include <vector>

#include "display/ResultFoot.h"
#include "display/TitledChart.h"
#include "documents/ReportHeader.h"

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class QShowEvent;

namespace kestrova {

class TracePlot;

// A point as drawn, with the raw opacity it came from, so that a finished
// test can be kept and drawn again later in either quantity.
struct DrawnPoint {
  int measurement = 1;  // 1 to 6: the trace it is on
  int x = 0;
  int opacityTenths = 0;
};

inline bool operator==(const DrawnPoint& a, const DrawnPoint& b) {
  return a.measurement == b.measurement && a.x == b.x && a.opacityTenths == b.opacityTenths;
}

class TraceChart : public TitledChart {
  Q_OBJECT

 public:
  static constexpr int kTraceCount = 6;
  // The horizontal axis is fixed: a longer test runs off the right edge.
  static constexpr double kTraceTicksShown = 160;

  explicit TraceChart(QWidget* parent = nullptr);

  // The plot is built when the chart is first shown or asked for it: polling
  // in the Table view never needs Qt Charts' scene, which would cost start-up
  // time and memory. Traces drawn before it exists are kept and handed to it.
  TracePlot& EnsurePlot();
  bool PlotBuilt() const { return plot_ != nullptr; }
  QChart* chart();
  QChartView* view();
  // Series1 .. Series6 by index 0 .. 5.
  QLineSeries* Series(int index);
  QValueAxis* AxisX();
  QValueAxis* AxisLeft();
  QValueAxis* AxisRight();

  int TraceX() const { return traceX_; }

  // Clears the traces, restarts the tick counter and puts the quantity caption
  // on a money-green foot. The title is the caller's: it needs the header.
  void ResetChart(bool kMode);
  void AddMaxSpeedTracePoint(bool traceArmed, int opacityTenths, bool kMode);
  void AddFreeAccelTracePoint(bool traceArmed, int instrumentProgress, int opacityTenths,
                              bool kMode);
  // Called with the progress the instrument reported before the new one.
  void BeginMeasurementTrace(int previousProgress, bool kMode);
  // A test's result line; without one the foot is emptied and keeps its colours.
  void ShowResultFoot(const std::optional<ResultFoot>& foot);

  // The points drawn since the last reset, in the order drawn.
  const std::vector<DrawnPoint>& DrawnPoints() const { return drawn_; }
  // Clears the traces and draws these points: a kept test shown again.
  void ShowPoints(const std::vector<DrawnPoint>& points, bool kMode);

  // Display settings.
  void SetValueMaximum(double maximum);
  void SetLineWidth(int pixels);
  void SetLegendVisible(bool visible);
  bool LegendVisible() const;
  void SetPlotBackground(const QColor& color);
  QColor PlotBackground() const;
  void SetAxisLabelPointSize(int points);
  void SetLegendPointSize(int points);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Measurement 0 draws nothing but still advances the tick counter.
  void AppendTracePoint(int measurement, int opacityTenths, bool kMode);
  void DrawPoint(int measurement, QPointF point);
  void ClearTraces();

  TracePlot* plot_ = nullptr;
  // The look and the points of the plot while it is not built.
  double valueMaximum_ = 10;
  int lineWidth_ = 2;
  bool legendVisible_ = true;
  QColor plotBackground_;
  std::optional<int> axisLabelPoints_;
  std::optional<int> legendPoints_;
  std::vector<QPointF> unbuiltTraces_[kTraceCount];

  int traceX_ = 0;
  std::vector<DrawnPoint> drawn_;
};

// The trace value of one point: N in N mode, else K held at 9.9 when it is
// beyond the scale.
double TraceValue(int opacityTenths, bool kMode);

// The foot caption naming the quantity, written by a reset and when the
// quantity setting is applied.
QString QuantityFootLine(bool kMode);

// The two blue title lines: the first organisation line as it stands, then the
// vehicle, make, owner and the date already formatted.
QStringList ChartTitleLines(const TReportHeader& header, const QString& date);

}  // namespace kestrova
