// Chart3, the trace chart of the Graph view: six measurement traces of opacity
// N or coefficient K against the trace-tick counter, with quantity captions.
#include "display/TraceChart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <exception>

#include "display/DisplayColors.h"
#include "display/LiveDisplay.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"

namespace kestrova {

namespace {

// The progress byte counts measurements of a free-acceleration test in 16s.
constexpr int kProgressPerMeasurement = 16;

struct TraceLook {
  const char* title;
  QColor color;
};

const TraceLook kTraceLooks[TraceChart::kTraceCount] = {
    {"Измер.1", colors::kAqua},   {"Измер.2", colors::kYellow}, {"Измер.3", colors::kBlue},
    {"Измер.4", colors::kPurple}, {"Измер.5", colors::kLime},   {"Измер.6", colors::kOlive},
};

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

TraceChart::TraceChart(QWidget* parent)
    : TitledChart(parent),
      axisX_(MakeFixedAxis(kTraceTicksShown)),
      axisTop_(MakeFixedAxis(kTraceTicksShown)),
      axisLeft_(MakeFixedAxis(10)),
      axisRight_(MakeFixedAxis(10)) {
  setObjectName(QStringLiteral("Chart3"));
  QChart* plot = chart();
  plot->setAnimationOptions(QChart::NoAnimation);

  axisX_->setLabelsAngle(-90);
  axisX_->setTickCount(17);
  // A grid line per unit of K, per ten percent of N.
  axisLeft_->setTickCount(11);
  axisRight_->setTickCount(11);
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
    plot->addSeries(series);
    series->attachAxis(axisX_);
    series->attachAxis(axisLeft_);
    series_[i] = series;
  }
  // The second trace carries the right axis, so that both sides show the scale.
  series_[1]->attachAxis(axisRight_);

  plot->legend()->setAlignment(Qt::AlignLeft);
  SetPlotBackground(colors::kBlack);
  SetLineWidth(2);
  SetFootColors(colors::kMoneyGreen, colors::kNavy);
}

QLineSeries* TraceChart::Series(int index) const { return series_[index]; }

void TraceChart::ResetChart(bool kMode) {
  for (QLineSeries* series : series_) series->clear();
  traceX_ = 0;
  drawn_.clear();
  SetFootColors(colors::kMoneyGreen, colors::kNavy);
  SetFootText(QuantityFootLine(kMode));
}

void TraceChart::ShowResultFoot(const std::optional<ResultFoot>& foot) {
  SetFootText(QString());
  if (!foot) return;
  SetFootColors(foot->background, foot->textColor);
  SetFootText(foot->text);
}

void TraceChart::AppendTracePoint(int measurement, int opacityTenths, bool kMode) {
  try {
    if (measurement >= 1 && measurement <= kTraceCount) {
      series_[measurement - 1]->append(traceX_, TraceValue(opacityTenths, kMode));
      drawn_.push_back({measurement, traceX_, opacityTenths});
    }
    ++traceX_;
  } catch (const std::exception&) {
    // The point is lost; the counter stays so the next point takes its place.
    LogCaughtException(lcUi(), "adding a trace point");
  }
}

void TraceChart::AddMaxSpeedTracePoint(bool traceArmed, int opacityTenths, bool kMode) {
  if (!traceArmed) return;
  AppendTracePoint(1, opacityTenths, kMode);
}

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

void TraceChart::ShowPoints(const std::vector<DrawnPoint>& points, bool kMode) {
  for (QLineSeries* series : series_) series->clear();
  drawn_.clear();
  for (const DrawnPoint& point : points) {
    if (point.measurement < 1 || point.measurement > kTraceCount) continue;
    series_[point.measurement - 1]->append(point.x, TraceValue(point.opacityTenths, kMode));
    drawn_.push_back(point);
  }
}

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

void TraceChart::SetValueMaximum(double maximum) {
  axisLeft_->setMax(maximum);
  axisRight_->setMax(maximum);
}

void TraceChart::SetLineWidth(int pixels) {
  for (QLineSeries* series : series_) {
    QPen pen = series->pen();
    pen.setWidth(pixels);
    series->setPen(pen);
  }
}

void TraceChart::SetLegendVisible(bool visible) { chart()->legend()->setVisible(visible); }

bool TraceChart::LegendVisible() const { return chart()->legend()->isVisible(); }

void TraceChart::SetPlotBackground(const QColor& color) {
  chart()->setPlotAreaBackgroundBrush(color);
  chart()->setPlotAreaBackgroundVisible(true);
}

QColor TraceChart::PlotBackground() const { return chart()->plotAreaBackgroundBrush().color(); }

void TraceChart::SetAxisLabelPointSize(int points) {
  for (QValueAxis* axis : {axisX_, axisLeft_, axisRight_}) SetAxisLabelSize(axis, points);
}

void TraceChart::SetLegendPointSize(int points) {
  QFont font = chart()->legend()->font();
  font.setPointSize(DrawablePointSize(points));
  chart()->legend()->setFont(font);
}

}  // namespace kestrova
