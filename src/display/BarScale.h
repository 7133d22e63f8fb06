// The plot of Chart4: one bar on a fixed scale whose numbers and ticks stand on
// both sides, painted by the widget itself.
//
// It is painted by hand rather than by Qt Charts because the bar changes at
// every live cycle: Qt Charts repainted both scales with their ticks and
// numbers for each new value, about a million instructions and most of the
// cost of polling. Here a new value repaints the strip between the old top of
// the bar and the new one, and the numbers are laid out once per scale.
#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <vector>

namespace kestrova {

class BarScale : public QWidget {
  Q_OBJECT

 public:
  // A number of a scale and the box it is drawn in, in widget coordinates.
  struct Number {
    QString text;
    QRectF place;
  };

  explicit BarScale(QWidget* parent = nullptr);

  // A value outside the scale is drawn at its nearer end.
  void SetValue(double value);
  double Value() const { return value_; }

  // The scale runs from 0 to maximum with a number and tick every step.
  void SetScale(double maximum, int step);
  double Maximum() const { return maximum_; }

  void SetNumberPointSizes(int leftPoints, int rightPoints);

  // Where the bar may stand: between the two scales, half a line of text in
  // from the top and bottom so that the end numbers fit centred on their ticks.
  QRectF PlotArea() const { return plot_; }
  // The numbers of the left scale, then of the right one, each from the bottom.
  std::vector<Number> Numbers() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Side {
    QFont font;
    std::vector<QStaticText> texts;
    std::vector<QRectF> places;
  };

  // Lays the plot area, ticks and numbers out again for the size, scale and fonts.
  void Relayout();
  double TickY(int tick) const;
  int TickCount() const;
  // The bar as filled: half a pixel beyond the plot on every side, so that a
  // bar at zero still shows as a green line along the bottom.
  QRectF BarRect(double value) const;

  double value_ = 0;
  double maximum_;
  int step_ = 1;
  QRectF plot_;
  Side left_;
  Side right_;
};

}  // namespace kestrova
