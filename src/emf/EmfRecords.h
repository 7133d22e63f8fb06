// The layouts of the metafile records the paint engine writes: header, end,
// state, clipping, polylines and polygons, rectangles, pictures and text.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

#include "emf/EmfRecordBuffer.h"

namespace kestrova::emf {

struct HeaderFields {
  QRect bounds;  // inclusive device pixels; empty when nothing was drawn
  QSize pictureSize;
  int dpiX = 0;
  int dpiY = 0;
  uint32_t bodyBytes = 0;  // the records after the header, end record included
  uint32_t bodyRecords = 0;
  uint16_t handles = 0;
};
QByteArray HeaderRecord(const HeaderFields& fields);

void WriteEnd(EmfRecordBuffer& out);
// The records that carry one 32-bit value: modes, text alignment and colour.
void WriteValue(EmfRecordBuffer& out, uint32_t type, uint32_t value);
// Clipping off, then, with a rectangle, clipping to it.
void WriteClip(EmfRecordBuffer& out, const std::optional<QRect>& clip);

// A polyline or polygon with its bounding box.
void WritePoly(EmfRecordBuffer& out, uint32_t type, const QRect& box, const QPolygon& points);
void WritePolyPolygon(EmfRecordBuffer& out, const QList<QPolygon>& polygons);
void WriteRectangle(EmfRecordBuffer& out, QPoint topLeft, QPoint bottomRight);
void WritePicture(EmfRecordBuffer& out, const QRect& destination, const QImage& picture, int dpiX,
                  int dpiY);
// Text at its baseline reference point; advances has one entry per UTF-16 unit.
void WriteText(EmfRecordBuffer& out, const QRect& box, QPoint reference, const QString& text,
               const QList<int32_t>& advances, int dpiX, int dpiY);

}  // namespace kestrova::emf
