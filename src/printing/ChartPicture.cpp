// The trace chart saved as a picture of what the screen shows: a Windows
// bitmap or an enhanced metafile, written aside and then put in place.
#include "printing/ChartPicture.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QWidget>

#include "documents/WriteAside.h"
#include "emf/EmfDevice.h"
#include "logging/Categories.h"

namespace kestrova {

ChartPictureType ChartPictureTypeOf(int filterIndex) {
  return filterIndex == static_cast<int>(ChartPictureType::Metafile) ? ChartPictureType::Metafile
                                                                     : ChartPictureType::Bitmap;
}

QString ChartFileName(const QString& chosen, ChartPictureType type) {
  const QString extension =
      type == ChartPictureType::Metafile ? QStringLiteral(".emf") : QStringLiteral(".bmp");
  return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

bool SaveChartBitmap(QWidget& chart, const QString& fileName) {
  // Drawn at the widget's own size in screen pixels, whatever the screen's
  // scale factor, and without an alpha channel, as Windows bitmaps are read.
  QImage picture(chart.size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  chart.render(&picture);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) {
    qCWarning(lcPrinting) << "chart bitmap not encoded for" << fileName;
    return false;
  }
  return WriteFileAside(fileName, bytes) == WriteOutcome::Written;
}

bool SaveChartMetafile(QWidget& chart, const QString& fileName) {
  emf::EmfDevice device(chart.size(), chart.logicalDpiX());
  chart.render(&device);
  return device.Save(fileName);
}

}  // namespace kestrova
