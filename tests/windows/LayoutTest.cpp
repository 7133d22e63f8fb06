// The proportional layout: a 1000 × 600 client area worked out by hand, the
// rules' invariants over client areas up to 4K, and the layout on the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "display/BarChart.h"
#include "display/BarScale.h"
#include "display/TraceChart.h"
#include "windows/Layout.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

// The rules worked out by hand for a 1000 × 600 client area.
TEST(LayoutTest, WorkedExampleOf1000By600) {
  const MainWindowLayout l = ComputeMainWindowLayout(1000, 600, true);
  EXPECT_EQ(l.B, 42);
  EXPECT_EQ(l.VW, 850);
  EXPECT_EQ(l.VH, 513);
  EXPECT_EQ(l.RW, 629);
  EXPECT_EQ(l.RH, 128);
  EXPECT_EQ(l.F, 11);

  // The two bars along the bottom, the view area and the side bar above them.
  EXPECT_EQ(l.panel1, QRect(1, 558, 998, 42));
  EXPECT_EQ(l.panel2, QRect(1, 516, 998, 42));
  EXPECT_EQ(l.view, QRect(1, 1, 850, 513));
  EXPECT_EQ(l.panel3, QRect(852, 1, 140, 513));

  // The table rows stack down the view area; in each the figure is half the
  // row and the caption fills the rest but 12 pixels.
  const int tops[] = {1, 129, 258, 387};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.bigRows[i].panel, QRect(1, tops[i], 629, 128));
    EXPECT_EQ(l.bigRows[i].figure.rect, QRect(6, 3, 314, 0));
    EXPECT_EQ(l.bigRows[i].caption.rect, QRect(322, 3, 303, 0));
  }
  EXPECT_EQ(l.bigRows[0].figure.font, 66);
  EXPECT_EQ(l.bigRows[0].caption.font, 28);

  // The small figures follow their panel's size.
  EXPECT_EQ(l.smallRows[0].panel, QRect(631, 395, 221, 56));
  EXPECT_EQ(l.smallRows[1].panel, QRect(631, 452, 221, 56));
  EXPECT_EQ(l.smallRows[0].figure.rect, QRect(2, 4, 110, 0));
  EXPECT_EQ(l.smallRows[0].figure.font, 25);
  EXPECT_EQ(l.smallRows[0].caption.rect, QRect(114, 4, 99, 0));
  EXPECT_EQ(l.smallRows[0].caption.font, 16);

  // The charts and their fonts, and the report's.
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

  // The norms line takes its height from the trace chart's.
  EXPECT_TRUE(l.panel12Visible);
  EXPECT_EQ(l.panel12, QRect(0, 471, 850, 42));
  EXPECT_EQ(l.chart3, QRect(1, 1, 850, 513 - 42 - 2));
  EXPECT_EQ(l.label4.rect, QRect(8, 8, 170, 33));
  EXPECT_EQ(l.normsField.rect, QRect(102, 3, 739, 0));
  const MainWindowLayout hidden = ComputeMainWindowLayout(1000, 600, false);
  EXPECT_FALSE(hidden.panel12Visible);
  EXPECT_EQ(hidden.chart3, QRect(1, 1, 850, 511));

  // The side bar.
  EXPECT_EQ(l.label3.rect, QRect(35, 15, 112, 25));
  EXPECT_EQ(l.label3.font, 15);
  const int buttonTops[] = {51, 92, 133, 194, 235, 297, 338};
  for (std::size_t i = 0; i < l.sideButtons.size(); ++i) {
    EXPECT_EQ(l.sideButtons[i].rect, QRect(14, buttonTops[i], 112, 30)) << i;
    EXPECT_EQ(l.sideButtons[i].font, 11) << i;
  }
  EXPECT_EQ(l.listBox1.rect, QRect(14, 420, 112, 87));
  EXPECT_EQ(l.listBox1.font, 14);
  EXPECT_EQ(l.listItemHeight, 16);

  // The bottom bar and the status bar.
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

// Client areas from a sliver of a window to beyond a 4K screen, odd and even,
// wide and tall. Below about 290 pixels of width, the small figures' captions
// no longer fit beside their figures with the fixed gaps between them, and the
// box of the side bar's heading, wider than the bar leaves it, passes the
// window's edge: such windows need only stay safe (TinyWindowsStaySafe).
std::vector<QSize> LayoutTestSizes() {
  std::vector<QSize> sizes;
  for (int width = 320; width <= 3840; width += 59) {
    for (int height = 16; height <= 2160; height += 47) sizes.emplace_back(width, height);
  }
  for (const int width : {320, 3840, 4096}) {
    for (const int height : {16, 2160}) sizes.emplace_back(width, height);
  }
  return sizes;
}

// Runs check on the layout of every test size, with the norms line shown and
// hidden, and stops at the first size that fails: its failures say enough.
template <typename Check>
void ForEveryLayout(const Check& check) {
  for (const QSize& size : LayoutTestSizes()) {
    for (const bool showNorms : {true, false}) {
      SCOPED_TRACE(::testing::Message() << size.width() << " × " << size.height()
                                        << (showNorms ? ", norms line shown" : ", norms hidden"));
      check(ComputeMainWindowLayout(size.width(), size.height(), showNorms), size);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

int End(const QRect& rect, Qt::Orientation along) {
  return along == Qt::Horizontal ? rect.left() + rect.width() : rect.top() + rect.height();
}
int Start(const QRect& rect, Qt::Orientation along) {
  return along == Qt::Horizontal ? rect.left() : rect.top();
}

constexpr const char* kBigRowNames[4][3] = {{"Panel10", "Edit5", "Memo7"},
                                            {"Panel5", "Edit8", "Memo3"},
                                            {"Panel6", "Edit1", "Memo2"},
                                            {"Panel7", "Edit2", "Memo4"}};
constexpr const char* kSmallRowNames[2][3] = {{"Panel8", "Edit3", "Memo5"},
                                              {"Panel9", "Edit4", "Memo6"}};
constexpr const char* kSideButtonNames[7] = {"BitBtn7",  "BitBtn6",  "BitBtn8", "BitBtn9",
                                             "BitBtn10", "BitBtn11", "BitBtn12"};
// Panel4, Panel11 and Memo1 take the view area in turn.
constexpr const char* kViewName = "view";

// A control's rectangle in its panel, its panel's in the client area, and the
// directions in which the rules keep the control inside its panel. The figure
// boxes, their captions and the norms field get their heights from their fonts
// only on the window (CaptionBoxesAreAsHighAsTheirFigures): here they are kept
// inside across.
struct PlacedControl {
  std::string name;
  QRect rect;
  QRect panel;
  Qt::Orientations keptInside;
};

constexpr Qt::Orientations kInside = Qt::Horizontal | Qt::Vertical;

std::vector<PlacedControl> EveryControl(const MainWindowLayout& l, const QSize& client) {
  std::vector<PlacedControl> controls;
  const auto place = [&controls](const char* name, const QRect& rect, const QRect& panel,
                                 Qt::Orientations keptInside = kInside) {
    controls.push_back({name, rect, panel, keptInside});
  };
  const QRect clientArea(QPoint(0, 0), client);
  place("Panel1", l.panel1, clientArea);
  place("Panel2", l.panel2, clientArea);
  place(kViewName, l.view, clientArea);
  place("Panel3", l.panel3, clientArea);

  // The last row reaches up to three pixels below the view, which cuts it off.
  for (std::size_t i = 0; i < l.bigRows.size(); ++i) {
    const FigureRow& row = l.bigRows[i];
    place(kBigRowNames[i][0], row.panel, l.view, Qt::Horizontal);
    const QRect rowInClient = row.panel.translated(l.view.topLeft());
    place(kBigRowNames[i][1], row.figure.rect, rowInClient, Qt::Horizontal);
    place(kBigRowNames[i][2], row.caption.rect, rowInClient, Qt::Horizontal);
  }
  // The small figures' panels reach up to two pixels past the view's right edge.
  for (std::size_t i = 0; i < l.smallRows.size(); ++i) {
    const FigureRow& row = l.smallRows[i];
    place(kSmallRowNames[i][0], row.panel, l.view, Qt::Vertical);
    const QRect rowInClient = row.panel.translated(l.view.topLeft());
    place(kSmallRowNames[i][1], row.figure.rect, rowInClient, Qt::Horizontal);
    place(kSmallRowNames[i][2], row.caption.rect, rowInClient, Qt::Horizontal);
  }
  place("Chart4", l.chart4, l.view);

  // The trace chart reaches one pixel past the view's right edge.
  place("Chart3", l.chart3, l.view, Qt::Vertical);
  place("Panel12", l.panel12, l.view);
  const QRect normsLine = l.panel12.translated(l.view.topLeft());
  place("Label4", l.label4.rect, normsLine);
  place("NormsField", l.normsField.rect, normsLine, Qt::Horizontal);

  // The heading's box starts a quarter into the side bar and is 80 % of it
  // wide; its text is a short word.
  place("Label3", l.label3.rect, l.panel3, Qt::Vertical);
  for (std::size_t i = 0; i < l.sideButtons.size(); ++i) {
    place(kSideButtonNames[i], l.sideButtons[i].rect, l.panel3);
  }
  place("ListBox1", l.listBox1.rect, l.panel3);

  place("BitBtn1", l.bitBtn1.rect, l.panel1);
  place("Label1", l.label1.rect, l.panel1);
  place("Gauge1", l.gauge1.rect, l.panel1);
  place("BitBtn3", l.bitBtn3.rect, l.panel1);
  place("Label2", l.label2.rect, l.panel2);
  place("BitBtn4", l.bitBtn4.rect, l.panel2);
  place("BitBtn5", l.bitBtn5.rect, l.panel2);
  place("BitBtn2", l.bitBtn2.rect, l.panel2);
  return controls;
}

bool Within(const QRect& inner, const QRect& outer, Qt::Orientation along) {
  return Start(inner, along) >= Start(outer, along) && End(inner, along) <= End(outer, along);
}

TEST(LayoutTest, EveryControlLiesInsideItsPanelAndTheClientArea) {
  ForEveryLayout([](const MainWindowLayout& l, const QSize& client) {
    const QRect clientArea(QPoint(0, 0), client);
    for (const PlacedControl& control : EveryControl(l, client)) {
      SCOPED_TRACE(control.name);
      EXPECT_GE(control.rect.width(), 0);
      EXPECT_GE(control.rect.height(), 0);
      const QRect inClient = control.rect.translated(control.panel.topLeft());
      for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
        EXPECT_TRUE(Within(inClient, clientArea, along)) << ::testing::PrintToString(inClient);
        if (control.keptInside.testFlag(along)) {
          EXPECT_TRUE(Within(inClient, control.panel, along))
              << ::testing::PrintToString(inClient) << " in "
              << ::testing::PrintToString(control.panel);
        }
      }
    }
  });
}

// Controls of one panel that lie side by side, in their order along it.
struct SideBySide {
  Qt::Orientation along;
  std::vector<std::pair<std::string, QRect>> controls;
};

std::vector<SideBySide> ControlsSideBySide(const MainWindowLayout& l) {
  std::vector<SideBySide> runs = {
      {Qt::Horizontal, {{kViewName, l.view}, {"Panel3", l.panel3}}},
      {Qt::Vertical, {{kViewName, l.view}, {"Panel2", l.panel2}, {"Panel1", l.panel1}}},
      {Qt::Vertical, {{"Panel3", l.panel3}, {"Panel2", l.panel2}}},
      {Qt::Vertical,
       {{"Chart4", l.chart4},
        {kSmallRowNames[0][0], l.smallRows[0].panel},
        {kSmallRowNames[1][0], l.smallRows[1].panel}}},
      {Qt::Horizontal,
       {{"BitBtn1", l.bitBtn1.rect},
        {"Label1", l.label1.rect},
        {"Gauge1", l.gauge1.rect},
        {"BitBtn3", l.bitBtn3.rect}}},
      {Qt::Horizontal,
       {{"Label2", l.label2.rect},
        {"BitBtn4", l.bitBtn4.rect},
        {"BitBtn5", l.bitBtn5.rect},
        {"BitBtn2", l.bitBtn2.rect}}},
  };
  SideBySide rows{Qt::Vertical, {}};
  for (std::size_t i = 0; i < l.bigRows.size(); ++i) {
    const FigureRow& row = l.bigRows[i];
    rows.controls.emplace_back(kBigRowNames[i][0], row.panel);
    // The bar chart and the small figures lie to the right of the rows.
    for (const auto& [name, right] : {std::pair<std::string, QRect>{"Chart4", l.chart4},
                                      {kSmallRowNames[0][0], l.smallRows[0].panel},
                                      {kSmallRowNames[1][0], l.smallRows[1].panel}}) {
      runs.push_back({Qt::Horizontal, {{kBigRowNames[i][0], row.panel}, {name, right}}});
    }
    runs.push_back(
        {Qt::Horizontal,
         {{kBigRowNames[i][1], row.figure.rect}, {kBigRowNames[i][2], row.caption.rect}}});
  }
  runs.push_back(rows);
  for (std::size_t i = 0; i < l.smallRows.size(); ++i) {
    const FigureRow& row = l.smallRows[i];
    runs.push_back(
        {Qt::Horizontal,
         {{kSmallRowNames[i][1], row.figure.rect}, {kSmallRowNames[i][2], row.caption.rect}}});
  }
  if (l.panel12Visible) {
    runs.push_back({Qt::Vertical, {{"Chart3", l.chart3}, {"Panel12", l.panel12}}});
  }
  // Label4's box reaches under the norms field, which is drawn over the rest of
  // it: the two are no pair here.
  SideBySide sideBar{Qt::Vertical, {{"Label3", l.label3.rect}}};
  for (std::size_t i = 0; i < l.sideButtons.size(); ++i) {
    sideBar.controls.emplace_back(kSideButtonNames[i], l.sideButtons[i].rect);
  }
  sideBar.controls.emplace_back("ListBox1", l.listBox1.rect);
  runs.push_back(sideBar);
  return runs;
}

TEST(LayoutTest, ControlsSideBySideNeverOverlap) {
  ForEveryLayout([](const MainWindowLayout& l, const QSize&) {
    for (const SideBySide& run : ControlsSideBySide(l)) {
      for (std::size_t i = 1; i < run.controls.size(); ++i) {
        const auto& [firstName, first] = run.controls[i - 1];
        const auto& [nextName, next] = run.controls[i];
        EXPECT_LE(End(first, run.along), Start(next, run.along))
            << firstName << " " << ::testing::PrintToString(first) << " runs into " << nextName
            << " " << ::testing::PrintToString(next);
      }
    }
  });
}

// A size the rules make a share of its panel's size or of the client area's:
// percent of the base, less the pixels the rule keeps clear, within less than
// one unit for each truncation on the way.
struct LayoutShare {
  std::string what;
  int size;
  int base;
  double percent;
  int border = 0;
  int truncations = 1;
};

std::vector<LayoutShare> LayoutShares(const MainWindowLayout& l, const QSize& client) {
  const int barWidth = l.panel1.width();
  const int barHeight = l.panel1.height();
  const int viewWidth = l.view.width();
  const int viewHeight = l.view.height();
  const int sideBarWidth = l.panel3.width();
  const int sideBarHeight = l.panel3.height();
  const int normsWidth = l.panel12.width();
  const int normsHeight = l.panel12.height();
  std::vector<LayoutShare> shares = {
      // The bars keep a pixel clear at either side.
      {"Panel1 width", l.panel1.width(), client.width(), 100, 2, 0},
      {"Panel2 width", l.panel2.width(), client.width(), 100, 2, 0},
      {"Panel1 height", l.panel1.height(), client.height(), 7},
      {"Panel2 height", l.panel2.height(), client.height(), 7},
      // The view area and the side bar take what the two bars leave but three
      // pixels; each bar's height was truncated.
      {"view width", l.view.width(), client.width(), 85},
      {"view height", l.view.height(), client.height(), 100 - 2 * 7, 3, 2},
      {"Panel3 width", l.panel3.width(), client.width(), 14},
      {"Panel3 height", l.panel3.height(), client.height(), 100 - 2 * 7, 3, 2},

      {"Chart4 width", l.chart4.width(), viewWidth, 14},
      {"Chart4 height", l.chart4.height(), viewHeight, 73},
      {"Chart3 width", l.chart3.width(), viewWidth, 100, 0, 0},
      {"Panel12 width", l.panel12.width(), viewWidth, 100, 0, 0},
      {"Panel12 height", l.panel12.height(), client.height(), 7},
      {"Label4 width", l.label4.rect.width(), normsWidth, 20},
      {"Label4 height", l.label4.rect.height(), normsHeight, 80},
      {"NormsField width", l.normsField.rect.width(), normsWidth, 87},

      {"Label3 width", l.label3.rect.width(), sideBarWidth, 80},
      {"Label3 height", l.label3.rect.height(), sideBarHeight, 5},
      {"ListBox1 width", l.listBox1.rect.width(), sideBarWidth, 80},
      {"ListBox1 height", l.listBox1.rect.height(), sideBarHeight, 17},
      {"ListBox1 item height", l.listItemHeight, sideBarHeight, 3.2},

      {"Label1 width", l.label1.rect.width(), barWidth, 44},
      {"Label1 height", l.label1.rect.height(), barHeight, 80},
      {"Gauge1 width", l.gauge1.rect.width(), barWidth, 29},
      {"Gauge1 height", l.gauge1.rect.height(), barHeight, 60},
      {"Label2 width", l.label2.rect.width(), barWidth, 60},
      {"Label2 height", l.label2.rect.height(), barHeight, 80},

      // Font sizes, in points.
      {"Chart4 title font", l.chart4TitleFont, viewHeight, 3.8},
      {"Chart4 foot font", l.chart4FootFont, viewHeight, 5},
      {"Chart4 left axis font", l.chart4LeftAxisFont, viewHeight, 2},
      {"Chart4 right axis font", l.chart4RightAxisFont, viewHeight, 2},
      {"Chart3 title font", l.chart3TitleFont, viewHeight, 2.5},
      {"Chart3 foot font", l.chart3FootFont, viewHeight, 3},
      {"Chart3 axis font", l.chart3AxisFont, viewHeight, 2},
      {"Chart3 legend font", l.chart3LegendFont, viewHeight, 2},
      {"Memo1 font", l.memo1Font, viewHeight, 2.4},
      {"Label3 font", l.label3.font, sideBarHeight, 3},
      {"ListBox1 font", l.listBox1.font, sideBarHeight, 2.8},
      {"Label2 font", l.label2.font, barHeight, 38},
      // The common font of the buttons and labels, F.
      {"Label1 font", l.label1.font, sideBarHeight, 2.2},
      {"Gauge1 font", l.gauge1.font, sideBarHeight, 2.2},
      {"Label4 font", l.label4.font, sideBarHeight, 2.2},
      {"NormsField font", l.normsField.font, sideBarHeight, 2.2},
  };

  // A row of figures: its panel's share of the view, the figure's and the
  // caption's of the panel, and their fonts' of the view's height.
  struct RowRule {
    double panelWidth, panelHeight, figureWidth, captionWidth;
    int captionBorder;
    double figureFont, captionFont;
  };
  const auto addRows = [&](const auto& rows, const auto& names, const RowRule& rule) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const FigureRow& row = rows[i];
      const std::string panel = names[i][0];
      const std::string figure = names[i][1];
      const std::string caption = names[i][2];
      const int panelWidth = row.panel.width();
      shares.push_back({panel + " width", panelWidth, viewWidth, rule.panelWidth});
      shares.push_back({panel + " height", row.panel.height(), viewHeight, rule.panelHeight});
      shares.push_back({figure + " width", row.figure.rect.width(), panelWidth, rule.figureWidth});
      shares.push_back({caption + " width", row.caption.rect.width(), panelWidth, rule.captionWidth,
                        rule.captionBorder});
      shares.push_back({figure + " font", row.figure.font, viewHeight, rule.figureFont});
      shares.push_back({caption + " font", row.caption.font, viewHeight, rule.captionFont});
    }
  };
  // A big row's caption fills the row beside its figure but 12 pixels.
  addRows(l.bigRows, kBigRowNames, {74, 25, 50, 50, 12, 13, 5.5});
  addRows(l.smallRows, kSmallRowNames, {26, 11, 50, 45, 0, 5, 3.3});

  // Every button is as wide as 80 % of the side bar; the side bar's and the
  // bottom bar's are 6 % of the side bar high, with the common font F.
  std::vector<std::pair<std::string, Placement>> sideBarHighButtons = {{"BitBtn1", l.bitBtn1},
                                                                       {"BitBtn3", l.bitBtn3}};
  for (std::size_t i = 0; i < l.sideButtons.size(); ++i) {
    sideBarHighButtons.emplace_back(kSideButtonNames[i], l.sideButtons[i]);
  }
  for (const auto& [name, button] : sideBarHighButtons) {
    shares.push_back({name + " width", button.rect.width(), sideBarWidth, 80});
    shares.push_back({name + " height", button.rect.height(), sideBarHeight, 6});
    shares.push_back({name + " font", button.font, sideBarHeight, 2.2});
  }
  // The test commands take nearly the status bar's height and a font of their own.
  for (const auto& [name, button] : {std::pair<std::string, Placement>{"BitBtn4", l.bitBtn4},
                                     {"BitBtn5", l.bitBtn5},
                                     {"BitBtn2", l.bitBtn2}}) {
    shares.push_back({name + " width", button.rect.width(), sideBarWidth, 80});
    shares.push_back({name + " height", button.rect.height(), barHeight, 93});
    shares.push_back({name + " font", button.font, barHeight, 36});
  }
  return shares;
}

TEST(LayoutTest, EverySizeIsItsShareOfItsPanelOrTheClientArea) {
  ForEveryLayout([](const MainWindowLayout& l, const QSize& client) {
    for (const LayoutShare& share : LayoutShares(l, client)) {
      const double exact = share.base * share.percent / 100 - share.border;
      const double off = std::abs(share.size - exact);
      EXPECT_TRUE(share.truncations == 0 ? off == 0 : off < share.truncations)
          << share.what << " is " << share.size << ", " << share.percent << " % of " << share.base
          << " less " << share.border << " is " << exact;
    }
  });
}

// Hiding the norms line changes nothing but the trace chart, which then reaches
// down to the view's bottom as it otherwise reaches down to the line: one pixel
// short of it.
TEST(LayoutTest, HidingTheNormsLineGivesItsPlaceToTheTraceChart) {
  for (const QSize& size : LayoutTestSizes()) {
    SCOPED_TRACE(::testing::Message() << size.width() << " × " << size.height());
    const MainWindowLayout shown = ComputeMainWindowLayout(size.width(), size.height(), true);
    const MainWindowLayout hidden = ComputeMainWindowLayout(size.width(), size.height(), false);
    EXPECT_TRUE(shown.panel12Visible);
    EXPECT_FALSE(hidden.panel12Visible);
    EXPECT_EQ(End(shown.panel12, Qt::Vertical), shown.view.height());
    EXPECT_EQ(End(shown.chart3, Qt::Vertical) + 1, shown.panel12.top());
    EXPECT_EQ(End(hidden.chart3, Qt::Vertical) + 1, hidden.view.height());
    EXPECT_EQ(hidden.chart3.topLeft(), shown.chart3.topLeft());
    EXPECT_EQ(hidden.chart3.width(), shown.chart3.width());

    const std::vector<PlacedControl> shownControls = EveryControl(shown, size);
    const std::vector<PlacedControl> hiddenControls = EveryControl(hidden, size);
    ASSERT_EQ(shownControls.size(), hiddenControls.size());
    for (std::size_t i = 0; i < shownControls.size(); ++i) {
      if (shownControls[i].name == "Chart3") continue;
      EXPECT_EQ(hiddenControls[i].rect, shownControls[i].rect) << shownControls[i].name;
    }
    const std::vector<LayoutShare> shownShares = LayoutShares(shown, size);
    const std::vector<LayoutShare> hiddenShares = LayoutShares(hidden, size);
    ASSERT_EQ(shownShares.size(), hiddenShares.size());
    for (std::size_t i = 0; i < shownShares.size(); ++i) {
      EXPECT_EQ(hiddenShares[i].size, shownShares[i].size) << shownShares[i].what;
    }
    if (HasFailure()) return;
  }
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
