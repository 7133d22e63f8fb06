// The paint engine behind EmfDevice: turns what a QPainter draws into
// enhanced-metafile records in device pixels, kept as vectors and text.
#include "emf/EmfPaintEngine.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <cmath>

#include "emf/EmfFormat.h"
#include "emf/EmfRecords.h"

namespace kestrova::emf {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr int kTenthsPerDegree = 10;
constexpr int kTenthsPerTurn = 3600;

uint32_t ColourRef(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
         static_cast<uint32_t>(rgb.blue()) << 16;
}

// A metafile brush has one colour; a gradient is shown in its first.
QColor SolidColour(const QBrush& brush) {
  if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
    return gradient->stops().first().second;
  return brush.color();
}

uint32_t PenStyleOf(Qt::PenStyle style) {
  switch (style) {
    case Qt::DashLine:
    case Qt::CustomDashLine:
      return PS_DASH;
    case Qt::DotLine:
      return PS_DOT;
    case Qt::DashDotLine:
      return PS_DASHDOT;
    case Qt::DashDotDotLine:
      return PS_DASHDOTDOT;
    default:
      return PS_SOLID;
  }
}

}  // namespace

EmfPaintEngine::EmfPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

EmfPaintEngine::~EmfPaintEngine() = default;

bool EmfPaintEngine::begin(QPaintDevice* device) {
  size_ = QSize(device->width(), device->height());
  dpiX_ = device->logicalDpiX();
  dpiY_ = device->logicalDpiY();
  recording_ = std::make_unique<Recording>();
  pen_ = QPen();
  brush_ = QBrush();
  transform_ = QTransform();
  clip_.reset();
  fillMode_.reset();
  textColour_.reset();
  bounds_ = QRect();
  pendingPolyline_.clear();

  EmfRecordBuffer& body = recording_->body;
  WriteValue(body, EMR_SETMAPMODE, kMapModeText);
  WriteValue(body, EMR_SETBKMODE, kBackgroundTransparent);
  // Qt places text by its baseline; so does the reader from here on.
  WriteValue(body, EMR_SETTEXTALIGN, kTextAlignBaseline);
  return true;
}

bool EmfPaintEngine::end() {
  FlushPolyline();
  EmfRecordBuffer& body = recording_->body;
  recording_->objects.DeleteAll();
  WriteEnd(body);
  HeaderFields header;
  header.bounds = bounds_ & QRect(QPoint(0, 0), size_);
  header.pictureSize = size_;
  header.dpiX = dpiX_;
  header.dpiY = dpiY_;
  header.bodyBytes = static_cast<uint32_t>(body.Bytes().size());
  header.bodyRecords = body.RecordCount();
  header.handles = recording_->objects.HandleCount();
  metafile_ = HeaderRecord(header) + body.Bytes();
  recording_.reset();
  return true;
}

void EmfPaintEngine::updateState(const QPaintEngineState& state) {
  FlushPolyline();
  const DirtyFlags flags = state.state();
  if (flags & DirtyPen) pen_ = state.pen();
  if (flags & DirtyBrush) brush_ = state.brush();
  if (flags & DirtyTransform) transform_ = state.transform();
  if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) UpdateClip();
}

// The reader clips to one rectangle: the bounding box of Qt's clip, which
// for a chart is the plot area or the widget itself. The clip is mapped with
// the device transform, not the combined one: a child widget rendered with its
// parent is drawn at its offset in the parent, which only the device
// transform holds, and a clip without it lies above and left of the drawing.
void EmfPaintEngine::UpdateClip() {
  std::optional<QRect> clip;
  if (painter() && painter()->hasClipping())
    clip = painter()->deviceTransform().mapRect(painter()->clipBoundingRect()).toAlignedRect();
  if (clip == clip_) return;
  WriteClip(recording_->body, clip);
  clip_ = clip;
}

bool EmfPaintEngine::Strokes() const {
  return pen_.style() != Qt::NoPen && SolidColour(pen_.brush()).alpha() != 0;
}

bool EmfPaintEngine::Fills() const {
  return brush_.style() != Qt::NoBrush && SolidColour(brush_).alpha() != 0;
}

double EmfPaintEngine::DeviceScale() const { return std::sqrt(std::abs(transform_.determinant())); }

// A cosmetic pen is as wide on the device as it says; any other grows with
// the painter's scale.
int EmfPaintEngine::DevicePenWidth() const {
  if (pen_.isCosmetic()) return qRound(pen_.widthF());
  return qMax(1, qRound(pen_.widthF() * DeviceScale()));
}

void EmfPaintEngine::SelectPen(bool stroke) {
  recording_->objects.UsePen(
      stroke ? std::optional<LogicalPen>(LogicalPen{PenStyleOf(pen_.style()), DevicePenWidth(),
                                                    ColourRef(SolidColour(pen_.brush()))})
             : std::nullopt);
}

void EmfPaintEngine::SelectBrush(bool fill) {
  recording_->objects.UseBrush(
      fill ? std::optional<LogicalBrush>(LogicalBrush{ColourRef(SolidColour(brush_))})
           : std::nullopt);
}

void EmfPaintEngine::UseFillMode(Qt::FillRule rule) {
  const uint32_t mode = rule == Qt::WindingFill ? kFillWinding : kFillAlternate;
  if (fillMode_ == mode) return;
  WriteValue(recording_->body, EMR_SETPOLYFILLMODE, mode);
  fillMode_ = mode;
}

void EmfPaintEngine::UseTextColour(uint32_t colour) {
  if (textColour_ == colour) return;
  WriteValue(recording_->body, EMR_SETTEXTCOLOR, colour);
  textColour_ = colour;
}

QRect EmfPaintEngine::StrokeBounds(const QRect& area) const {
  if (!Strokes()) return area;
  const int half = (qMax(1, DevicePenWidth()) + 1) / 2;
  return area.adjusted(-half, -half, half, half);
}

void EmfPaintEngine::AddToBounds(const QRect& area) {
  QRect visible = area & QRect(QPoint(0, 0), size_);
  if (clip_) visible &= *clip_;
  bounds_ |= visible;
}

void EmfPaintEngine::WriteShape(uint32_t type, const QPolygon& points) {
  const QRect box = StrokeBounds(points.boundingRect());
  WritePoly(recording_->body, type, box, points);
  AddToBounds(box);
}

void EmfPaintEngine::AddPolyline(const QPolygon& points) {
  if (!pendingPolyline_.isEmpty() && pendingPolyline_.last() == points.first()) {
    pendingPolyline_ += points.mid(1);
    return;
  }
  FlushPolyline();
  pendingPolyline_ = points;
}

void EmfPaintEngine::FlushPolyline() {
  if (pendingPolyline_.size() >= 2) WriteShape(EMR_POLYLINE, pendingPolyline_);
  pendingPolyline_.clear();
}

void EmfPaintEngine::drawRects(const QRectF* rects, int rectCount) {
  FlushPolyline();
  const bool stroke = Strokes();
  const bool fill = Fills();
  if (!stroke && !fill) return;
  // A turned rectangle is no longer one the reader can draw as such.
  if (transform_.type() > QTransform::TxScale) {
    for (int i = 0; i < rectCount; ++i) {
      const QPolygonF corners(rects[i]);
      drawPolygon(corners.constData(), 4, OddEvenMode);
    }
    return;
  }
  SelectPen(stroke);
  SelectBrush(fill);
  for (int i = 0; i < rectCount; ++i) {
    const QRectF device = transform_.mapRect(rects[i]).normalized();
    const QPoint topLeft = device.topLeft().toPoint();
    const QPoint bottomRight = device.bottomRight().toPoint();
    WriteRectangle(recording_->body, topLeft, bottomRight);
    AddToBounds(StrokeBounds(QRect(topLeft, bottomRight)));
  }
}

void EmfPaintEngine::drawLines(const QLineF* lines, int lineCount) {
  if (!Strokes()) return;
  SelectPen(true);
  for (int i = 0; i < lineCount; ++i) {
    AddPolyline(QPolygon(
        {transform_.map(lines[i].p1()).toPoint(), transform_.map(lines[i].p2()).toPoint()}));
  }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
  if (pointCount < 2) return;
  const QPolygon device =
      transform_.map(QPolygonF(QList<QPointF>(points, points + pointCount))).toPolygon();
  if (mode == PolylineMode) {
    if (!Strokes()) return;
    SelectPen(true);
    AddPolyline(device);
    return;
  }
  FlushPolyline();
  const bool stroke = Strokes();
  const bool fill = Fills();
  if (!stroke && !fill) return;
  SelectPen(stroke);
  SelectBrush(fill);
  UseFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  WriteShape(EMR_POLYGON, device);
}

// Curves arrive flattened. The fill goes first without an outline, then each
// subpath is stroked on its own, so open subpaths are never closed by the pen.
void EmfPaintEngine::drawPath(const QPainterPath& path) {
  FlushPolyline();
  const QList<QPolygonF> subpaths = path.toSubpathPolygons(transform_);
  if (Fills()) {
    QList<QPolygon> areas;
    for (const QPolygonF& subpath : subpaths) {
      if (subpath.size() >= 3) areas.append(subpath.toPolygon());
    }
    if (!areas.isEmpty()) {
      SelectPen(false);
      SelectBrush(true);
      UseFillMode(path.fillRule());
      WritePolyPolygon(recording_->body, areas);
      QRect box;
      for (const QPolygon& area : areas) box |= area.boundingRect();
      AddToBounds(box);
    }
  }
  if (Strokes()) {
    for (const QPolygonF& subpath : subpaths) {
      if (subpath.size() < 2) continue;
      SelectPen(true);
      AddPolyline(subpath.toPolygon());
    }
  }
}

void EmfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
  drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void EmfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
  FlushPolyline();
  const QRect sourcePixels = source.toAlignedRect() & image.rect();
  if (sourcePixels.isEmpty()) return;
  const QRectF device = transform_.mapRect(target).normalized();
  const QPoint topLeft = device.topLeft().toPoint();
  const QSize destination(device.bottomRight().toPoint().x() - topLeft.x(),
                          device.bottomRight().toPoint().y() - topLeft.y());
  if (destination.isEmpty()) return;

  const QRect box(topLeft, destination);
  WritePicture(recording_->body, box, image.copy(sourcePixels), dpiX_, dpiY_);
  AddToBounds(box);
}

void EmfPaintEngine::drawTextItem(const QPointF& position, const QTextItem& textItem) {
  FlushPolyline();
  const QString text = textItem.text();
  if (text.isEmpty()) return;
  const QFont font = textItem.font();
  const double scale = DeviceScale();

  LogicalFont logical;
  const double pixelSize =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY_ / kPointsPerInch;
  logical.height = -qRound(pixelSize * scale);
  // Qt turns clockwise on a y-down device, the metafile counter-clockwise.
  const double degrees = qRadiansToDegrees(std::atan2(transform_.m12(), transform_.m11()));
  logical.escapement =
      (qRound(-degrees * kTenthsPerDegree) % kTenthsPerTurn + kTenthsPerTurn) % kTenthsPerTurn;
  logical.weight = font.weight();
  logical.italic = font.italic();
  logical.underline = font.underline();
  logical.strikeOut = font.strikeOut();
  const QFontInfo resolved(font);
  logical.pitchAndFamily = resolved.fixedPitch() ? kFixedPitchModern : kVariablePitchSwiss;
  logical.face = resolved.family();
  recording_->objects.UseFont(logical);
  UseTextColour(ColourRef(SolidColour(pen_.brush())));

  // Where each character starts, as Qt lays the line out, so the reader
  // places the text exactly as the picture showed it whatever font it finds.
  const QFontMetricsF metrics(font, paintDevice());
  QList<int32_t> advances(text.size(), 0);
  int32_t start = 0;
  for (int i = 0; i < text.size(); ++i) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) continue;
    const int32_t end = qRound(metrics.horizontalAdvance(text, i + 1) * scale);
    advances[i] = end - start;
    start = end;
  }

  const QPoint reference = transform_.map(position).toPoint();
  const QRect box = transform_
                        .mapRect(QRectF(position.x(), position.y() - textItem.ascent(),
                                        textItem.width(), textItem.ascent() + textItem.descent()))
                        .toAlignedRect();
  WriteText(recording_->body, box, reference, text, advances, dpiX_, dpiY_);
  AddToBounds(box);
}

}  // namespace kestrova::emf
