// A small metafile reader for the tests, written apart from the writer: it
// walks the records byte by byte and decodes the ones the tests look at.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::emftest {

// Record types as the published format numbers them.
enum : uint32_t {
  kHeader = 1,
  kPolygon = 3,
  kPolyline = 4,
  kPolyPolygon = 8,
  kEof = 14,
  kSetTextColor = 24,
  kIntersectClipRect = 30,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrush = 39,
  kDeleteObject = 40,
  kRectangle = 43,
  kExtSelectClipRgn = 75,
  kStretchDiBits = 81,
  kCreateFont = 82,
  kTextOutW = 84,
};

struct Record {
  uint32_t type = 0;
  QByteArray bytes;  // the whole record, type and size included

  uint32_t U32(int offset) const;
  int32_t I32(int offset) const;
  uint16_t U16(int offset) const;
  QRect RectAt(int offset) const;  // a RectL, inclusive
};

struct Header {
  QRect bounds;
  QRect frame;
  uint32_t signature = 0;
  uint32_t version = 0;
  uint32_t bytes = 0;
  uint32_t records = 0;
  uint16_t handles = 0;
  QSize devicePixels;
  QSize deviceMillimetres;
  QSize deviceMicrometres;
  uint32_t headerSize = 0;
};

struct Metafile {
  Header header;
  std::vector<Record> records;
  std::string error;  // empty when the file was read to its end record
};

Metafile ReadMetafile(const QByteArray& bytes);

struct Text {
  QRect bounds;  // as the record states them, inclusive
  QPoint reference;
  QString characters;
  std::vector<int32_t> advances;
};
Text DecodeText(const Record& record);

std::vector<QPoint> DecodePolyline(const Record& record);

struct Pen {
  uint32_t style = 0;
  int32_t width = 0;
  uint32_t colour = 0;
};
// The pen and the brush colour in force at records[index], found by playing
// the object records before it; nothing for a stock object.
std::optional<Pen> PenAt(const Metafile& metafile, size_t index);
std::optional<uint32_t> BrushColourAt(const Metafile& metafile, size_t index);

// The clip rectangle in force at records[index] (right and bottom exclusive, as
// QRect has them), found by playing the clipping records before it the way a
// GDI player does; nothing when drawing is not clipped.
std::optional<QRect> ClipAt(const Metafile& metafile, size_t index);

// Checks that every text lies wholly inside the clip in force when it is
// drawn: a player draws nothing of a text outside it, and cuts one that
// straddles its edge. Returns the first text that does not, or an empty string.
std::string CheckTextsInsideClip(const Metafile& metafile);

// Checks that objects are created in free slots below the header's count,
// selected only while they exist, never deleted while selected, and all
// deleted before the end. Returns what went wrong, or an empty string.
std::string CheckObjectLifecycle(const Metafile& metafile);

}  // namespace kestrova::emftest
