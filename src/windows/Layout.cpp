// The proportional layout of the main window: every position, size and font
// size as integer proportions of the client area, computed without widgets.
#include "windows/Layout.h"

namespace kestrova {

namespace {

// x × p % and x × p ‰ in integer arithmetic, truncated toward zero and never
// rounded: 7 % of a 600-pixel client area is 42 pixels, 55 ‰ of 513 is 28.
constexpr int Percent(int x, int p) { return x * p / 100; }
constexpr int PerMille(int x, int p) { return x * p / 1000; }

// Tops of the side-bar buttons, in percent of the side bar's height.
constexpr std::array<int, 7> kSideButtonTopPercent = {10, 18, 26, 38, 46, 58, 66};

FigureRow BigRow(int top, int RW, int RH, int VH) {
  FigureRow row;
  row.panel = QRect(1, top, RW, RH);
  const int figureWidth = Percent(RW, 50);
  row.figure = {QRect(6, 3, figureWidth, 0), Percent(VH, 13)};
  row.caption = {QRect(6 + figureWidth + 2, 3, RW - figureWidth - 12, 0), PerMille(VH, 55)};
  return row;
}

FigureRow SmallRow(const QRect& panel, int VH) {
  FigureRow row;
  row.panel = panel;
  const int figureWidth = Percent(panel.width(), 50);
  row.figure = {QRect(2, 4, figureWidth, 0), Percent(VH, 5)};
  row.caption = {QRect(2 + figureWidth + 2, 4, Percent(panel.width(), 45), 0), PerMille(VH, 33)};
  return row;
}

}  // namespace

MainWindowLayout ComputeMainWindowLayout(int CW, int CH, bool showNorms) {
  MainWindowLayout l;

  // The bottom bar and the status bar above it.
  l.B = Percent(CH, 7);
  l.BW = CW - 2;
  l.panel1 = QRect(1, CH - l.B, l.BW, l.B);
  l.panel2 = QRect(1, CH - l.panel1.height() - l.B, l.BW, l.B);

  // View area.
  l.VW = Percent(CW, 85);
  l.VH = CH - l.panel1.height() - l.panel2.height() - 3;
  l.view = QRect(1, 1, l.VW, l.VH);

  // Table view rows.
  l.RW = Percent(l.VW, 74);
  l.RH = Percent(l.VH, 25);
  // Tops 1, RH + 1, 2·RH + 2, 3·RH + 3: the first two rows touch, the others
  // each keep one pixel from the row above.
  const int rowTops[] = {1, l.RH + 1, 2 * l.RH + 2, 3 * l.RH + 3};
  for (int i = 0; i < 4; ++i) l.bigRows[i] = BigRow(rowTops[i], l.RW, l.RH, l.VH);

  // Side bar.
  l.SW = Percent(CW, 14);
  l.SH = l.VH;
  l.panel3 = QRect(l.VW + 2, 1, l.SW, l.SH);

  // Bar chart.
  l.chart4 = QRect(Percent(l.VW, 80), Percent(l.VH, 3), Percent(l.VW, 14), Percent(l.VH, 73));
  l.chart4TitleFont = PerMille(l.VH, 38);
  l.chart4FootFont = PerMille(l.VH, 50);
  l.chart4LeftAxisFont = PerMille(l.VH, 20);

  // Small figures.
  const QRect panel8(l.RW + 2, Percent(l.VH, 77), Percent(l.VW, 26), Percent(l.VH, 11));
  const QRect panel9(panel8.left(), panel8.top() + panel8.height() + 1, panel8.width(),
                     panel8.height());
  l.smallRows = {SmallRow(panel8, l.VH), SmallRow(panel9, l.VH)};

  // Report memo.
  l.memo1Font = PerMille(l.VH, 24);

  // Norms line and trace chart.
  const int normsHeight = Percent(CH, 7);
  l.panel12 = QRect(0, l.VH - normsHeight, l.VW, normsHeight);
  l.panel12Visible = showNorms;
  const int chartHeight = showNorms ? l.VH - normsHeight - 2 : l.VH - 2;
  l.chart3 = QRect(1, 1, l.VW, chartHeight);

  // Trace chart fonts, and the bar chart's right axis.
  l.chart3TitleFont = PerMille(l.VH, 25);
  l.chart3FootFont = PerMille(l.VH, 30);
  l.chart3AxisFont = PerMille(l.VH, 20);
  l.chart3LegendFont = PerMille(l.VH, 20);
  l.chart4RightAxisFont = PerMille(l.VH, 20);

  // Side-bar contents.
  l.F = PerMille(l.SH, 22);
  l.label3 = {QRect(Percent(l.SW, 25), Percent(l.SH, 3), Percent(l.SW, 80), Percent(l.SH, 5)),
              PerMille(l.SH, 30)};
  const int buttonWidth = Percent(l.SW, 80);
  const int buttonHeight = Percent(l.SH, 6);
  for (std::size_t i = 0; i < l.sideButtons.size(); ++i) {
    l.sideButtons[i] = {QRect(Percent(l.SW, 10), Percent(l.SH, kSideButtonTopPercent[i]),
                              buttonWidth, buttonHeight),
                        l.F};
  }
  l.listBox1 = {QRect(Percent(l.SW, 10), Percent(l.SH, 82), buttonWidth, Percent(l.SH, 17)),
                PerMille(l.SH, 28)};
  l.listItemHeight = PerMille(l.SH, 32);

  // Bottom bar.
  l.bitBtn1 = {QRect(Percent(l.BW, 1), Percent(l.B, 10), buttonWidth, buttonHeight), l.F};
  l.label1 = {QRect(Percent(l.BW, 13), Percent(l.B, 20), Percent(l.BW, 44), Percent(l.B, 80)), l.F};
  l.gauge1 = {QRect(Percent(l.BW, 57), Percent(l.B, 20), Percent(l.BW, 29), Percent(l.B, 60)), l.F};
  l.bitBtn3 = {QRect(Percent(l.BW, 87), l.bitBtn1.rect.top(), buttonWidth, buttonHeight), l.F};

  // Status bar.
  l.label2 = {QRect(Percent(l.BW, 1), Percent(l.B, 15), Percent(l.BW, 60), Percent(l.B, 80)),
              Percent(l.B, 38)};
  const int testTop = Percent(l.B, 3);
  const int testHeight = Percent(l.B, 93);
  const int testFont = Percent(l.B, 36);
  l.bitBtn4 = {QRect(Percent(l.BW, 64), testTop, buttonWidth, testHeight), testFont};
  l.bitBtn5 = {QRect(Percent(l.BW, 76), testTop, buttonWidth, testHeight), testFont};
  l.bitBtn2 = {QRect(Percent(l.BW, 88), testTop, buttonWidth, testHeight), testFont};

  // Norms line contents.
  const int NW = l.panel12.width();
  const int NH = l.panel12.height();
  l.label4 = {QRect(Percent(NW, 1), Percent(NH, 20), Percent(NW, 20), Percent(NH, 80)), l.F};
  l.normsField = {QRect(Percent(NW, 12), Percent(NH, 9), Percent(NW, 87), 0), l.F};

  return l;
}

}  // namespace kestrova
