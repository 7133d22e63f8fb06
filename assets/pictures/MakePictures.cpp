// Draws the about box's pictures: the instrument (a JPEG of 375 x 240, written
// with libjpeg), the program icon (32 x 32, and as a Windows icon file with it
// at 16, 32, 48 and 256 pixels for the executable) and the small document sign.
// Usage: kestrova_pictures <assets folder>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <iterator>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace {

constexpr QSize kInstrumentSize{375, 240};
constexpr QSize kIconSize{32, 32};
// The sizes Explorer, the taskbar and the window title draw the program's icon at.
constexpr int kWindowsIconSizes[] = {16, 32, 48, 256};
constexpr QSize kDocumentSignSize{16, 16};
constexpr int kJpegQuality = 90;

// The digits of a seven-segment display, drawn as shapes: the tool needs no
// fonts, so the picture comes out the same on every machine. Segments a to g.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                         0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawDigit(QPainter& painter, QPointF origin, double width, double height, int digit) {
  const double t = width * 0.18;
  const double h = height / 2;
  const QRectF segments[7] = {
      {origin.x() + t, origin.y(), width - 2 * t, t},                      // a
      {origin.x() + width - t, origin.y() + t, t, h - 1.5 * t},            // b
      {origin.x() + width - t, origin.y() + h + 0.5 * t, t, h - 1.5 * t},  // c
      {origin.x() + t, origin.y() + height - t, width - 2 * t, t},         // d
      {origin.x(), origin.y() + h + 0.5 * t, t, h - 1.5 * t},              // e
      {origin.x(), origin.y() + t, t, h - 1.5 * t},                        // f
      {origin.x() + t, origin.y() + h - t / 2, width - 2 * t, t},          // g
  };
  for (int s = 0; s < 7; ++s) {
    if (kSegments[digit] & (1 << s)) painter.drawRoundedRect(segments[s], t / 3, t / 3);
  }
}

void DrawInstrument(QImage& image) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, image.height());
  sky.setColorAt(0, QColor(236, 242, 248));
  sky.setColorAt(1, QColor(198, 210, 222));
  painter.fillRect(image.rect(), sky);
  painter.fillRect(QRectF(0, 196, image.width(), 44), QColor(170, 176, 182));

  // The hose, from the box's side to the probe.
  QPainterPath hose(QPointF(196, 140));
  hose.cubicTo(QPointF(250, 140), QPointF(232, 214), QPointF(300, 200));
  hose.cubicTo(QPointF(330, 192), QPointF(318, 120), QPointF(322, 96));
  painter.setPen(QPen(QColor(30, 30, 30), 9, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(hose);

  // The probe: a steel tube with a bent tip.
  QLinearGradient steel(312, 0, 332, 0);
  steel.setColorAt(0, QColor(120, 124, 130));
  steel.setColorAt(0.5, QColor(235, 238, 242));
  steel.setColorAt(1, QColor(110, 114, 120));
  painter.setPen(QPen(QColor(80, 84, 90), 1));
  painter.setBrush(steel);
  painter.drawRoundedRect(QRectF(314, 34, 16, 66), 4, 4);
  painter.drawRoundedRect(QRectF(314, 26, 40, 12), 5, 5);
  painter.setBrush(QColor(40, 40, 40));
  painter.drawRoundedRect(QRectF(310, 94, 24, 12), 3, 3);

  // The shadow and the grey case.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 50));
  painter.drawRoundedRect(QRectF(30, 62, 176, 140), 12, 12);
  QLinearGradient casing(0, 50, 0, 190);
  casing.setColorAt(0, QColor(190, 194, 198));
  casing.setColorAt(1, QColor(128, 132, 138));
  painter.setPen(QPen(QColor(70, 74, 80), 2));
  painter.setBrush(casing);
  painter.drawRoundedRect(QRectF(22, 50, 176, 140), 12, 12);

  // The display with a reading.
  painter.setPen(QPen(QColor(40, 44, 48), 2));
  painter.setBrush(QColor(18, 36, 24));
  painter.drawRoundedRect(QRectF(38, 66, 144, 54), 5, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(90, 240, 120));
  const int reading[3] = {0, 1, 5};
  for (int i = 0; i < 3; ++i) {
    const double x = 58 + i * 40 + (i > 0 ? 10 : 0);
    DrawDigit(painter, QPointF(x, 74), 28, 38, reading[i]);
  }
  painter.drawEllipse(QPointF(95, 109), 3, 3);  // the decimal point

  // Three keys and a status lamp.
  const QColor keys[3] = {QColor(60, 64, 70), QColor(60, 64, 70), QColor(180, 40, 40)};
  for (int i = 0; i < 3; ++i) {
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(keys[i]);
    painter.drawRoundedRect(QRectF(44 + i * 38, 136, 28, 18), 4, 4);
  }
  painter.setBrush(QColor(250, 200, 40));
  painter.drawEllipse(QPointF(172, 145), 6, 6);
  // Feet.
  painter.setBrush(QColor(40, 40, 40));
  painter.drawRect(QRectF(36, 190, 22, 6));
  painter.drawRect(QRectF(162, 190, 22, 6));
}

// Drawn on a 32-pixel grid, scaled to the image's size.
void DrawIcon(QImage& image) {
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(image.width() / double(kIconSize.width()),
                image.height() / double(kIconSize.height()));
  painter.setPen(QPen(QColor(60, 64, 70), 1.5));
  painter.setBrush(QColor(160, 164, 170));
  painter.drawRoundedRect(QRectF(2, 8, 22, 18), 3, 3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 220, 100));
  painter.drawRect(QRectF(5, 11, 16, 7));
  painter.setPen(QPen(QColor(30, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  QPainterPath hose(QPointF(24, 20));
  hose.cubicTo(QPointF(30, 20), QPointF(30, 12), QPointF(28, 5));
  painter.drawPath(hose);
}

void DrawDocumentSign(QImage& image) {
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath page(QPointF(3, 1));
  page.lineTo(10, 1);
  page.lineTo(13, 4);
  page.lineTo(13, 15);
  page.lineTo(3, 15);
  page.closeSubpath();
  painter.setPen(QPen(QColor(40, 60, 120), 1));
  painter.setBrush(Qt::white);
  painter.drawPath(page);
  for (int y = 6; y <= 12; y += 3) painter.drawLine(QPointF(5, y), QPointF(11, y));
}

bool WriteJpeg(const QImage& picture, const QString& fileName) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.toLocal8Bit().constData(), "wb"),
                                             &std::fclose);
  if (!file) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a broken write ends this tool, as it should
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

void PutLittleEndian(QByteArray& bytes, quint32 value, int size) {
  for (int i = 0; i < size; ++i) bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A Windows icon file whose images are PNG, as Windows has read them since
// Vista: a header, one 16-byte entry per image, then the images. Written here
// because Qt's ICO writer puts one image in a file.
bool WriteWindowsIcon(const QString& path) {
  constexpr int kHeaderBytes = 6;
  constexpr int kEntryBytes = 16;
  const int count = int(std::size(kWindowsIconSizes));
  QByteArray header;
  QByteArray images;
  PutLittleEndian(header, 0, 2);      // reserved
  PutLittleEndian(header, 1, 2);      // an icon, not a cursor
  PutLittleEndian(header, count, 2);  // images
  for (const int size : kWindowsIconSizes) {
    QImage icon(size, size, QImage::Format_ARGB32);
    DrawIcon(icon);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG")) return false;
    header.append(char(size % 256));  // 0 stands for 256
    header.append(char(size % 256));
    PutLittleEndian(header, 0, 2);   // no palette, reserved
    PutLittleEndian(header, 1, 2);   // colour planes
    PutLittleEndian(header, 32, 2);  // bits per pixel
    PutLittleEndian(header, quint32(png.size()), 4);
    PutLittleEndian(header, quint32(kHeaderBytes + count * kEntryBytes + images.size()), 4);
    images += png;
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(header + images) == header.size() + images.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');

  QImage instrument(kInstrumentSize, QImage::Format_RGB32);
  DrawInstrument(instrument);
  QImage icon(kIconSize, QImage::Format_ARGB32);
  DrawIcon(icon);
  QImage documentSign(kDocumentSignSize, QImage::Format_ARGB32);
  DrawDocumentSign(documentSign);

  const bool written = WriteJpeg(instrument, folder + QStringLiteral("instrument.jpg")) &&
                       icon.save(folder + QStringLiteral("icon.png"), "PNG") &&
                       WriteWindowsIcon(folder + QStringLiteral("icon.ico")) &&
                       documentSign.save(folder + QStringLiteral("produkt.png"), "PNG");
  if (!written) std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
  return written ? 0 : 1;
}
