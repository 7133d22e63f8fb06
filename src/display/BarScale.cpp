// The plot of Chart4: one bar on a fixed scale with numbers on both sides.
#include "display/BarScale.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "display/DisplayColors.h"
#include "display/TitledChart.h"

namespace kestrova {

namespace {

// The scale of the K mode, the one the window starts in.
constexpr double kInitialMaximum = 10;
// A tick reaches this far out from the plot; its number stands just beyond.
constexpr qreal kTickLength = 4;
// The margin between the scales' outer numbers and the widget's edges.
constexpr qreal kEdge = 3;
// Light grey lines that do not compete with the bar; dark grey numbers.
const QColor kLineColor{0xd6, 0xd6, 0xd6};
const QColor kNumberColor{0x40, 0x40, 0x44};

}  // namespace

BarScale::BarScale(QWidget* parent) : QWidget(parent), maximum_(kInitialMaximum) {
  // Every pixel is painted here: nothing behind the widget needs repainting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  left_.font = font();
  right_.font = font();
  Relayout();
}

void BarScale::SetValue(double value) {
  if (value == value_) return;
  const QRectF before = BarRect(value_);
  value_ = value;
  const QRectF after = BarRect(value_);
  if (!plot_.isValid() || before.top() == after.top()) return;
  // Only the strip between the two tops changes; a pixel more on each side
  // takes in the antialiased edges.
  const QRectF changed(QPointF(after.left(), std::min(before.top(), after.top())),
                       QPointF(after.right(), std::max(before.top(), after.top())));
  update(changed.adjusted(-1, -1, 1, 1).toAlignedRect());
}

void BarScale::SetScale(double maximum, int step) {
  maximum_ = maximum;
  step_ = std::max(step, 1);
  Relayout();
}

void BarScale::SetNumberPointSizes(int leftPoints, int rightPoints) {
  left_.font.setPointSize(DrawablePointSize(leftPoints));
  right_.font.setPointSize(DrawablePointSize(rightPoints));
  Relayout();
}

std::vector<BarScale::Number> BarScale::Numbers() const {
  std::vector<Number> numbers;
  for (const Side* side : {&left_, &right_}) {
    for (size_t i = 0; i < side->texts.size(); ++i) {
      numbers.push_back({side->texts[i].text(), side->places[i]});
    }
  }
  return numbers;
}

int BarScale::TickCount() const { return static_cast<int>(maximum_) / step_ + 1; }

double BarScale::TickY(int tick) const {
  return plot_.bottom() - tick * step_ / maximum_ * plot_.height();
}

QRectF BarScale::BarRect(double value) const {
  const double shown = std::clamp(value, 0.0, maximum_);
  const double top = plot_.bottom() - shown / maximum_ * plot_.height();
  return QRectF(QPointF(plot_.left(), top), plot_.bottomRight()).adjusted(-0.5, -0.5, 0.5, 0.5);
}

// The plot leaves each side exactly the room of that side's widest number and
// its tick, so that no number is cut or elided in the narrow column.
void BarScale::Relayout() {
  qreal lineHeight = 0;
  qreal widest[2] = {0, 0};
  Side* sides[2] = {&left_, &right_};
  for (int s = 0; s < 2; ++s) {
    Side& side = *sides[s];
    const QFontMetricsF metrics(side.font);
    lineHeight = std::max(lineHeight, metrics.height());
    side.texts.clear();
    for (int tick = 0; tick < TickCount(); ++tick) {
      QStaticText text(QString::number(tick * step_));
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), side.font);
      widest[s] = std::max(widest[s], metrics.horizontalAdvance(text.text()));
      side.texts.push_back(text);
    }
  }
  const qreal halfLine = lineHeight / 2;
  plot_ = QRectF(rect()).adjusted(kEdge + widest[0] + kTickLength, kEdge + halfLine,
                                  -(kEdge + widest[1] + kTickLength), -(kEdge + halfLine));

  for (int s = 0; s < 2; ++s) {
    Side& side = *sides[s];
    const QFontMetricsF metrics(side.font);
    side.places.clear();
    for (int tick = 0; tick < TickCount(); ++tick) {
      const qreal width = metrics.horizontalAdvance(side.texts[tick].text());
      const qreal left = s == 0 ? plot_.left() - kTickLength - width : plot_.right() + kTickLength;
      side.places.emplace_back(left, TickY(tick) - metrics.height() / 2, width, metrics.height());
    }
  }
  update();
}

void BarScale::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void BarScale::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  if (!plot_.isValid()) return;

  painter.setPen(kLineColor);
  const qreal lineLeft = std::floor(plot_.left());
  const qreal lineRight = std::floor(plot_.right());
  painter.drawLine(QPointF(lineLeft, plot_.top()), QPointF(lineLeft, plot_.bottom()));
  painter.drawLine(QPointF(lineRight, plot_.top()), QPointF(lineRight, plot_.bottom()));
  for (int tick = 0; tick < TickCount(); ++tick) {
    const qreal y = TickY(tick);
    painter.drawLine(QPointF(lineLeft - kTickLength, y), QPointF(lineLeft, y));
    painter.drawLine(QPointF(lineRight, y), QPointF(lineRight + kTickLength, y));
  }

  painter.setPen(kNumberColor);
  for (const Side* side : {&left_, &right_}) {
    painter.setFont(side->font);
    for (size_t i = 0; i < side->texts.size(); ++i) {
      // A new bar value repaints a strip of the plot, which no number touches.
      if (!event->rect().intersects(side->places[i].toAlignedRect())) continue;
      painter.drawStaticText(side->places[i].topLeft(), side->texts[i]);
    }
  }

  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(BarRect(value_), colors::kBarGreen);
}

}  // namespace kestrova
