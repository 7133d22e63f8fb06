// The trace chart: trace values in both quantities, the choice of trace by the
// progress byte, the measurement captions, the result line and the foot's
// changes told, the reset, the fixed axis.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "display/DisplayColors.h"
#include "display/TraceChart.h"

namespace kestrova {
namespace {

// An opacity in tenths of a percent and the height at which it is drawn, as K when kMode is set
// and as N otherwise.
struct ValueCase {
  int opacityTenths;
  bool kMode;
  double value;
};

class TraceValueTest : public ::testing::TestWithParam<ValueCase> {};

// The tolerance is tight because the value is not rounded for drawing, unlike the figures of the
// live display.
TEST_P(TraceValueTest, NOrKHeldAt9Point9) {
  EXPECT_NEAR(TraceValue(GetParam().opacityTenths, GetParam().kMode), GetParam().value, 1e-9);
}

// At 99 % the formula gives K of about 10.7, which is held at 9.9. At 100 % it would take the
// logarithm of zero and above that of a negative number, so these must end at 9.9 too. N has no
// such limit: 1200 is drawn at 120. For 300, K is -ln(0.7) / 0.43, about 0.83.
INSTANTIATE_TEST_SUITE_P(Values, TraceValueTest,
                         ::testing::Values(ValueCase{990, true, 9.9}, ValueCase{1000, true, 9.9},
                                           ValueCase{1500, true, 9.9}, ValueCase{990, false, 99.0},
                                           ValueCase{1200, false, 120.0},
                                           ValueCase{300, true, -std::log(0.7) / 0.43},
                                           ValueCase{0, true, 0}));

// The high hexadecimal digit picks the trace when the low one is 0: 0x10 draws on trace 0, 0x60 on
// trace 5. All traces share one x counter, which is why the single point of trace i lies at x = i
// and the counter ends at 6.
TEST(TraceChartTest, FreeAccelerationProgressChoosesTheTrace) {
  TraceChart chart;
  const int progress[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  for (int i = 0; i < TraceChart::kTraceCount; ++i) {
    chart.AddFreeAccelTracePoint(true, progress[i], 500, false);
    ASSERT_EQ(chart.Series(i)->count(), 1) << i;
    EXPECT_EQ(chart.Series(i)->at(0), QPointF(i, 50.0));
  }
  EXPECT_EQ(chart.TraceX(), 6);
}

// 0x15 has a low digit other than 0, 0x00 names no measurement and 0x61 comes after the sixth.
// None leaves a point, yet each moves x on by one, so time spent between measurements remains
// visible as a gap.
TEST(TraceChartTest, ProgressBetweenMeasurementsAdvancesWithoutAPoint) {
  TraceChart chart;
  for (const int progress : {0x15, 0x00, 0x61})
    chart.AddFreeAccelTracePoint(true, progress, 500, true);
  for (int i = 0; i < TraceChart::kTraceCount; ++i) EXPECT_EQ(chart.Series(i)->count(), 0);
  EXPECT_EQ(chart.TraceX(), 3);
}

// The first argument is the arming flag. When it is false the call must not move x either, or the
// next trace would start with a gap.
TEST(TraceChartTest, NothingIsDrawnWhileTheTraceIsNotArmed) {
  TraceChart chart;
  chart.AddMaxSpeedTracePoint(false, 500, true);
  chart.AddFreeAccelTracePoint(false, 0x10, 500, true);
  EXPECT_EQ(chart.Series(0)->count(), 0);
  EXPECT_EQ(chart.TraceX(), 0);
}

// The plot is built at its first use; what was drawn and set before reaches it.
TEST(TraceChartTest, TracesAndLookSetBeforeThePlotIsBuiltReachIt) {
  // Everything up to the PlotBuilt check goes through calls that must not build the plot. The
  // order matters: Series() builds it, so asking for a series any earlier would leave the deferred
  // path untested.
  TraceChart chart;
  chart.SetValueMaximum(100);
  chart.SetLineWidth(4);
  chart.SetLegendVisible(false);
  chart.SetPlotBackground(colors::kNavy);
  chart.SetAxisLabelPointSize(11);
  chart.AddMaxSpeedTracePoint(true, 500, false);
  chart.AddMaxSpeedTracePoint(true, 520, false);
  ASSERT_FALSE(chart.PlotBuilt());

  ASSERT_EQ(chart.Series(0)->count(), 2);
  EXPECT_TRUE(chart.PlotBuilt());
  EXPECT_EQ(chart.Series(0)->at(1), QPointF(1, 52.0));
  // Once the plot exists a new point must reach it directly, continuing at x = 2 after the two
  // that were handed over.
  chart.AddMaxSpeedTracePoint(true, 540, false);
  EXPECT_EQ(chart.Series(0)->at(2), QPointF(2, 54.0));
  EXPECT_EQ(chart.AxisLeft()->max(), 100);
  EXPECT_EQ(chart.AxisRight()->max(), 100);
  // Trace 3 has no points here, so the width is shown to reach more than the trace in use.
  EXPECT_EQ(chart.Series(3)->pen().width(), 4);
  EXPECT_FALSE(chart.chart()->legend()->isVisible());
  EXPECT_EQ(chart.chart()->plotAreaBackgroundBrush().color(), colors::kNavy);
  EXPECT_EQ(chart.AxisX()->labelsFont().pointSize(), 11);
}

// The progress byte before the change, not the new one, and the caption it leads to.
struct CaptionCase {
  int previousProgress;
  bool kMode;
  const char* foot;
};

class MeasurementCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

// The caption must leave the foot's colours alone, so they are set to a pair that the reset does
// not use.
TEST_P(MeasurementCaptionTest, CaptionNumbersTheMeasurementFromThePreviousProgress) {
  TraceChart chart;
  chart.SetFootColors(colors::kYellow, colors::kRed);
  // Moves x to 1 first; otherwise the later check for 0 would pass even if the new measurement did
  // not rewind it.
  chart.AddMaxSpeedTracePoint(true, 100, true);
  chart.BeginMeasurementTrace(GetParam().previousProgress, GetParam().kMode);
  EXPECT_EQ(chart.FootText(), QString::fromUtf8(GetParam().foot));
  EXPECT_EQ(chart.TraceX(), 0);
  EXPECT_EQ(chart.FootBackground(), colors::kYellow);
  EXPECT_EQ(chart.FootTextColor(), colors::kRed);
}

// The number is the high digit plus one: 0x00 gives 1 and 0x50 gives 6. The low digit has no
// influence, so 0x10 and 0x15 both give 2. From 0x60 on the six measurements are over and the
// result heading appears in either quantity.
INSTANTIATE_TEST_SUITE_P(
    Progress, MeasurementCaptionTest,
    ::testing::Values(CaptionCase{0x00, true, " Коэфф.ослабления , м-1,  Измерение  №   1  "},
                      CaptionCase{0x10, false, " Дымность ,  %,  Измерение  №   2  "},
                      CaptionCase{0x15, false, " Дымность ,  %,  Измерение  №   2  "},
                      CaptionCase{0x50, true, " Коэфф.ослабления , м-1,  Измерение  №   6  "},
                      CaptionCase{0x60, true, "    Результат измерения :    "},
                      CaptionCase{0x61, false, "    Результат измерения :    "}));

// Caption and trace come from different bytes. The previous 0x10 announces measurement 2, but the
// point arrives with 0x30 and goes to trace index 2, the third, so trace index 1 stays empty.
// Drawing a point does not correct the caption.
TEST(TraceChartTest, ProgressJumpCaptionsFromThePreviousValueAndDrawsOnTheNewTrace) {
  TraceChart chart;
  chart.BeginMeasurementTrace(0x10, true);
  chart.AddFreeAccelTracePoint(true, 0x30, 500, true);
  EXPECT_EQ(chart.FootText(), QStringLiteral(" Коэфф.ослабления , м-1,  Измерение  №   2  "));
  EXPECT_EQ(chart.Series(1)->count(), 0);
  EXPECT_EQ(chart.Series(2)->count(), 1);
}

// The foot is first given other colours, so the expected ones can only come from the reset.
TEST(TraceChartTest, ResetInNModeClearsTracesAndCaptionsOnMoneyGreen) {
  TraceChart chart;
  chart.AddMaxSpeedTracePoint(true, 500, false);
  chart.SetFootColors(colors::kRed, colors::kWhite);
  chart.ResetChart(false);
  EXPECT_EQ(chart.Series(0)->count(), 0);
  EXPECT_EQ(chart.TraceX(), 0);
  EXPECT_EQ(chart.FootText(), QStringLiteral("    Дымность   ,   %    "));
  EXPECT_EQ(chart.FootBackground(), colors::kMoneyGreen);
  EXPECT_EQ(chart.FootTextColor(), colors::kNavy);
}

// Titles count from 1 while indices count from 0: Series(0) is "Измер.1".
TEST(TraceChartTest, TracesHaveTheirTitlesAndColours) {
  TraceChart chart;
  const QColor colours[] = {colors::kAqua,   colors::kYellow, colors::kBlue,
                            colors::kPurple, colors::kLime,   colors::kOlive};
  for (int i = 0; i < TraceChart::kTraceCount; ++i) {
    EXPECT_EQ(chart.Series(i)->name(), QStringLiteral("Измер.%1").arg(i + 1));
    EXPECT_EQ(chart.Series(i)->color(), colours[i]);
  }
}

// A test longer than the axis draws on past its right edge: the axis stays
// fixed and the later points fall outside the plot.
TEST(TraceChartTest, PointsBeyond160LieOutsideThePlot) {
  // Positions on screen depend on the layout, so the chart gets a fixed size and must be exposed
  // before the plot area is measured.
  TraceChart chart;
  chart.resize(800, 500);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  // The points take x from 0 to 199, so the last 39 lie beyond the axis end at 160. They must
  // still be counted in the series, and the axis must not stretch to fit them.
  for (int i = 0; i < 200; ++i) chart.AddMaxSpeedTracePoint(true, 50, false);
  EXPECT_EQ(chart.Series(0)->count(), 200);
  EXPECT_EQ(chart.AxisX()->min(), 0);
  EXPECT_EQ(chart.AxisX()->max(), 160);
  QApplication::processEvents();
  const QRectF plot = chart.chart()->plotArea();
  // 50 tenths are drawn at 5, so both probes sit at the height of the trace; x = 150 falls inside
  // the plot and x = 170 to the right of its edge.
  EXPECT_TRUE(plot.contains(chart.chart()->mapToPosition(QPointF(150, 5), chart.Series(0))));
  EXPECT_GT(chart.chart()->mapToPosition(QPointF(170, 5), chart.Series(0)).x(), plot.right());
}

// The colours travel with the result and replace those of the foot, so no SetFootColors call is
// needed before it.
TEST(TraceChartTest, AResultLineTakesItsOwnColours) {
  TraceChart chart;
  chart.ShowResultFoot(ResultFoot{QStringLiteral("result"), colors::kRed, colors::kWhite});
  EXPECT_EQ(chart.FootText(), QStringLiteral("result"));
  EXPECT_EQ(chart.FootBackground(), colors::kRed);
  EXPECT_EQ(chart.FootTextColor(), colors::kWhite);
}

// A verdict this program does not know leaves the foot empty, in the colours
// it had (money green and navy after the reset).
TEST(TraceChartTest, NoResultLineEmptiesTheFootInItsColours) {
  // The reset gives the foot a caption and known colours, so the test can see the text go while
  // the colours stay.
  TraceChart chart;
  chart.ResetChart(true);
  chart.ShowResultFoot(std::nullopt);
  EXPECT_EQ(chart.FootText(), QString());
  EXPECT_EQ(chart.FootBackground(), colors::kMoneyGreen);
  EXPECT_EQ(chart.FootTextColor(), colors::kNavy);
}

// Whoever follows the foot hears every text it shows, the emptied foot before a
// result line too, and nothing when a text is set again.
TEST(TraceChartTest, EveryChangeOfTheFootIsToldOnce) {
  TraceChart chart;
  chart.ResetChart(true);
  QSignalSpy told(&chart, &TitledChart::FootTextChanged);
  chart.ResetChart(true);
  chart.BeginMeasurementTrace(0x00, true);
  chart.ShowResultFoot(ResultFoot{QStringLiteral("result"), colors::kRed, colors::kWhite});
  QStringList texts;
  for (const QList<QVariant>& arguments : told) texts << arguments[0].toString();
  EXPECT_EQ(texts, (QStringList{QStringLiteral(" Коэфф.ослабления , м-1,  Измерение  №   1  "),
                                QString(), QStringLiteral("result")}));
}

// What is kept of a test is exactly what was drawn: raw opacity, the trace and
// the x it was drawn at; a point between measurements is not kept, a reset
// forgets everything.
TEST(TraceChartTest, DrawnPointsAreWhatTheTracesShow) {
  // A kept point holds the measurement counted from 1, x and the raw opacity. The 0x15 call
  // advances x but keeps nothing; BeginMeasurementTrace rewinds x, so 270 is kept at 0, and it
  // does not drop the earlier point. The unarmed call adds nothing.
  TraceChart chart;
  chart.AddFreeAccelTracePoint(true, 0x10, 250, true);
  chart.AddFreeAccelTracePoint(true, 0x15, 260, true);
  chart.BeginMeasurementTrace(0x10, true);
  chart.AddFreeAccelTracePoint(true, 0x20, 270, true);
  chart.AddMaxSpeedTracePoint(false, 280, true);
  const std::vector<DrawnPoint> expected = {{1, 0, 250}, {2, 0, 270}};
  EXPECT_EQ(chart.DrawnPoints(), expected);
  chart.ResetChart(true);
  EXPECT_TRUE(chart.DrawnPoints().empty());
}

// The point drawn first must vanish: ShowPoints replaces the content, so trace 0 holds two points
// and not three. Each point is placed at its own x, not at the running counter, which is why {6,
// 4, 500} appears on trace index 5 at (4, 50.0). With false the opacities are drawn as N, 320 at
// 32.0. Measurement 7 is dropped, leaving three of the four.
TEST(TraceChartTest, KeptPointsAreDrawnAgainInTheQuantityAsked) {
  TraceChart chart;
  chart.AddMaxSpeedTracePoint(true, 999, true);
  const std::vector<DrawnPoint> kept = {{1, 0, 300}, {1, 1, 320}, {6, 4, 500}, {7, 0, 1}};
  chart.ShowPoints(kept, false);
  ASSERT_EQ(chart.Series(0)->count(), 2);
  EXPECT_EQ(chart.Series(0)->at(1), QPointF(1, 32.0));
  ASSERT_EQ(chart.Series(5)->count(), 1);
  EXPECT_EQ(chart.Series(5)->at(0), QPointF(4, 50.0));
  // A measurement the chart has no trace for is passed over.
  EXPECT_EQ(chart.DrawnPoints().size(), 3u);
}

}  // namespace
}  // namespace kestrova
