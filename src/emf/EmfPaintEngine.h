// The paint engine behind EmfDevice: turns what a QPainter draws into
// enhanced-metafile records in device pixels, kept as vectors and text.
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QPaintEngine>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <memory>
#include <optional>

#include "emf/EmfGdiObjects.h"
#include "emf/EmfRecordBuffer.h"

namespace kestrova::emf {

class EmfPaintEngine : public QPaintEngine {
 public:
  EmfPaintEngine();
  ~EmfPaintEngine() override;

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;

  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;
  void drawRects(const QRectF* rects, int rectCount) override;
  void drawLines(const QLineF* lines, int lineCount) override;
  void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
  void drawPath(const QPainterPath& path) override;
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& position, const QTextItem& textItem) override;
  Type type() const override { return QPaintEngine::User; }

  // The whole metafile of the last finished painting, header first.
  const QByteArray& Metafile() const { return metafile_; }

 private:
  bool Strokes() const;
  bool Fills() const;
  // Selects the current pen (brush) when the primitive strokes (fills), else
  // the null one.
  void SelectPen(bool stroke);
  void SelectBrush(bool fill);
  int DevicePenWidth() const;
  double DeviceScale() const;
  void UseFillMode(Qt::FillRule rule);
  void UseTextColour(uint32_t colour);
  void UpdateClip();

  // Lines that continue one another (a chart trace drawn segment by segment)
  // are gathered into one polyline, written before any other record.
  void AddPolyline(const QPolygon& points);
  void FlushPolyline();
  // A polyline or polygon, its bounds widened by the pen.
  void WriteShape(uint32_t type, const QPolygon& points);
  // A drawn area (inclusive, device pixels): widened by the pen where it
  // strokes, and added to the picture's bounds as far as it can be seen.
  QRect StrokeBounds(const QRect& area) const;
  void AddToBounds(const QRect& area);

  // The records of the painting under way; made anew by each begin().
  struct Recording {
    EmfRecordBuffer body;
    EmfGdiObjects objects{body};
  };
  std::unique_ptr<Recording> recording_;
  QByteArray metafile_;

  QSize size_;
  int dpiX_ = 0;
  int dpiY_ = 0;
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
  std::optional<QRect> clip_;
  std::optional<uint32_t> fillMode_;
  std::optional<uint32_t> textColour_;
  QRect bounds_;
  QPolygon pendingPolyline_;
};

}  // namespace kestrova::emf
