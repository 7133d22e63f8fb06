// Chart3, the trace chart of the Graph view: six measurement traces of opacity
// N or coefficient K against the trace-tick counter, with quantity captions.
#include "display/TraceChart.h"

#include <QLineSeries>
#include <exception>

#include "display/DisplayColors.h"
#include "display/LiveDisplay.h"
#include "display/TracePlot.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"

namespace kestrova {

namespace {

// The progress byte counts measurements of a free-acceleration test in 16s.
constexpr int kProgressPerMeasurement = 16;

// EnsurePlot walks the kept traces and the plot's series with one index, so the two counts must
// agree.
static_assert(TraceChart::kTraceCount == TracePlot::kTraceCount);

}  // namespace

// 253 tenths is drawn as 25.3 in N mode. In K mode the same 25.3 goes through ShownK, and the
// largest shown K stands in when that gives no value.
double TraceValue(int opacityTenths, bool kMode) {
  const double n = opacityTenths / 10.0;
  if (!kMode) return n;
  return ShownK(n).value_or(kLargestShownK);
}

QString QuantityFootLine(bool kMode) {
  return kMode ? QStringLiteral("  Коэффициент ослабления  ,  м-1   ")
               : QStringLiteral("    Дымность   ,   %    ");
}

QStringList ChartTitleLines(const TReportHeader& header, const QString& date) {
  return {header.OrgLine1, QStringLiteral("№ авт.: ") + header.VehicleNumber +
                               QStringLiteral(" Марка: ") + header.Make +
                               QStringLiteral(" Влад.: ") + header.Owner +
                               QStringLiteral(" Дата: ") + date};
}

TraceChart::TraceChart(QWidget* parent) : TitledChart(parent), plotBackground_(colors::kBlack) {
  setObjectName(QStringLiteral("Chart3"));
  SetFootColors(colors::kMoneyGreen, colors::kNavy);
}

// Builds the plot once; later calls return the same one. The setters keep their values in members
// even before the plot exists, and those are applied here, so a new display setting needs a
// member, a setter and a line here. Label and legend sizes nobody has set are left at the chart's
// own fonts.
TracePlot& TraceChart::EnsurePlot() {
  if (plot_ != nullptr) return *plot_;
  plot_ = new TracePlot(kTraceTicksShown);
  plot_->SetValueMaximum(valueMaximum_);
  plot_->SetLineWidth(lineWidth_);
  plot_->SetLegendVisible(legendVisible_);
  plot_->SetPlotBackground(plotBackground_);
  if (axisLabelPoints_) plot_->SetAxisLabelPointSize(*axisLabelPoints_);
  if (legendPoints_) plot_->SetLegendPointSize(*legendPoints_);
  // Points gathered so far move into the series in their old order. The kept lists are emptied,
  // since from now on DrawPoint writes straight to the series.
  for (int i = 0; i < kTraceCount; ++i) {
    plot_->Series(i)->append(QList<QPointF>(unbuiltTraces_[i].begin(), unbuiltTraces_[i].end()));
    unbuiltTraces_[i] = {};
  }
  // Handed over last, already filled; the plot was made without a parent and gets this widget as
  // one here.
  SetPlot(plot_);
  return *plot_;
}

// Runs at every show, but only the first can find the plot missing. Building before the base call
// has it in the layout by the first paint.
void TraceChart::showEvent(QShowEvent* event) {
  EnsurePlot();
  TitledChart::showEvent(event);
}

// This and the accessors down to AxisRight build the plot if it is missing. Code that only wants
// to know whether it exists asks PlotBuilt instead.
QChart* TraceChart::chart() { return EnsurePlot().chart(); }

QChartView* TraceChart::view() { return &EnsurePlot(); }

QLineSeries* TraceChart::Series(int index) { return EnsurePlot().Series(index); }

QValueAxis* TraceChart::AxisX() { return EnsurePlot().AxisX(); }

QValueAxis* TraceChart::AxisLeft() { return EnsurePlot().AxisLeft(); }

QValueAxis* TraceChart::AxisRight() { return EnsurePlot().AxisRight(); }

// Empties the points on screen or still kept, but neither drawn_ nor traceX_: a reset clears both
// of those, ShowPoints only drawn_.
void TraceChart::ClearTraces() {
  if (plot_ != nullptr) plot_->ClearTraces();
  for (std::vector<QPointF>& trace : unbuiltTraces_) trace.clear();
}

// Measurement 1 to 6 becomes index 0 to 5. The range is not checked here; both callers do so
// first.
void TraceChart::DrawPoint(int measurement, QPointF point) {
  if (plot_ != nullptr) {
    plot_->Series(measurement - 1)->append(point);
  } else {
    unbuiltTraces_[measurement - 1].push_back(point);
  }
}

void TraceChart::ResetChart(bool kMode) {
  ClearTraces();
  traceX_ = 0;
  drawn_.clear();
  // A result foot may have left its own colours on the strip.
  SetFootColors(colors::kMoneyGreen, colors::kNavy);
  SetFootText(QuantityFootLine(kMode));
}

void TraceChart::ShowResultFoot(const std::optional<ResultFoot>& foot) {
  SetFootText(QString());
  if (!foot) return;
  SetFootColors(foot->background, foot->textColor);
  SetFootText(foot->text);
}

// The order matters: the point is drawn, then recorded, and only then does the counter move, so a
// failed draw leaves no record and no gap. Exceptions derived from std::exception end here and do
// not reach the caller.
void TraceChart::AppendTracePoint(int measurement, int opacityTenths, bool kMode) {
  try {
    if (measurement >= 1 && measurement <= kTraceCount) {
      DrawPoint(measurement, QPointF(traceX_, TraceValue(opacityTenths, kMode)));
      drawn_.push_back({measurement, traceX_, opacityTenths});
    }
    ++traceX_;
  } catch (const std::exception&) {
    // The point is lost; the counter stays so the next point takes its place.
    LogCaughtException(lcUi(), "adding a trace point");
  }
}

// This test uses the first trace only. While the trace is not armed the counter stands still as
// well.
void TraceChart::AddMaxSpeedTracePoint(bool traceArmed, int opacityTenths, bool kMode) {
  if (!traceArmed) return;
  AppendTracePoint(1, opacityTenths, kMode);
}

// Progress 48 draws on trace 3, while 50 draws nothing. Progress 0 gives measurement 0, and 112
// gives 7, which AppendTracePoint turns away while still advancing the counter.
void TraceChart::AddFreeAccelTracePoint(bool traceArmed, int instrumentProgress, int opacityTenths,
                                        bool kMode) {
  if (!traceArmed) return;
  // Only the exact progress of a measurement picks its trace; in between the
  // counter still advances so the traces stay aligned in time.
  const int measurement = instrumentProgress % kProgressPerMeasurement == 0
                              ? instrumentProgress / kProgressPerMeasurement
                              : 0;
  AppendTracePoint(measurement, opacityTenths, kMode);
}

// The points keep their own x, and traceX_ and the foot stay as they were. The list must not be
// this chart's own DrawnPoints(), because clearing drawn_ would empty it before the loop.
void TraceChart::ShowPoints(const std::vector<DrawnPoint>& points, bool kMode) {
  ClearTraces();
  drawn_.clear();
  for (const DrawnPoint& point : points) {
    if (point.measurement < 1 || point.measurement > kTraceCount) continue;
    DrawPoint(point.measurement, QPointF(point.x, TraceValue(point.opacityTenths, kMode)));
    drawn_.push_back(point);
  }
}

// Each measurement starts again at x 0, so the traces lie over one another. A previous progress of
// 0 announces measurement 1, and 40 gives 40 / 16 + 1 = 3. From 96 on the number would be 7, past
// the last trace, so the foot announces the result instead.
void TraceChart::BeginMeasurementTrace(int previousProgress, bool kMode) {
  traceX_ = 0;
  const int measurement = previousProgress / kProgressPerMeasurement + 1;
  if (measurement > kTraceCount) {
    SetFootText(QStringLiteral("    Результат измерения :    "));
    return;
  }
  const QString caption = kMode ? QStringLiteral(" Коэфф.ослабления , м-1,  Измерение  №   ")
                                : QStringLiteral(" Дымность ,  %,  Измерение  №   ");
  SetFootText(caption + QString::number(measurement) + QStringLiteral("  "));
}

// The value is stored first and passed on only if the plot exists; the setters below work the same
// way. Calling EnsurePlot here would build the plot before it is needed.
void TraceChart::SetValueMaximum(double maximum) {
  valueMaximum_ = maximum;
  if (plot_ != nullptr) plot_->SetValueMaximum(maximum);
}

void TraceChart::SetLineWidth(int pixels) {
  lineWidth_ = pixels;
  if (plot_ != nullptr) plot_->SetLineWidth(pixels);
}

void TraceChart::SetLegendVisible(bool visible) {
  legendVisible_ = visible;
  if (plot_ != nullptr) plot_->SetLegendVisible(visible);
}

bool TraceChart::LegendVisible() const { return legendVisible_; }

void TraceChart::SetPlotBackground(const QColor& color) {
  plotBackground_ = color;
  if (plot_ != nullptr) plot_->SetPlotBackground(color);
}

QColor TraceChart::PlotBackground() const { return plotBackground_; }

// Stays unset until the first call, which is how EnsurePlot knows to leave the default font.
void TraceChart::SetAxisLabelPointSize(int points) {
  axisLabelPoints_ = points;
  if (plot_ != nullptr) plot_->SetAxisLabelPointSize(points);
}

void TraceChart::SetLegendPointSize(int points) {
  legendPoints_ = points;
  if (plot_ != nullptr) plot_->SetLegendPointSize(points);
}

}  // namespace kestrova
