// The proportional layout of the main window: every position, size and font
// size as integer proportions of the client area, computed without widgets.
#pragma once

#include <QRect>
#include <array>

namespace kestrova {

// A control's rectangle and its font size in points. A height of 0 on a
// figure box means "as high as its font makes it".
struct Placement {
  QRect rect;
  int font = 0;
};

// One row of a figure box with its caption box on a panel.
struct FigureRow {
  QRect panel;
  Placement figure;
  // The caption's height is the height its figure box takes from its font.
  Placement caption;
};

struct MainWindowLayout {
  // The shorthands: bar height, bar width, view area, table rows, side bar,
  // common button font.
  int B = 0, BW = 0, VW = 0, VH = 0, RW = 0, RH = 0, SW = 0, SH = 0, F = 0;

  QRect panel1, panel2;
  // Panel4, Panel11 and Memo1 share the view area.
  QRect view;
  int memo1Font = 0;

  // Panel10 (K), Panel5 (N), Panel6 (F), Panel7 (oil), then Panel8 (chamber)
  // and Panel9 (ambient).
  std::array<FigureRow, 4> bigRows;
  std::array<FigureRow, 2> smallRows;

  QRect chart4;
  int chart4TitleFont = 0, chart4FootFont = 0, chart4LeftAxisFont = 0, chart4RightAxisFont = 0;

  QRect panel12;
  bool panel12Visible = true;
  QRect chart3;
  int chart3TitleFont = 0, chart3FootFont = 0, chart3AxisFont = 0, chart3LegendFont = 0;
  Placement label4, normsField;

  QRect panel3;
  Placement label3;
  // Сохранить, Открыть, Стереть, Печать, Оформить, Нормы, Опции.
  std::array<Placement, 7> sideButtons;
  Placement listBox1;
  int listItemHeight = 0;

  Placement bitBtn1, label1, gauge1, bitBtn3;
  Placement label2, bitBtn4, bitBtn5, bitBtn2;
};

MainWindowLayout ComputeMainWindowLayout(int clientWidth, int clientHeight, bool showNorms);

}  // namespace kestrova
