// The bar of the live display: its height on both scales, values beyond the
// scale, and what is on screen after a new value repainted only part of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "display/BarScale.h"
#include "display/DisplayColors.h"

namespace kestrova {
namespace {

// The colour at a height of the plot, 0 at its bottom and 1 at its top, in
// the middle of the bar's width.
QColor ColorAt(const QImage& image, const BarScale& scale, double height) {
  const QRectF plot = scale.PlotArea();
  const QPointF point(plot.center().x(), plot.bottom() - height * plot.height());
  return image.pixelColor(point.toPoint());
}

struct HeightCase {
  double maximum;
  int step;
  double value;
  double greenUpTo;  // a height inside the bar, or below 0 when there is none
  double whiteFrom;  // a height above the bar
};

class BarHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(BarHeightTest, TheBarReachesItsValueOnTheScaleAndNoFurther) {
  BarScale scale;
  scale.resize(75, 272);
  scale.SetScale(GetParam().maximum, GetParam().step);
  scale.SetValue(GetParam().value);
  const QImage image = scale.grab().toImage();
  if (GetParam().greenUpTo >= 0) {
    EXPECT_EQ(ColorAt(image, scale, GetParam().greenUpTo), colors::kBarGreen);
  }
  EXPECT_EQ(ColorAt(image, scale, GetParam().whiteFrom), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(KAndN, BarHeightTest,
                         ::testing::Values(HeightCase{10, 1, 5, 0.45, 0.55},
                                           HeightCase{100, 10, 52.3, 0.5, 0.55},
                                           HeightCase{100, 10, 5, 0.03, 0.07},
                                           // Beyond the scale: full height, nothing above the plot.
                                           HeightCase{10, 1, 12, 0.98, 1.02},
                                           HeightCase{10, 1, -3, -1, 0.02}));

// A new value repaints only the strip between the old top and the new one;
// the window must still show the whole new bar and nothing of the old one.
TEST(BarScaleTest, TheScreenShowsTheNewBarAfterRisingAndFalling) {
  BarScale scale;
  scale.resize(75, 272);
  scale.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&scale));
  const auto onScreen = [&scale] {
    QApplication::processEvents();
    return scale.screen()->grabWindow(scale.winId()).toImage();
  };

  scale.SetValue(8);
  QImage image = onScreen();
  EXPECT_EQ(ColorAt(image, scale, 0.75), colors::kBarGreen);

  scale.SetValue(2);
  image = onScreen();
  EXPECT_EQ(ColorAt(image, scale, 0.15), colors::kBarGreen);
  EXPECT_EQ(ColorAt(image, scale, 0.25), QColor(Qt::white));
  EXPECT_EQ(ColorAt(image, scale, 0.75), QColor(Qt::white));

  scale.SetValue(6);
  image = onScreen();
  EXPECT_EQ(ColorAt(image, scale, 0.55), colors::kBarGreen);
  EXPECT_EQ(ColorAt(image, scale, 0.65), QColor(Qt::white));
  // The numbers beside the plot were not wiped by the strip.
  EXPECT_EQ(image, scale.grab().toImage());
}

}  // namespace
}  // namespace kestrova
