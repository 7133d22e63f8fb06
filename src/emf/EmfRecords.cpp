// The layouts of the metafile records the paint engine writes: header, end,
// state, clipping, polylines and polygons, rectangles, pictures and text.
#include "emf/EmfRecords.h"

#include <cmath>

#include "emf/EmfBitmap.h"
#include "emf/EmfFormat.h"

namespace kestrova::emf {

namespace {

constexpr uint32_t kHeaderBytes = 108;  // the header with both of its extensions
// The reference device the header names: a screen whose size in millimetres
// is a whole number at 96 dots per inch, so readers lose nothing converting.
constexpr QSize kReferenceScreen{1920, 1440};
constexpr double kMillimetresPerInch = 25.4;
constexpr double kHundredthsPerMillimetre = 100.0;
constexpr double kMicrometresPerMillimetre = 1000.0;
constexpr double kInchesPerMetre = 1000.0 / kMillimetresPerInch;
// The end record: no palette, its offset just past the fixed fields, and the
// record's own size repeated last so a reader can walk back from the end.
constexpr uint32_t kEofPaletteOffset = 16;
constexpr uint32_t kEofBytes = 20;
constexpr uint32_t kStretchDibitsFixedBytes = 80;
constexpr uint32_t kBitmapPlanes = 1;
constexpr uint32_t kBitsPerPixel = 24;
// EXTTEXTOUTW fields after the character count: string offset, options,
// clip rectangle and Dx offset; the string follows them.
constexpr uint32_t kTextFieldsAfterCount = 4 + 4 + 16 + 4;
constexpr int kTextRectangleBytes = 16;
constexpr uint32_t kFieldAlignment = 4;

int32_t Rounded(double value) { return static_cast<int32_t>(std::lround(value)); }

int32_t Hundredths(int pixels, int dotsPerInch) {
  return Rounded(pixels * kMillimetresPerInch * kHundredthsPerMillimetre / dotsPerInch);
}

uint32_t AlignUp(uint32_t bytes) {
  return (bytes + kFieldAlignment - 1) / kFieldAlignment * kFieldAlignment;
}

void PutPoints(EmfRecordBuffer& out, const QPolygon& points) {
  for (const QPoint& point : points) {
    out.PutI32(point.x());
    out.PutI32(point.y());
  }
}

}  // namespace

QByteArray HeaderRecord(const HeaderFields& fields) {
  EmfRecordBuffer out;
  out.BeginRecord(EMR_HEADER);
  // Nothing drawn leaves the empty rectangle (0, 0, -1, -1).
  out.PutRect(fields.bounds);
  out.PutRect(
      QRect(QPoint(0, 0), QPoint(Hundredths(fields.pictureSize.width(), fields.dpiX) - 1,
                                 Hundredths(fields.pictureSize.height(), fields.dpiY) - 1)));
  out.PutU32(kSignature);
  out.PutU32(kVersion);
  out.PutU32(kHeaderBytes + fields.bodyBytes);
  out.PutU32(fields.bodyRecords + 1);
  out.PutU16(fields.handles);
  out.PutU16(0);  // reserved
  out.PutU32(0);  // no description
  out.PutU32(0);
  out.PutU32(0);  // no palette
  out.PutI32(kReferenceScreen.width());
  out.PutI32(kReferenceScreen.height());
  out.PutI32(Rounded(kReferenceScreen.width() * kMillimetresPerInch / fields.dpiX));
  out.PutI32(Rounded(kReferenceScreen.height() * kMillimetresPerInch / fields.dpiY));
  out.PutU32(0);  // no pixel format, no OpenGL
  out.PutU32(0);
  out.PutU32(0);
  out.PutI32(Rounded(kReferenceScreen.width() * kMillimetresPerInch * kMicrometresPerMillimetre /
                     fields.dpiX));
  out.PutI32(Rounded(kReferenceScreen.height() * kMillimetresPerInch * kMicrometresPerMillimetre /
                     fields.dpiY));
  out.EndRecord();
  Q_ASSERT(static_cast<uint32_t>(out.Bytes().size()) == kHeaderBytes);
  return out.Bytes();
}

void WriteEnd(EmfRecordBuffer& out) {
  out.BeginRecord(EMR_EOF);
  out.PutU32(0);
  out.PutU32(kEofPaletteOffset);
  out.PutU32(kEofBytes);
  out.EndRecord();
}

void WriteValue(EmfRecordBuffer& out, uint32_t type, uint32_t value) {
  out.BeginRecord(type);
  out.PutU32(value);
  out.EndRecord();
}

void WriteClip(EmfRecordBuffer& out, const std::optional<QRect>& clip) {
  out.BeginRecord(EMR_EXTSELECTCLIPRGN);
  out.PutU32(0);  // no region data: back to no clipping
  out.PutU32(kRegionCopy);
  out.EndRecord();
  if (!clip) return;
  out.BeginRecord(EMR_INTERSECTCLIPRECT);
  out.PutI32(clip->left());  // right and bottom exclusive here
  out.PutI32(clip->top());
  out.PutI32(clip->left() + clip->width());
  out.PutI32(clip->top() + clip->height());
  out.EndRecord();
}

void WritePoly(EmfRecordBuffer& out, uint32_t type, const QRect& box, const QPolygon& points) {
  out.BeginRecord(type);
  out.PutRect(box);
  out.PutU32(static_cast<uint32_t>(points.size()));
  PutPoints(out, points);
  out.EndRecord();
}

void WritePolyPolygon(EmfRecordBuffer& out, const QList<QPolygon>& polygons) {
  QRect box;
  uint32_t total = 0;
  for (const QPolygon& polygon : polygons) {
    box |= polygon.boundingRect();
    total += static_cast<uint32_t>(polygon.size());
  }
  out.BeginRecord(EMR_POLYPOLYGON);
  out.PutRect(box);
  out.PutU32(static_cast<uint32_t>(polygons.size()));
  out.PutU32(total);
  for (const QPolygon& polygon : polygons) out.PutU32(static_cast<uint32_t>(polygon.size()));
  for (const QPolygon& polygon : polygons) PutPoints(out, polygon);
  out.EndRecord();
}

void WriteRectangle(EmfRecordBuffer& out, QPoint topLeft, QPoint bottomRight) {
  out.BeginRecord(EMR_RECTANGLE);
  out.PutI32(topLeft.x());
  out.PutI32(topLeft.y());
  out.PutI32(bottomRight.x());
  out.PutI32(bottomRight.y());
  out.EndRecord();
}

void WritePicture(EmfRecordBuffer& out, const QRect& destination, const QImage& picture, int dpiX,
                  int dpiY) {
  const QByteArray bits = BottomUpBgrRows(picture);
  out.BeginRecord(EMR_STRETCHDIBITS);
  out.PutRect(destination);
  out.PutI32(destination.left());
  out.PutI32(destination.top());
  out.PutI32(0);  // the source is the whole of the bitmap that follows
  out.PutI32(0);
  out.PutI32(picture.width());
  out.PutI32(picture.height());
  out.PutU32(kStretchDibitsFixedBytes);
  out.PutU32(kBitmapInfoHeaderSize);
  out.PutU32(kStretchDibitsFixedBytes + kBitmapInfoHeaderSize);
  out.PutU32(static_cast<uint32_t>(bits.size()));
  out.PutU32(kDibRgbColours);
  out.PutU32(kRasterSourceCopy);
  out.PutI32(destination.width());
  out.PutI32(destination.height());
  // The bitmap information header; a positive height means bottom row first.
  out.PutU32(kBitmapInfoHeaderSize);
  out.PutI32(picture.width());
  out.PutI32(picture.height());
  out.PutU16(kBitmapPlanes);
  out.PutU16(kBitsPerPixel);
  out.PutU32(kBitmapRgb);
  out.PutU32(static_cast<uint32_t>(bits.size()));
  out.PutI32(Rounded(dpiX * kInchesPerMetre));
  out.PutI32(Rounded(dpiY * kInchesPerMetre));
  out.PutU32(0);  // no colour table
  out.PutU32(0);
  out.PutBytes(bits);
  out.EndRecord();
}

void WriteText(EmfRecordBuffer& out, const QRect& box, QPoint reference, const QString& text,
               const QList<int32_t>& advances, int dpiX, int dpiY) {
  out.BeginRecord(EMR_EXTTEXTOUTW);
  out.PutRect(box);
  // How page units convert to hundredths of a millimetre, for readers that ask.
  out.PutU32(kGraphicsModeCompatible);
  out.PutF32(static_cast<float>(kMillimetresPerInch * kHundredthsPerMillimetre / dpiX));
  out.PutF32(static_cast<float>(kMillimetresPerInch * kHundredthsPerMillimetre / dpiY));
  out.PutI32(reference.x());
  out.PutI32(reference.y());
  out.PutU32(static_cast<uint32_t>(text.size()));
  const uint32_t stringOffset = out.RecordOffset() + kTextFieldsAfterCount;
  const uint32_t stringBytes = static_cast<uint32_t>(text.size()) * 2;
  const uint32_t dxOffset = stringOffset + AlignUp(stringBytes);
  out.PutU32(stringOffset);
  out.PutU32(0);  // no options: neither clipped nor opaque
  out.PutZeros(kTextRectangleBytes);
  out.PutU32(dxOffset);
  out.PutUtf16(text);
  out.PutZeros(static_cast<int>(dxOffset - stringOffset - stringBytes));
  for (const int32_t advance : advances) out.PutI32(advance);
  out.EndRecord();
}

}  // namespace kestrova::emf
