// EmfDevice: a paint device whose painting becomes an enhanced metafile, so a
// widget rendered onto it (a chart) is saved as vectors and text.
#include "emf/EmfDevice.h"

#include <QDebug>
#include <QSaveFile>
#include <climits>
#include <cmath>

#include "emf/EmfPaintEngine.h"
#include "logging/Categories.h"

namespace kestrova::emf {

namespace {
constexpr double kMillimetresPerInch = 25.4;
constexpr int kColourDepthBits = 32;
}  // namespace

EmfDevice::EmfDevice(QSize sizePixels, int dotsPerInch)
    : size_(sizePixels), dotsPerInch_(dotsPerInch), engine_(std::make_unique<EmfPaintEngine>()) {}

EmfDevice::~EmfDevice() = default;

// Every painting goes through this one engine, which outlives the painter; that is why the
// metafile can still be fetched after the painting has ended.
QPaintEngine* EmfDevice::paintEngine() const { return engine_.get(); }

const QByteArray& EmfDevice::Metafile() const { return engine_->Metafile(); }

bool EmfDevice::Save(const QString& fileName) const {
  QSaveFile file(fileName);
  // The order matters: commit is reached only when the full byte count was accepted. Otherwise the
  // QSaveFile is destroyed uncommitted, which drops its temporary file.
  const bool saved = file.open(QIODevice::WriteOnly) &&
                     file.write(Metafile()) == Metafile().size() && file.commit();
  if (!saved) qCWarning(lcPrinting) << "metafile" << fileName << "not saved:" << file.errorString();
  return saved;
}

int EmfDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // Pixels over dots per inch gives inches: 960 pixels at 96 dots per inch are 10 inches,
      // returned as 254 mm.
      return static_cast<int>(std::lround(size_.width() * kMillimetresPerInch / dotsPerInch_));
    case PdmHeightMM:
      return static_cast<int>(std::lround(size_.height() * kMillimetresPerInch / dotsPerInch_));
    case PdmNumColors:
      // The 2^32 values of a 32-bit depth do not fit an int, so the largest int stands in.
      return INT_MAX;
    case PdmDepth:
      return kColourDepthBits;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      // The engine reads this resolution when a painting begins and uses it to turn point sizes
      // into pixel heights.
      return dotsPerInch_;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace kestrova::emf
