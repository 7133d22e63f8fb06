// The paint engine behind EmfDevice: turns what a QPainter draws into
// enhanced-metafile records in device pixels, kept as vectors and text.
#include "EmfPaintEngine.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <cmath>

#include "EmfBitmap.h"
#include "EmfFormat.h"

namespace kestrova::emf {

namespace {

// Type and size 8, two rectangles 32, the fields from signature to palette count 32, then device
// sizes in pixels and millimetres 16, pixel format and OpenGL 12, micrometres 8: 108 in all.
// WriteHeader asserts the sum.
constexpr uint32_t kHeaderBytes = 108;  // the header with both of its extensions
// The reference device the header names: a screen whose size in millimetres
// is a whole number at 96 dots per inch, so readers lose nothing converting.
constexpr QSize kReferenceScreen{1920, 1440};
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
constexpr double kHundredthsPerMillimetre = 100.0;
constexpr double kMicrometresPerMillimetre = 1000.0;
constexpr double kInchesPerMetre = 1000.0 / kMillimetresPerInch;
constexpr int kTenthsPerDegree = 10;
constexpr int kTenthsPerTurn = 3600;
// The end record: no palette, its offset just past the fixed fields, and the
// record's own size repeated last so a reader can walk back from the end.
constexpr uint32_t kEofPaletteOffset = 16;
constexpr uint32_t kEofBytes = 20;
// Everything in the record before the bitmap header: type and size 8, bounds 16, target corner 8,
// source rectangle 16, four offsets and sizes 16, colour usage and raster operation 8, target size
// 8.
constexpr uint32_t kStretchDibitsFixedBytes = 80;
constexpr uint32_t kBitmapPlanes = 1;
constexpr uint32_t kBitsPerPixel = 24;
// EXTTEXTOUTW fields after the character count: string offset, options,
// clip rectangle and Dx offset; the string follows them.
constexpr uint32_t kTextFieldsAfterCount = 4 + 4 + 16 + 4;
constexpr int kTextRectangleBytes = 16;
constexpr int kFieldAlignment = 4;

// Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 0x000080FF. A
// half-transparent colour therefore comes out opaque.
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

// Custom dash lengths are lost, as they become the plain dash. Qt::NoPen would fall to solid here,
// so SelectPen must only be asked for a stroke when Strokes() holds.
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

// 96 pixels at 96 dots per inch give 2540, one inch in hundredths of a millimetre. The resolution
// must not be zero.
int32_t Hundredths(int pixels, int dotsPerInch) {
  return static_cast<int32_t>(
      std::lround(pixels * kMillimetresPerInch * kHundredthsPerMillimetre / dotsPerInch));
}

// Rounds up to the next multiple of four: 6 becomes 8, and 8 stays 8.
uint32_t AlignUp(uint32_t bytes) {
  return (bytes + kFieldAlignment - 1) / kFieldAlignment * kFieldAlignment;
}

}  // namespace

// Claiming every feature keeps QPainter from emulating any, so shapes arrive in the painter's own
// coordinates and each draw method has to map them through transform_ itself.
EmfPaintEngine::EmfPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

EmfPaintEngine::~EmfPaintEngine() = default;

// Drops all that an earlier painting left, so one engine can record again. Every drawing method
// writes through recording_, which exists only from here to end().
bool EmfPaintEngine::begin(QPaintDevice* device) {
  size_ = QSize(device->width(), device->height());
  dpiX_ = device->logicalDpiX();
  dpiY_ = device->logicalDpiY();
  recording_ = std::make_unique<Recording>();
  pen_ = QPen();
  brush_ = QBrush();
  transform_ = QTransform();
  // No clip matches the reader's starting state, so nothing need be written for it. The empty fill
  // mode and text colour mean "not yet set" and make their first use write a record.
  clip_.reset();
  fillMode_.reset();
  textColour_.reset();
  bounds_ = QRect();
  pendingPolyline_.clear();

  EmfRecordBuffer& body = recording_->body;
  // In text mode one logical unit is one device pixel, so the coordinates in later records need no
  // further scaling.
  body.BeginRecord(EMR_SETMAPMODE);
  body.PutU32(kMapModeText);
  body.EndRecord();
  // Without this the reader would paint a background colour behind text and in the gaps of dashed
  // lines.
  body.BeginRecord(EMR_SETBKMODE);
  body.PutU32(kBackgroundTransparent);
  body.EndRecord();
  // Qt places text by its baseline; so does the reader from here on.
  body.BeginRecord(EMR_SETTEXTALIGN);
  body.PutU32(kTextAlignBaseline);
  body.EndRecord();
  return true;
}

// The last polyline is written while its pen is still selected, then the objects are released, and
// the end record closes the body. After that nothing may be drawn until the next begin().
bool EmfPaintEngine::end() {
  FlushPolyline();
  EmfRecordBuffer& body = recording_->body;
  recording_->objects.DeleteAll();
  body.BeginRecord(EMR_EOF);
  body.PutU32(0);
  body.PutU32(kEofPaletteOffset);
  body.PutU32(kEofBytes);
  body.EndRecord();

  QByteArray header;
  // The header stands first in the file but is made last: it needs the final size, record count,
  // handle count and bounds of the body.
  WriteHeader(header);
  metafile_ = header + body.Bytes();
  recording_.reset();
  return true;
}

void EmfPaintEngine::WriteHeader(QByteArray& header) const {
  const EmfRecordBuffer& body = recording_->body;
  EmfRecordBuffer out;
  out.BeginRecord(EMR_HEADER);
  // Nothing drawn leaves the empty rectangle (0, 0, -1, -1).
  out.PutRect(bounds_ & QRect(QPoint(0, 0), size_));
  // The frame's right and bottom are inclusive, hence the minus one: 960 pixels at 96 dots per
  // inch are 25400 hundredths, so the right edge is 25399.
  out.PutRect(QRect(QPoint(0, 0), QPoint(Hundredths(size_.width(), dpiX_) - 1,
                                         Hundredths(size_.height(), dpiY_) - 1)));
  out.PutU32(kSignature);
  out.PutU32(kVersion);
  out.PutU32(kHeaderBytes + static_cast<uint32_t>(body.Bytes().size()));
  // The body's count already includes the end record; the one added is the header itself.
  out.PutU32(body.RecordCount() + 1);
  out.PutU16(recording_->objects.HandleCount());
  out.PutU16(0);  // reserved
  out.PutU32(0);  // no description
  out.PutU32(0);
  out.PutU32(0);  // no palette
  out.PutI32(kReferenceScreen.width());
  out.PutI32(kReferenceScreen.height());
  // 1920 pixels at 96 dots per inch make 508 mm, and 1440 make 381. At 120 the width is 406.4 mm
  // and is rounded to 406; the micrometre fields below keep 406400.
  out.PutI32(
      static_cast<int32_t>(std::lround(kReferenceScreen.width() * kMillimetresPerInch / dpiX_)));
  out.PutI32(
      static_cast<int32_t>(std::lround(kReferenceScreen.height() * kMillimetresPerInch / dpiY_)));
  out.PutU32(0);  // no pixel format, no OpenGL
  out.PutU32(0);
  out.PutU32(0);
  out.PutI32(static_cast<int32_t>(std::lround(kReferenceScreen.width() * kMillimetresPerInch *
                                              kMicrometresPerMillimetre / dpiX_)));
  out.PutI32(static_cast<int32_t>(std::lround(kReferenceScreen.height() * kMillimetresPerInch *
                                              kMicrometresPerMillimetre / dpiY_)));
  out.EndRecord();
  // The file size above was written from the constant before this record was complete, so a field
  // added or removed here must change kHeaderBytes too.
  Q_ASSERT(static_cast<uint32_t>(out.Bytes().size()) == kHeaderBytes);
  header = out.Bytes();
}

// The waiting polyline is written first, because its bounds and its look depend on the pen and
// clip it was drawn with. Pen, brush and transform are only stored here; their records follow when
// something is drawn.
void EmfPaintEngine::updateState(const QPaintEngineState& state) {
  FlushPolyline();
  const DirtyFlags flags = state.state();
  if (flags & DirtyPen) pen_ = state.pen();
  if (flags & DirtyBrush) brush_ = state.brush();
  if (flags & DirtyTransform) transform_ = state.transform();
  if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) UpdateClip();
}

// The reader clips to one rectangle: the bounding box of Qt's clip, which
// for a chart is the plot area or the widget itself.
void EmfPaintEngine::UpdateClip() {
  std::optional<QRect> clip;
  if (painter() && painter()->hasClipping())
    clip = painter()->combinedTransform().mapRect(painter()->clipBoundingRect()).toAlignedRect();
  if (clip == clip_) return;
  EmfRecordBuffer& body = recording_->body;
  // An intersection can only make the clip smaller, so the old one is lifted first; otherwise a
  // clip could never grow or move.
  body.BeginRecord(EMR_EXTSELECTCLIPRGN);
  body.PutU32(0);  // no region data: back to no clipping
  body.PutU32(kRegionCopy);
  body.EndRecord();
  if (clip) {
    body.BeginRecord(EMR_INTERSECTCLIPRECT);
    body.PutI32(clip->left());  // right and bottom exclusive here
    body.PutI32(clip->top());
    // Left 10 and width 100 give 110, where QRect::right() would say 109.
    body.PutI32(clip->left() + clip->width());
    body.PutI32(clip->top() + clip->height());
    body.EndRecord();
  }
  clip_ = clip;
}

// Only a fully transparent pen counts as none; a partly transparent one strokes in its full
// colour.
bool EmfPaintEngine::Strokes() const {
  return pen_.style() != Qt::NoPen && SolidColour(pen_.brush()).alpha() != 0;
}

// Pattern brushes count as well and come out solid, since a LogicalBrush is given nothing but a
// colour.
bool EmfPaintEngine::Fills() const {
  return brush_.style() != Qt::NoBrush && SolidColour(brush_).alpha() != 0;
}

// The square root of the area factor gives one scale for pen widths and text: 2 across and 8 down
// give 4. A rotation leaves it at 1, and a mirroring does not make it negative.
double EmfPaintEngine::DeviceScale() const { return std::sqrt(std::abs(transform_.determinant())); }

// A cosmetic pen is as wide on the device as it says; any other grows with
// the painter's scale.
int EmfPaintEngine::DevicePenWidth() const {
  if (pen_.isCosmetic()) return qRound(pen_.widthF());
  // Scaling down must not make the line vanish: a width of 0.3 rounds to 0 and is raised to 1.
  return qMax(1, qRound(pen_.widthF() * DeviceScale()));
}

// A waiting polyline is written later with whatever pen is then selected. So a caller that may
// pass false, or another pen, must call FlushPolyline first; drawLines may skip that because
// updateState flushes whenever the pen changes.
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
  // An empty optional equals no value, so the first call after begin() writes the record and
  // repeats of the same mode write nothing.
  if (fillMode_ == mode) return;
  recording_->body.BeginRecord(EMR_SETPOLYFILLMODE);
  recording_->body.PutU32(mode);
  recording_->body.EndRecord();
  fillMode_ = mode;
}

void EmfPaintEngine::UseTextColour(uint32_t colour) {
  if (textColour_ == colour) return;
  recording_->body.BeginRecord(EMR_SETTEXTCOLOR);
  recording_->body.PutU32(colour);
  recording_->body.EndRecord();
  textColour_ = colour;
}

// Half the pen's width, rounded up, is added on each side: width 1 adds 1, width 3 adds 2. A
// cosmetic width of 0 counts as one pixel.
QRect EmfPaintEngine::StrokeBounds(const QRect& area) const {
  if (!Strokes()) return area;
  const int half = (qMax(1, DevicePenWidth()) + 1) / 2;
  return area.adjusted(-half, -half, half, half);
}

// Only what shows inside the picture and the current clip counts. An area wholly outside gives a
// null rectangle, and uniting with that leaves bounds_ unchanged.
void EmfPaintEngine::AddToBounds(const QRect& area) {
  QRect visible = area & QRect(QPoint(0, 0), size_);
  if (clip_) visible &= *clip_;
  bounds_ |= visible;
}

// Polylines and polygons share this layout: bounds, point count, points. The pen must already be
// selected, and pen_ must still describe it, for the box to fit the stroke.
void EmfPaintEngine::WritePoly(uint32_t type, const QPolygon& points) {
  const QRect box = StrokeBounds(points.boundingRect());
  EmfRecordBuffer& body = recording_->body;
  body.BeginRecord(type);
  body.PutRect(box);
  body.PutU32(static_cast<uint32_t>(points.size()));
  for (const QPoint& point : points) {
    body.PutI32(point.x());
    body.PutI32(point.y());
  }
  body.EndRecord();
  AddToBounds(box);
}

// Joins a line that starts where the waiting one ends: (0,0)-(5,5) followed by (5,5)-(9,2) becomes
// one record of three points, so a dash pattern runs on through the corner. The points must not be
// empty, as first() is read.
void EmfPaintEngine::AddPolyline(const QPolygon& points) {
  if (!pendingPolyline_.isEmpty() && pendingPolyline_.last() == points.first()) {
    pendingPolyline_ += points.mid(1);
    return;
  }
  FlushPolyline();
  pendingPolyline_ = points;
}

// Has to run before any other kind of record is written, or the line would land on top of shapes
// painted after it. With nothing waiting it does nothing.
void EmfPaintEngine::FlushPolyline() {
  if (pendingPolyline_.size() >= 2) WritePoly(EMR_POLYLINE, pendingPolyline_);
  pendingPolyline_.clear();
}

// All areas go into one record so that the fill rule works across them; written one by one, the
// hole in a ring would be filled. The box leaves out the pen, as the caller selects none.
void EmfPaintEngine::WritePolyPolygon(const QList<QPolygon>& polygons) {
  QRect box;
  uint32_t total = 0;
  for (const QPolygon& polygon : polygons) {
    box |= polygon.boundingRect();
    total += static_cast<uint32_t>(polygon.size());
  }
  EmfRecordBuffer& body = recording_->body;
  body.BeginRecord(EMR_POLYPOLYGON);
  body.PutRect(box);
  body.PutU32(static_cast<uint32_t>(polygons.size()));
  body.PutU32(total);
  // All the point counts come first, then all the points in the same polygon order; the reader
  // splits the points by these counts.
  for (const QPolygon& polygon : polygons) body.PutU32(static_cast<uint32_t>(polygon.size()));
  for (const QPolygon& polygon : polygons) {
    for (const QPoint& point : polygon) {
      body.PutI32(point.x());
      body.PutI32(point.y());
    }
  }
  body.EndRecord();
  AddToBounds(box);
}

void EmfPaintEngine::drawRects(const QRectF* rects, int rectCount) {
  FlushPolyline();
  const bool stroke = Strokes();
  const bool fill = Fills();
  if (!stroke && !fill) return;
  // A turned rectangle is no longer one the reader can draw as such.
  if (transform_.type() > QTransform::TxScale) {
    for (int i = 0; i < rectCount; ++i) {
      // A QPolygonF made from a rectangle has five points, the last repeating the first. Four are
      // passed on, since a polygon record closes itself.
      const QPolygonF corners(rects[i]);
      drawPolygon(corners.constData(), 4, OddEvenMode);
    }
    return;
  }
  SelectPen(stroke);
  SelectBrush(fill);
  EmfRecordBuffer& body = recording_->body;
  for (int i = 0; i < rectCount; ++i) {
    // A mirroring scale can swap the corners; normalizing puts top left first again.
    const QRectF device = transform_.mapRect(rects[i]).normalized();
    const QPoint topLeft = device.topLeft().toPoint();
    const QPoint bottomRight = device.bottomRight().toPoint();
    body.BeginRecord(EMR_RECTANGLE);
    body.PutI32(topLeft.x());
    body.PutI32(topLeft.y());
    body.PutI32(bottomRight.x());
    body.PutI32(bottomRight.y());
    body.EndRecord();
    AddToBounds(StrokeBounds(QRect(topLeft, bottomRight)));
  }
}

// There is no flush here, so that lines drawn one after another can join. Ends are rounded to
// pixels before AddPolyline compares them, so tiny differences do not break a chain.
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
  // An open line takes this way out before the flush below, so it can still continue the polyline
  // that is waiting.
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
  // Convex polygons also take the odd-even rule; for them both rules fill the same area.
  UseFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  WritePoly(EMR_POLYGON, device);
}

// Curves arrive flattened. The fill goes first without an outline, then each
// subpath is stroked on its own, so open subpaths are never closed by the pen.
void EmfPaintEngine::drawPath(const QPainterPath& path) {
  FlushPolyline();
  // The subpaths come back already mapped to device coordinates and must not be transformed again.
  const QList<QPolygonF> subpaths = path.toSubpathPolygons(transform_);
  if (Fills()) {
    QList<QPolygon> areas;
    for (const QPolygonF& subpath : subpaths) {
      // Fewer than three points enclose no area.
      if (subpath.size() >= 3) areas.append(subpath.toPolygon());
    }
    if (!areas.isEmpty()) {
      SelectPen(false);
      SelectBrush(true);
      UseFillMode(path.fillRule());
      WritePolyPolygon(areas);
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
  // The corners are rounded one by one and the size taken from their difference, so pictures that
  // share an edge meet on the same pixel. A target that rounds to no width or height is skipped.
  const QRectF device = transform_.mapRect(target).normalized();
  const QPoint topLeft = device.topLeft().toPoint();
  const QSize destination(device.bottomRight().toPoint().x() - topLeft.x(),
                          device.bottomRight().toPoint().y() - topLeft.y());
  if (destination.isEmpty()) return;

  const QImage part = image.copy(sourcePixels);
  const QByteArray bits = BottomUpBgrRows(part);
  // Counted from the start of the record: the pixels follow the bitmap header at once, with no
  // colour table between.
  const uint32_t bitsOffset = kStretchDibitsFixedBytes + kBitmapInfoHeaderSize;
  const QRect box(topLeft, destination);
  EmfRecordBuffer& body = recording_->body;
  body.BeginRecord(EMR_STRETCHDIBITS);
  body.PutRect(box);
  body.PutI32(topLeft.x());
  body.PutI32(topLeft.y());
  body.PutI32(0);  // the source is the whole of the bitmap that follows
  body.PutI32(0);
  body.PutI32(part.width());
  body.PutI32(part.height());
  body.PutU32(kStretchDibitsFixedBytes);
  body.PutU32(kBitmapInfoHeaderSize);
  body.PutU32(bitsOffset);
  body.PutU32(static_cast<uint32_t>(bits.size()));
  body.PutU32(kDibRgbColours);
  body.PutU32(kRasterSourceCopy);
  body.PutI32(destination.width());
  body.PutI32(destination.height());
  // The bitmap information header; a positive height means bottom row first.
  body.PutU32(kBitmapInfoHeaderSize);
  body.PutI32(part.width());
  body.PutI32(part.height());
  body.PutU16(kBitmapPlanes);
  body.PutU16(kBitsPerPixel);
  body.PutU32(kBitmapRgb);
  body.PutU32(static_cast<uint32_t>(bits.size()));
  // Pixels per metre: 96 dots per inch give 3780.
  body.PutI32(static_cast<int32_t>(std::lround(dpiX_ * kInchesPerMetre)));
  body.PutI32(static_cast<int32_t>(std::lround(dpiY_ * kInchesPerMetre)));
  body.PutU32(0);  // no colour table
  body.PutU32(0);
  body.PutBytes(bits);
  body.EndRecord();
  AddToBounds(box);
}

void EmfPaintEngine::drawTextItem(const QPointF& position, const QTextItem& textItem) {
  FlushPolyline();
  const QString text = textItem.text();
  if (text.isEmpty()) return;
  const QFont font = textItem.font();
  const double scale = DeviceScale();

  LogicalFont logical;
  // pixelSize() is -1 for a font set in points, which is then converted: 12 points at 96 dots per
  // inch are 16 pixels.
  const double pixelSize =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY_ / kPointsPerInch;
  // A negative height asks for the height of the characters; a positive one would mean the whole
  // cell with its internal leading and give smaller text.
  logical.height = -qRound(pixelSize * scale);
  // Qt turns clockwise on a y-down device, the metafile counter-clockwise.
  const double degrees = qRadiansToDegrees(std::atan2(transform_.m12(), transform_.m11()));
  // Brings the angle into 0 to 3599 tenths of a degree: text turned 90 degrees clockwise gives
  // -900, then 2700. The last remainder turns a full 3600 back into 0.
  logical.escapement =
      (qRound(-degrees * kTenthsPerDegree) % kTenthsPerTurn + kTenthsPerTurn) % kTenthsPerTurn;
  logical.weight = font.weight();
  logical.italic = font.italic();
  logical.underline = font.underline();
  logical.strikeOut = font.strikeOut();
  // Names the face Qt really found, not the one asked for, so the record agrees with the widths
  // measured below.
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
    // The first half of a surrogate pair keeps the advance 0, and the second half gets the width
    // of the whole character.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) continue;
    // Each end is measured from the start of the text and only then rounded, so errors do not add
    // up: three characters 7.4 wide end at 7, 15 and 22 and advance by 7, 8 and 7, not 21 in all.
    const int32_t end = qRound(metrics.horizontalAdvance(text, i + 1) * scale);
    advances[i] = end - start;
    start = end;
  }

  const QPoint reference = transform_.map(position).toPoint();
  // The position lies on the baseline, so the box starts one ascent above it. For turned text this
  // is the upright rectangle around the turned one.
  const QRect box = transform_
                        .mapRect(QRectF(position.x(), position.y() - textItem.ascent(),
                                        textItem.width(), textItem.ascent() + textItem.descent()))
                        .toAlignedRect();
  // Hundredths of a millimetre per pixel, about 26.46 at 96 dots per inch.
  const float pageToHundredthsX =
      static_cast<float>(kMillimetresPerInch * kHundredthsPerMillimetre / dpiX_);
  const float pageToHundredthsY =
      static_cast<float>(kMillimetresPerInch * kHundredthsPerMillimetre / dpiY_);
  EmfRecordBuffer& body = recording_->body;
  body.BeginRecord(EMR_EXTTEXTOUTW);
  body.PutRect(box);
  body.PutU32(kGraphicsModeCompatible);
  body.PutF32(pageToHundredthsX);
  body.PutF32(pageToHundredthsY);
  body.PutI32(reference.x());
  body.PutI32(reference.y());
  body.PutU32(static_cast<uint32_t>(text.size()));
  // RecordOffset() has to be read right here, after the character count, because
  // kTextFieldsAfterCount covers exactly the 28 bytes of fields between this point and the string.
  const uint32_t stringOffset = body.RecordOffset() + kTextFieldsAfterCount;
  const uint32_t stringBytes = static_cast<uint32_t>(text.size()) * 2;
  // The advances start on a multiple of four: three characters take 6 bytes, and 2 zero bytes
  // after the string bring it to 8.
  const uint32_t dxOffset = stringOffset + AlignUp(stringBytes);
  body.PutU32(stringOffset);
  body.PutU32(0);  // no options: neither clipped nor opaque
  body.PutZeros(kTextRectangleBytes);
  body.PutU32(dxOffset);
  body.PutUtf16(text);
  body.PutZeros(static_cast<int>(dxOffset - stringOffset - stringBytes));
  // One advance for each UTF-16 unit, as many as the character count above says, including the
  // zeros of surrogate pairs.
  for (const int32_t advance : advances) body.PutI32(advance);
  body.EndRecord();
  AddToBounds(box);
}

}  // namespace kestrova::emf
