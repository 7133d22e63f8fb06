// Puts a computed main-window layout onto the controls: rectangles, font sizes,
// and the heights that follow from the fonts of the figure boxes.
#include "windows/ApplyLayout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "display/BarChart.h"
#include "display/TitledChart.h"
#include "display/TraceChart.h"
#include "windows/ButtonPicture.h"

namespace kestrova {

namespace {

// Very small windows give sizes of zero or below; the toolkit gets zero.
QRect Drawable(const QRect& rect) {
  return QRect(rect.left(), rect.top(), std::max(rect.width(), 0), std::max(rect.height(), 0));
}

void SetPointSize(QWidget* widget, int points) {
  QFont font = widget->font();
  font.setPointSize(DrawablePointSize(points));
  widget->setFont(font);
}

void Place(QWidget* widget, const QRect& rect) { widget->setGeometry(Drawable(rect)); }

void Place(QWidget* widget, const Placement& placement) {
  SetPointSize(widget, placement.font);
  Place(widget, placement.rect);
}

// The width a button's picture and caption take side by side; 4 is the
// toolkit's gap between them. The style draws them centred and clips them only
// at the button's edges.
int CaptionWidth(const QPushButton* button) {
  return button->iconSize().width() + 4 + button->fontMetrics().horizontalAdvance(button->text());
}

// A button's picture grows and shrinks with its caption. Some systems draw a
// font wider than the layout's proportions allow for (Windows rounds each
// letter to whole pixels): there the caption's font steps down until the
// caption fits, rather than being cut.
void PlaceButton(QPushButton* button, const Placement& placement) {
  Place(button, placement);
  for (int points = DrawablePointSize(placement.font);; --points) {
    SetButtonPictureSide(button, button->fontMetrics().ascent());
    if (points <= 1 || CaptionWidth(button) <= button->width()) break;
    SetPointSize(button, points - 1);
  }
}

// A box whose height comes from its font: the font first, then its height.
int PlaceSizedByFont(QWidget* box, const Placement& placement) {
  SetPointSize(box, placement.font);
  QRect rect = placement.rect;
  rect.setHeight(box->sizeHint().height());
  Place(box, rect);
  return rect.height();
}

void PlaceRow(const FigureControls& controls, const FigureRow& row) {
  Place(controls.panel, row.panel);
  const int figureHeight = PlaceSizedByFont(controls.figure, row.figure);
  SetPointSize(controls.caption, row.caption.font);
  QRect captionRect = row.caption.rect;
  captionRect.setHeight(figureHeight);
  Place(controls.caption, captionRect);
}

}  // namespace

void ApplyMainWindowLayout(const MainWindowLayout& l, const MainWindowControls& c) {
  Place(c.Panel1, l.panel1);
  Place(c.Panel2, l.panel2);
  for (QWidget* view : {static_cast<QWidget*>(c.Panel4), static_cast<QWidget*>(c.Panel11),
                        static_cast<QWidget*>(c.Memo1)}) {
    Place(view, l.view);
  }

  const auto bigRows = c.BigRows();
  for (std::size_t i = 0; i < bigRows.size(); ++i) PlaceRow(*bigRows[i], l.bigRows[i]);
  Place(c.Panel3, l.panel3);

  Place(c.Chart4, l.chart4);
  c.Chart4->SetTitlePointSize(l.chart4TitleFont);
  c.Chart4->SetFootPointSize(l.chart4FootFont);
  c.Chart4->SetAxisLabelPointSize(l.chart4LeftAxisFont, l.chart4RightAxisFont);

  PlaceRow(c.chamberRow, l.smallRows[0]);
  PlaceRow(c.ambientRow, l.smallRows[1]);

  SetPointSize(c.Memo1, l.memo1Font);

  Place(c.Panel12, l.panel12);
  c.Panel12->setVisible(l.panel12Visible);
  Place(c.Chart3, l.chart3);
  c.Chart3->SetTitlePointSize(l.chart3TitleFont);
  c.Chart3->SetFootPointSize(l.chart3FootFont);
  c.Chart3->SetAxisLabelPointSize(l.chart3AxisFont);
  c.Chart3->SetLegendPointSize(l.chart3LegendFont);

  Place(c.Label3, l.label3);
  const auto sideButtons = c.SideButtons();
  for (std::size_t i = 0; i < sideButtons.size(); ++i) {
    PlaceButton(sideButtons[i], l.sideButtons[i]);
  }
  Place(c.ListBox1, l.listBox1);
  // A standard list box draws its items at least as high as their font, so a
  // font larger than the item height does not make the lines overlap.
  const int itemHeight = std::max(l.listItemHeight, c.ListBox1->fontMetrics().height());
  for (int row = 0; row < c.ListBox1->count(); ++row) {
    c.ListBox1->item(row)->setSizeHint(QSize(std::max(l.listBox1.rect.width(), 0), itemHeight));
  }

  PlaceButton(c.BitBtn1, l.bitBtn1);
  Place(c.Label1, l.label1);
  Place(c.Gauge1, l.gauge1);
  PlaceButton(c.BitBtn3, l.bitBtn3);

  Place(c.Label2, l.label2);
  Place(c.BitBtn4, l.bitBtn4);
  Place(c.BitBtn5, l.bitBtn5);
  Place(c.BitBtn2, l.bitBtn2);

  Place(c.Label4, l.label4);
  PlaceSizedByFont(c.NormsField, l.normsField);
}

}  // namespace kestrova
