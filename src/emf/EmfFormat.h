// The numbers of the enhanced-metafile format that this writer uses: record
// types, stock objects and the enumerations behind the record fields.
#pragma once

#include <cstdint>

namespace kestrova::emf {

// Record types.
enum RecordType : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYPOLYGON = 8,
  EMR_EOF = 14,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_RECTANGLE = 43,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
};

// " EMF" read as a little-endian word, and the only format version there is.
constexpr uint32_t kSignature = 0x464D4520;
constexpr uint32_t kVersion = 0x00010000;

// Objects every reader has without a creation record.
constexpr uint32_t kStockNullBrush = 0x80000005;
constexpr uint32_t kStockNullPen = 0x80000008;
constexpr uint32_t kStockSystemFont = 0x8000000D;

// Field values.
constexpr uint32_t kMapModeText = 1;  // one logical unit is one device pixel
constexpr uint32_t kBackgroundTransparent = 1;
constexpr uint32_t kTextAlignBaseline = 24;  // reference point on the baseline, at the left
constexpr uint32_t kFillAlternate = 1;
constexpr uint32_t kFillWinding = 2;
constexpr uint32_t kRegionCopy = 5;  // with no region data: clipping off
constexpr uint32_t kGraphicsModeCompatible = 1;

enum PenStyle : uint32_t {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
};
constexpr uint32_t kBrushSolid = 0;

// Bitmaps: uncompressed bottom-up rows of blue, green, red, copied as they are.
constexpr uint32_t kBitmapInfoHeaderSize = 40;
constexpr uint32_t kBitmapRgb = 0;
constexpr uint32_t kDibRgbColours = 0;
constexpr uint32_t kRasterSourceCopy = 0x00CC0020;

// Logical font fields.
constexpr uint8_t kDefaultCharset = 1;
constexpr uint8_t kFixedPitchModern = 0x31;
constexpr uint8_t kVariablePitchSwiss = 0x22;
constexpr int kFaceNameChars = 32;      // the face name field, terminating zero included
constexpr int kPanoseExtraBytes = 228;  // full name, style, version ... panose, after the LogFont

}  // namespace kestrova::emf
