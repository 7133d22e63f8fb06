// DecodeJpeg: the shipped instrument picture decodes with libjpeg to its size
// and colours; anything that is not a whole JPEG header gives a null image.
#include <gtest/gtest.h>

#include <QFile>

#include "about/JpegImage.h"
#include "support/CapturedQtMessages.h"

namespace kestrova::abouttest {
namespace {

QByteArray ShippedPicture() {
  QFile file(QStringLiteral(":/about/instrument.jpg"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

bool Near(QRgb actual, QRgb expected) {
  constexpr int kJpegTolerance = 12;
  return qAbs(qRed(actual) - qRed(expected)) <= kJpegTolerance &&
         qAbs(qGreen(actual) - qGreen(expected)) <= kJpegTolerance &&
         qAbs(qBlue(actual) - qBlue(expected)) <= kJpegTolerance;
}

TEST(JpegImage, ShippedPictureDecodesToItsSizeAndColours) {
  const QImage image = DecodeJpeg(ShippedPicture());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(375, 240));
  // Places of the drawing: the sky, the dark display, the floor.
  EXPECT_TRUE(Near(image.pixel(5, 5), qRgb(236, 242, 248)));
  EXPECT_TRUE(Near(image.pixel(44, 72), qRgb(18, 36, 24)));
  EXPECT_TRUE(Near(image.pixel(5, 232), qRgb(170, 176, 182)));
}

TEST(JpegImage, BrokenInputGivesANullImage) {
  const QByteArray whole = ShippedPicture();
  const QByteArray broken[] = {QByteArray(), QByteArray("not a picture at all"), whole.left(100),
                               QByteArray(4096, '\xFF')};
  for (const QByteArray& bytes : broken) EXPECT_TRUE(DecodeJpeg(bytes).isNull()) << bytes.size();
}

TEST(JpegImage, APictureNotDecodedLeavesOneWarningWithLibjpegsReason) {
  test::CapturedQtMessages messages;
  DecodeJpeg(QByteArray("not a picture at all"));
  EXPECT_EQ(
      messages.In("kestrova.ui"),
      QStringList{"warning: JPEG picture not decoded: Not a JPEG file: starts with 0x6e 0x6f"});
}

}  // namespace
}  // namespace kestrova::abouttest
