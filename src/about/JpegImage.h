// JPEG pictures decoded with libjpeg's own C interface into a QImage, so the
// about box does not depend on Qt's image plugins.
#pragma once

#include <QByteArray>
#include <QImage>

namespace kestrova {

// A null image when the bytes are not a JPEG picture libjpeg can read.
QImage DecodeJpeg(const QByteArray& bytes);

}  // namespace kestrova
