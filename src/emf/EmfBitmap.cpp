// Pictures in the form a metafile carries them: uncompressed 24-bit rows of
// blue, green, red, bottom row first, each row padded to four bytes.
#include "emf/EmfBitmap.h"

#include <QPainter>

namespace kestrova::emf {

namespace {
constexpr int kBytesPerPixel = 3;
constexpr int kRowAlignment = 4;
}  // namespace

int BgrRowBytes(int width) {
  return (width * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

QByteArray BottomUpBgrRows(const QImage& image) {
  QImage opaque(image.size(), QImage::Format_RGB888);
  opaque.fill(Qt::white);
  {
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  }
  const int rowBytes = BgrRowBytes(opaque.width());
  QByteArray rows(rowBytes * opaque.height(), '\0');
  for (int y = 0; y < opaque.height(); ++y) {
    const uchar* source = opaque.constScanLine(y);
    char* target = rows.data() + (opaque.height() - 1 - y) * rowBytes;
    for (int x = 0; x < opaque.width(); ++x) {
      target[x * kBytesPerPixel + 0] = static_cast<char>(source[x * kBytesPerPixel + 2]);
      target[x * kBytesPerPixel + 1] = static_cast<char>(source[x * kBytesPerPixel + 1]);
      target[x * kBytesPerPixel + 2] = static_cast<char>(source[x * kBytesPerPixel + 0]);
    }
  }
  return rows;
}

}  // namespace kestrova::emf
