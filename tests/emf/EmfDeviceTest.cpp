// What EmfDevice writes for each kind of drawing, read back by the tests' own
// reader: the header, the primitives in device pixels, text, pictures, objects.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

#include "emf/EmfDevice.h"
#include "emf/EmfReader.h"

namespace kestrova::emftest {
namespace {

using emf::EmfDevice;

// Paints small drawings through QPainter onto an EmfDevice, parses the resulting bytes and
// compares single records with the expected values. Most checks find records by type with
// IndexesOf and then decode them, or ask which pen or brush is in force at that index. Record
// order therefore matters as much as content. Raw field offsets count from the start of the
// record, whose first 8 bytes are its type and size.
constexpr uint32_t kRed = 0x000000FF;
// Metafile colours keep red in the lowest byte and blue in the third, the reverse of QRgb.
constexpr uint32_t kBlue = 0x00FF0000;

// The inner block ends the painter before the bytes are taken, so the recording is finished when
// it is read back.
Metafile Paint(QSize size, const std::function<void(QPainter&)>& draw) {
  EmfDevice device(size);
  {
    QPainter painter(&device);
    draw(painter);
  }
  return ReadMetafile(device.Metafile());
}

// The indexes come back in file order, so they can serve both to compare sequences of drawings and
// to look up the state in force at a record.
std::vector<size_t> IndexesOf(const Metafile& metafile, uint32_t type) {
  std::vector<size_t> found;
  for (size_t i = 0; i < metafile.records.size(); ++i) {
    if (metafile.records[i].type == type) found.push_back(i);
  }
  return found;
}

// Several tests rely on these exact numbers: one polyline of four points with a red pen 3 wide,
// then one blue text on the baseline y = 280. A second line or text here would break their counts.
void DrawTraceAndFoot(QPainter& painter) {
  painter.setPen(QPen(QColor(255, 0, 0), 3));
  const QPoint trace[] = {{10, 200}, {60, 120}, {110, 150}, {160, 40}};
  painter.drawPolyline(trace, 4);
  painter.setPen(QColor(0, 0, 255));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(14);
  painter.setFont(font);
  painter.drawText(QPointF(20, 280), QStringLiteral("Дым 12,5 м-1"));
}

TEST(EmfDevice, HeaderDescribesTheWholeFile) {
  EmfDevice device(QSize(400, 300));
  {
    QPainter painter(&device);
    DrawTraceAndFoot(painter);
  }
  const QByteArray bytes = device.Metafile();
  const Metafile metafile = ReadMetafile(bytes);
  ASSERT_EQ(metafile.error, "");
  const Header& header = metafile.header;
  EXPECT_EQ(header.headerSize, 108u);
  // The raw bytes are checked beside the parsed fields, so a mistake in the reader cannot hide one
  // in the header. Read as a little-endian number, " EMF" is the signature below.
  EXPECT_EQ(bytes.left(4), QByteArray("\x01\x00\x00\x00", 4));
  EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
  EXPECT_EQ(header.signature, 0x464D4520u);
  EXPECT_EQ(header.version, 0x00010000u);
  EXPECT_EQ(header.bytes, static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(header.records, metafile.records.size());
  // 400 x 300 pixels at 96 dots per inch are 105.83 x 79.38 mm, inclusive edges.
  EXPECT_EQ(header.frame, QRect(QPoint(0, 0), QPoint(10582, 7937)));
  // The reference device must also come to 96 dots per inch: 508 mm is 20 inches and 20 * 96 =
  // 1920; 381 mm is 15 inches and 15 * 96 = 1440.
  EXPECT_EQ(header.devicePixels, QSize(1920, 1440));
  EXPECT_EQ(header.deviceMillimetres, QSize(508, 381));
  EXPECT_EQ(header.deviceMicrometres, QSize(508000, 381000));
  EXPECT_GE(header.handles, 3u);  // index 0, the pen, the font

  // The bounds hold the trace (pen 3 wide) and the text, and stay in the picture.
  EXPECT_TRUE(header.bounds.contains(QRect(QPoint(10, 40), QPoint(160, 200))));
  // The trace starts at x = 10 and its pen is 3 wide, so the ink reaches at least one pixel
  // further left.
  EXPECT_LE(header.bounds.left(), 9);
  EXPECT_GE(header.bounds.bottom(), 280);
  EXPECT_TRUE(QRect(0, 0, 400, 300).contains(header.bounds));
}

TEST(EmfDevice, PolylineKeepsItsPointsAndPen) {
  const Metafile metafile = Paint(QSize(400, 300), DrawTraceAndFoot);
  ASSERT_EQ(metafile.error, "");
  const std::vector<size_t> polylines = IndexesOf(metafile, kPolyline);
  ASSERT_EQ(polylines.size(), 1u);
  const std::vector<QPoint> expected = {{10, 200}, {60, 120}, {110, 150}, {160, 40}};
  EXPECT_EQ(DecodePolyline(metafile.records[polylines[0]]), expected);
  // Looks up the pen at the polyline's own index, because the text that follows uses another one.
  const std::optional<Pen> pen = PenAt(metafile, polylines[0]);
  ASSERT_TRUE(pen.has_value());
  EXPECT_EQ(pen->colour, kRed);
  EXPECT_EQ(pen->width, 3);
  // Style 0 is a solid line.
  EXPECT_EQ(pen->style, 0u);
}

// A chart draws its trace one segment at a time; the reader should get one line.
TEST(EmfDevice, LinesThatContinueEachOtherBecomeOnePolyline) {
  const Metafile metafile = Paint(QSize(100, 100), [](QPainter& painter) {
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(0, 0, 10, 10);
    painter.drawLine(10, 10, 20, 5);
    painter.drawLine(20, 5, 30, 30);
    painter.drawLine(50, 50, 60, 60);  // starts elsewhere
    painter.drawLine(60, 60, 70, 50);
    // The next line starts at (70, 50), exactly where the last one ended, so only the change of
    // pen can keep the two apart.
    painter.setPen(QColor(0, 0, 255));
    painter.drawLine(70, 50, 80, 80);  // another pen
  });
  ASSERT_EQ(metafile.error, "");
  std::vector<std::vector<QPoint>> lines;
  for (const size_t index : IndexesOf(metafile, kPolyline))
    lines.push_back(DecodePolyline(metafile.records[index]));
  const std::vector<std::vector<QPoint>> expected = {
      {{0, 0}, {10, 10}, {20, 5}, {30, 30}}, {{50, 50}, {60, 60}, {70, 50}}, {{70, 50}, {80, 80}}};
  EXPECT_EQ(lines, expected);
}

TEST(EmfDevice, TextIsWrittenAsUtf16WithItsAdvances) {
  const Metafile metafile = Paint(QSize(400, 300), DrawTraceAndFoot);
  ASSERT_EQ(metafile.error, "");
  const std::vector<size_t> texts = IndexesOf(metafile, kTextOutW);
  ASSERT_EQ(texts.size(), 1u);
  const Text text = DecodeText(metafile.records[texts[0]]);
  EXPECT_EQ(text.characters, QStringLiteral("Дым 12,5 м-1"));
  EXPECT_EQ(text.reference, QPoint(20, 280));
  // One advance for each UTF-16 unit, spaces and punctuation included: the string has 12.
  ASSERT_EQ(text.advances.size(), 12u);
  for (const int32_t advance : text.advances) EXPECT_GT(advance, 0);

  // The colour and the font were set before the text: blue, 14 pixels high.
  bool blue = false;
  int32_t fontHeight = 0;
  // Later records overwrite earlier ones, so after the loop both variables hold the last setting
  // made before the text.
  for (size_t i = 0; i < texts[0]; ++i) {
    const Record& record = metafile.records[i];
    if (record.type == kSetTextColor) blue = record.U32(8) == kBlue;
    // The height follows the type, the size and the object's index, 4 bytes each, hence offset 12.
    if (record.type == kCreateFont) fontHeight = record.I32(12);
  }
  EXPECT_TRUE(blue);
  // A negative height asks for the character height without the internal leading, which matches a
  // pixel size.
  EXPECT_EQ(fontHeight, -14);
}

TEST(EmfDevice, EveryObjectIsCreatedSelectedAndDeletedInOrder) {
  const Metafile metafile = Paint(QSize(200, 100), [](QPainter& painter) {
    // The font is set after the text, so each text uses the font of the round before: the first
    // gets the painter's default, and the font of the last round is never drawn with.
    for (int i = 0; i < 5; ++i) {
      painter.setPen(QPen(QColor(10 * i, 0, 0), i + 1));
      painter.setBrush(QColor(0, 10 * i, 0));
      painter.drawRect(10 * i, 10, 8, 8);
      painter.drawText(QPointF(10 * i, 50), QString::number(i));
      painter.setFont(QFont(QStringLiteral("Liberation Sans"), 6 + i));
    }
  });
  ASSERT_EQ(metafile.error, "");
  EXPECT_EQ(CheckObjectLifecycle(metafile), "");
  // Replaced objects free their slots: three kinds never need more than two each.
  EXPECT_LE(metafile.header.handles, 7u);
  EXPECT_EQ(IndexesOf(metafile, kCreatePen).size(), 5u);
  // Five pens, five brushes and five fonts. The font set after the last text must add no object,
  // and those still in use at the end must be deleted too.
  EXPECT_EQ(IndexesOf(metafile, kDeleteObject).size(), 5u + 5u + 5u);
}

TEST(EmfDevice, RectangleIsFilledWithTheBrush) {
  const Metafile metafile = Paint(QSize(200, 100), [](QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawRect(QRect(20, 30, 50, 40));
  });
  ASSERT_EQ(metafile.error, "");
  const std::vector<size_t> rectangles = IndexesOf(metafile, kRectangle);
  ASSERT_EQ(rectangles.size(), 1u);
  const Record& rectangle = metafile.records[rectangles[0]];
  // The right and bottom edges are stored one past the last pixel: 20 + 50 = 70 and 30 + 40 = 70.
  EXPECT_EQ(rectangle.RectAt(8), QRect(QPoint(20, 30), QPoint(70, 70)));
  // Qt::NoPen must leave the rectangle without an outline, so no pen is expected in force here.
  EXPECT_FALSE(PenAt(metafile, rectangles[0]).has_value());
  EXPECT_EQ(BrushColourAt(metafile, rectangles[0]), std::optional<uint32_t>(kBlue));
}

TEST(EmfDevice, PainterTransformIsAppliedToPointsPenAndFont) {
  const Metafile metafile = Paint(QSize(400, 300), [](QPainter& painter) {
    // Points are scaled first and then moved: (10, 20) becomes (100 + 20, 50 + 40) = (120, 90).
    // The pen width goes from 2 to 4 and the font from 10 to 20 pixels.
    painter.translate(100, 50);
    painter.scale(2, 2);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.drawLine(QPoint(0, 0), QPoint(10, 20));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    // Turned only after the line is drawn, so the rotation affects the text alone. Escapement
    // counts tenths of a degree counterclockwise, so -90 in Qt is written as 900.
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), QStringLiteral("K"));
  });
  ASSERT_EQ(metafile.error, "");
  const std::vector<size_t> polylines = IndexesOf(metafile, kPolyline);
  ASSERT_EQ(polylines.size(), 1u);
  const std::vector<QPoint> expected = {{100, 50}, {120, 90}};
  EXPECT_EQ(DecodePolyline(metafile.records[polylines[0]]), expected);
  EXPECT_EQ(PenAt(metafile, polylines[0])->width, 4);
  const std::vector<size_t> fonts = IndexesOf(metafile, kCreateFont);
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(metafile.records[fonts[0]].I32(12), -20);  // height
  EXPECT_EQ(metafile.records[fonts[0]].I32(20), 900);  // escapement: reads upwards
}

TEST(EmfDevice, PictureIsStoredAsBottomUpBgrRows) {
  // Four different colours, one of them with three unequal channels, so that swapped rows, columns
  // or channels would each change the bytes.
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 255, 0));
  picture.setPixel(0, 1, qRgb(0, 0, 255));
  picture.setPixel(1, 1, qRgb(1, 2, 3));
  const Metafile metafile = Paint(QSize(100, 100), [&](QPainter& painter) {
    painter.drawImage(QRect(10, 20, 40, 30), picture);
  });
  ASSERT_EQ(metafile.error, "");
  const std::vector<size_t> bitmaps = IndexesOf(metafile, kStretchDiBits);
  ASSERT_EQ(bitmaps.size(), 1u);
  const Record& bitmap = metafile.records[bitmaps[0]];
  EXPECT_EQ(QPoint(bitmap.I32(24), bitmap.I32(28)), QPoint(10, 20));  // destination
  EXPECT_EQ(QSize(bitmap.I32(40), bitmap.I32(44)), QSize(2, 2));      // source size
  EXPECT_EQ(QSize(bitmap.I32(72), bitmap.I32(76)), QSize(40, 30));    // destination size
  // The offsets of the bitmap header and of the pixels are stored in the record itself, so both
  // are followed rather than assumed.
  const uint32_t infoOffset = bitmap.U32(48);
  EXPECT_EQ(bitmap.U32(static_cast<int>(infoOffset)), 40u);
  EXPECT_EQ(bitmap.U16(static_cast<int>(infoOffset) + 14), 24u);  // bits per pixel
  // The bottom row is blue, written FF 00 00, then (1, 2, 3), written 03 02 01, and two zero bytes
  // of padding.
  const int bits = static_cast<int>(bitmap.U32(56));
  // Rows of 2 pixels take 6 bytes, padded to 8; the bottom row comes first.
  const QByteArray expected(
      "\xFF\x00\x00\x03\x02\x01\x00\x00"
      "\x00\x00\xFF\x00\xFF\x00\x00\x00",
      16);
  EXPECT_EQ(bitmap.bytes.mid(bits, 16), expected);
  // Two rows of 8 bytes, padding included.
  EXPECT_EQ(bitmap.U32(60), 16u);
}

TEST(EmfDevice, ClipRectangleLimitsTheBounds) {
  const Metafile metafile = Paint(QSize(300, 200), [](QPainter& painter) {
    painter.setClipRect(QRect(50, 40, 100, 60));
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    // The line crosses the whole picture, so only the clip can keep the bounds narrower than 0 to
    // 299.
    painter.drawLine(0, 70, 299, 70);
  });
  ASSERT_EQ(metafile.error, "");
  const std::vector<size_t> clips = IndexesOf(metafile, kIntersectClipRect);
  ASSERT_EQ(clips.size(), 1u);
  const Record& clip = metafile.records[clips[0]];
  // The clip's far edges are exclusive, 50 + 100 = 150 and 40 + 60 = 100, while the header's
  // bounds are inclusive and so end at 149.
  EXPECT_EQ(QRect(QPoint(clip.I32(8), clip.I32(12)), QPoint(clip.I32(16), clip.I32(20))),
            QRect(QPoint(50, 40), QPoint(150, 100)));
  EXPECT_GE(metafile.header.bounds.left(), 50);
  EXPECT_LE(metafile.header.bounds.right(), 149);
}

TEST(EmfDevice, EmptyPaintingHasEmptyBoundsAndStillEnds) {
  // The painter begins and ends without drawing, so the file holds no ink but must still be
  // complete.
  const Metafile metafile = Paint(QSize(50, 50), [](QPainter&) {});
  ASSERT_EQ(metafile.error, "");
  // A right and bottom edge of -1 makes the inclusive bounds empty; 0 would claim one pixel.
  EXPECT_EQ(metafile.header.bounds, QRect(QPoint(0, 0), QPoint(-1, -1)));
  EXPECT_EQ(metafile.records.back().type, kEof);
  // The end record repeats its own size in its last field: five fields of 4 bytes are 20.
  EXPECT_EQ(metafile.records.back().U32(16), 20u);
}

TEST(EmfDevice, SaveWritesTheFileAndFailsWhereThereIsNoFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  EmfDevice device(QSize(120, 80));
  {
    QPainter painter(&device);
    DrawTraceAndFoot(painter);
  }
  const QString name = folder.filePath(QStringLiteral("g1.emf"));
  ASSERT_TRUE(device.Save(name));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // This also needs Metafile() to give the same bytes when called again after Save.
  EXPECT_EQ(file.readAll(), device.Metafile());
  // Save must report the missing folder by its result.
  EXPECT_FALSE(device.Save(folder.filePath(QStringLiteral("no/such/folder/g2.emf"))));
}

}  // namespace
}  // namespace kestrova::emftest
