// The proportional layout: a 1000 × 600 client area worked out by hand, the
// order in which rules build on each other, and windows too small to be useful.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "display/BarChart.h"
#include "display/BarScale.h"
#include "display/TraceChart.h"
#include "windows/Layout.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

TEST(LayoutTest, WorkedExampleOf1000By600) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_EQ(l.B, 42);
  EXPECT_EQ(l.VW, 850);
  EXPECT_EQ(l.VH, 513);
  EXPECT_EQ(l.RW, 629);
  EXPECT_EQ(l.RH, 128);
  EXPECT_EQ(l.bigRows[0].figure.font, 66);
  EXPECT_EQ(l.bigRows[0].caption.font, 28);
  EXPECT_EQ(l.panel3, QRect(852, 1, 140, 513));
  EXPECT_EQ(l.F, 11);
  for (const Placement& button : l.sideButtons) EXPECT_EQ(button.font, 11);
}

TEST(LayoutTest, BarsAndViewAreaOf1000By600) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_EQ(l.panel1, QRect(1, 558, 998, 42));
  EXPECT_EQ(l.panel2, QRect(1, 516, 998, 42));
  EXPECT_EQ(l.view, QRect(1, 1, 850, 513));
}

TEST(LayoutTest, TableRowsStackDownTheViewArea) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  const int tops[] = {1, 129, 258, 387};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.bigRows[i].panel, QRect(1, tops[i], 629, 128));
    // The figure is half the row; the caption fills the rest but 12 pixels.
    EXPECT_EQ(l.bigRows[i].figure.rect, QRect(6, 3, 314, 0));
    EXPECT_EQ(l.bigRows[i].caption.rect, QRect(322, 3, 303, 0));
  }
}

TEST(LayoutTest, SmallFiguresFollowTheirPanelSize) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_EQ(l.smallRows[0].panel, QRect(631, 395, 221, 56));
  EXPECT_EQ(l.smallRows[1].panel, QRect(631, 452, 221, 56));
  EXPECT_EQ(l.smallRows[0].figure.rect, QRect(2, 4, 110, 0));
  EXPECT_EQ(l.smallRows[0].figure.font, 25);
  EXPECT_EQ(l.smallRows[0].caption.rect, QRect(114, 4, 99, 0));
  EXPECT_EQ(l.smallRows[0].caption.font, 16);
}

TEST(LayoutTest, ChartsAndTheirFontsOf1000By600) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_EQ(l.chart4, QRect(680, 15, 119, 374));
  EXPECT_EQ(l.chart4TitleFont, 19);
  EXPECT_EQ(l.chart4FootFont, 25);
  EXPECT_EQ(l.chart4LeftAxisFont, 10);
  EXPECT_EQ(l.chart4RightAxisFont, 10);
  EXPECT_EQ(l.chart3TitleFont, 12);
  EXPECT_EQ(l.chart3FootFont, 15);
  EXPECT_EQ(l.chart3AxisFont, 10);
  EXPECT_EQ(l.chart3LegendFont, 10);
  EXPECT_EQ(l.memo1Font, 12);
}

TEST(LayoutTest, NormsLineTakesItsHeightFromTheTraceChart) {
  const MainWindowLayout shown = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_TRUE(shown.panel12Visible);
  EXPECT_EQ(shown.panel12, QRect(0, 471, 850, 42));
  EXPECT_EQ(shown.chart3, QRect(1, 1, 850, 513 - 42 - 2));
  EXPECT_EQ(shown.label4.rect, QRect(8, 8, 170, 33));
  EXPECT_EQ(shown.normsField.rect, QRect(102, 3, 739, 0));

  const MainWindowLayout hidden = ComputeMainWindowLayout(1000, 600, false);
  EXPECT_FALSE(hidden.panel12Visible);
  EXPECT_EQ(hidden.chart3, QRect(1, 1, 850, 511));
}

TEST(LayoutTest, SideBarAndBottomBarsOf1000By600) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_EQ(l.label3.rect, QRect(35, 15, 112, 25));
  EXPECT_EQ(l.label3.font, 15);
  const int tops[] = {51, 92, 133, 194, 235, 297, 338};
  for (std::size_t i = 0; i < l.sideButtons.size(); ++i) {
    EXPECT_EQ(l.sideButtons[i].rect, QRect(14, tops[i], 112, 30)) << i;
  }
  EXPECT_EQ(l.listBox1.rect, QRect(14, 420, 112, 87));
  EXPECT_EQ(l.listBox1.font, 14);
  EXPECT_EQ(l.listItemHeight, 16);

  EXPECT_EQ(l.bitBtn1.rect, QRect(9, 4, 112, 30));
  EXPECT_EQ(l.label1.rect, QRect(129, 8, 439, 33));
  EXPECT_EQ(l.gauge1.rect, QRect(568, 8, 289, 25));
  EXPECT_EQ(l.bitBtn3.rect, QRect(868, 4, 112, 30));

  EXPECT_EQ(l.label2.rect, QRect(9, 6, 598, 33));
  EXPECT_EQ(l.label2.font, 15);
  EXPECT_EQ(l.bitBtn4.rect, QRect(638, 1, 112, 39));
  EXPECT_EQ(l.bitBtn5.rect, QRect(758, 1, 112, 39));
  EXPECT_EQ(l.bitBtn2.rect, QRect(878, 1, 112, 39));
  EXPECT_EQ(l.bitBtn4.font, 15);
}

TEST(LayoutTest, FiftyPixelsHighGivesTheTinySizesAsComputed) {
  const MainWindowLayout l = ComputeMainWindowLayout(300, 50, true);
  EXPECT_EQ(l.B, 3);
  EXPECT_EQ(l.VH, 41);
  EXPECT_EQ(l.F, 0);
}

class LayoutOnWindowTest : public test::MainWindowTest {};

// The figure box takes its height from its font, and its caption the same.
TEST_F(LayoutOnWindowTest, CaptionBoxesAreAsHighAsTheirFigures) {
  TForm1& window = StartWindow();
  window.centralWidget()->resize(1000, 600);
  const MainWindowControls& c = window.Controls();
  for (const FigureControls* row : c.BigRows()) {
    EXPECT_EQ(row->figure->font().pointSize(), 66);
    EXPECT_GT(row->figure->height(), 66);
    EXPECT_EQ(row->caption->height(), row->figure->height());
    EXPECT_EQ(row->caption->font().pointSize(), 28);
  }
  EXPECT_EQ(c.Panel3->geometry(), QRect(852, 1, 140, 513));
  EXPECT_EQ(c.BitBtn7->font().pointSize(), 11);
}

// A resize to any size, down to nothing, leaves every control at a size the
// toolkit accepts and every font at one point or more.
TEST_F(LayoutOnWindowTest, TinyWindowsStaySafe) {
  TForm1& window = StartWindow();
  for (const QSize size : {QSize(50, 50), QSize(10, 3), QSize(0, 0), QSize(1000, 600)}) {
    SCOPED_TRACE(size.width());
    window.centralWidget()->resize(size);
    for (const QWidget* child : window.centralWidget()->findChildren<QWidget*>()) {
      EXPECT_GE(child->width(), 0) << child->objectName().toStdString();
      // Fonts in pixels report no point size; every point size is at least one.
      const QFont font = child->font();
      EXPECT_TRUE(font.pointSize() >= 1 || font.pixelSize() >= 1)
          << child->objectName().toStdString();
    }
  }
  EXPECT_EQ(window.Controls().Panel3->geometry(), QRect(852, 1, 140, 513));
}

// A caption wider than the laid-out button, as a font drawn wider on another
// system makes it: its font steps down until the caption fits, and comes back
// to the layout's size when there is room again.
TEST_F(LayoutOnWindowTest, AButtonCaptionTooWideTakesASmallerFont) {
  TForm1& window = StartWindow();
  QPushButton* button = window.Controls().BitBtn7;
  button->setText(button->text().repeated(2));
  window.centralWidget()->resize(1000, 600);
  EXPECT_LT(button->font().pointSize(), 11);
  EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width(),
            button->width());
  EXPECT_EQ(button->iconSize().height(), button->fontMetrics().ascent());

  button->setText(button->text().left(button->text().size() / 2));
  window.centralWidget()->resize(1001, 600);
  EXPECT_EQ(button->font().pointSize(), 11);
}

// The buttons' pictures are decoded at the size they are drawn: the style's
// small picture in the designed window, its whole icon once a large window
// draws them bigger than that, and the whole icon stays.
TEST_F(LayoutOnWindowTest, ButtonPicturesAreDecodedAtTheSizeDrawn) {
  TForm1& window = StartWindow();
  window.centralWidget()->resize(715, 508);
  QPushButton* button = window.Controls().BitBtn7;
  ASSERT_LE(button->iconSize().width(), 16);
  EXPECT_EQ(button->icon().availableSizes(), QList<QSize>{QSize(16, 16)});

  window.centralWidget()->resize(2400, 1600);
  ASSERT_GT(button->iconSize().width(), 16);
  EXPECT_GT(button->icon().availableSizes().size(), 1);
  EXPECT_EQ(button->icon().pixmap(button->iconSize()).width(), button->iconSize().width());

  window.centralWidget()->resize(715, 508);
  EXPECT_GT(button->icon().availableSizes().size(), 1);
}

struct BarScaleCase {
  int chartQuantity;
  QStringList numbers;
};

class BarScaleTest : public test::MainWindowTest,
                     public ::testing::WithParamInterface<BarScaleCase> {};

// The bar chart is a narrow column of the designed window: every number of
// both its scales is drawn whole, inside the chart and clear of the bar's
// plot, also after the scale was switched to the other quantity and back.
TEST_P(BarScaleTest, EveryScaleNumberIsDrawnWholeInsideTheChart) {
  TSettingsRec settings = test::QuietSettings();
  settings.ChartQuantity = GetParam().chartQuantity;
  TForm1& window = StartWindow(settings);
  QApplication::processEvents();
  BarChart* chart = window.Controls().Chart4;
  const double maximum = chart->ValueMaximum();
  chart->SetValueMaximum(maximum == 10 ? 100 : 10);
  QApplication::processEvents();
  chart->SetValueMaximum(maximum);
  QApplication::processEvents();
  const BarScale* scale = chart->Scale();
  const QRectF shown(scale->rect());
  QStringList numbers;
  for (const BarScale::Number& number : scale->Numbers()) {
    numbers << number.text;
    EXPECT_TRUE(shown.contains(number.place)) << number.text.toStdString();
    EXPECT_FALSE(number.place.intersects(scale->PlotArea())) << number.text.toStdString();
  }
  numbers.sort();
  QStringList expected = GetParam().numbers + GetParam().numbers;
  expected.sort();
  EXPECT_EQ(numbers, expected);
}

QStringList Numbers(int last, int step) {
  QStringList numbers;
  for (int n = 0; n <= last; n += step) numbers << QString::number(n);
  return numbers;
}

INSTANTIATE_TEST_SUITE_P(KAndN, BarScaleTest,
                         ::testing::Values(BarScaleCase{0, Numbers(10, 1)},
                                           BarScaleCase{1, Numbers(100, 10)}));

}  // namespace
}  // namespace kestrova
