// EmfDevice: a paint device whose painting becomes an enhanced metafile, so a
// widget rendered onto it (a chart) is saved as vectors and text.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

namespace kestrova::emf {

class EmfPaintEngine;

// The resolution screens are laid out for; pass the widget's own when it differs,
// so text measures the same on the device as on the screen.
constexpr int kScreenDotsPerInch = 96;

class EmfDevice : public QPaintDevice {
 public:
  explicit EmfDevice(QSize sizePixels, int dotsPerInch = kScreenDotsPerInch);
  ~EmfDevice() override;
  EmfDevice(const EmfDevice&) = delete;
  EmfDevice& operator=(const EmfDevice&) = delete;

  QPaintEngine* paintEngine() const override;

  // The metafile of the last painting that has ended; empty before that.
  const QByteArray& Metafile() const;
  // Writes the metafile beside fileName first and then puts it in place, so a
  // failed write leaves an existing file as it was.
  bool Save(const QString& fileName) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  int dotsPerInch_;
  std::unique_ptr<EmfPaintEngine> engine_;
};

}  // namespace kestrova::emf
