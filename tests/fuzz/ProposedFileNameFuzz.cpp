// Fuzz target: the file name proposed from a typed vehicle number and owner.
// Whatever the operator typed, the name stays one plain name inside its folder.
#include <QDir>
#include <QFileInfo>
#include <cstdint>

#include "documents/ProposedFileName.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"

using namespace kestrova;
using kestrova::fuzzing::FuzzBytes;

namespace {

constexpr size_t kMostTypedUnits = 40;
const QString kFolder = QStringLiteral("/report-folder/Text");

// Typed text as UTF-16 units, so that every character, separators and controls
// included, can turn up.
QString Typed(FuzzBytes& input) {
  QString text;
  const size_t units = input.Byte() % kMostTypedUnits;
  for (size_t i = 0; i < units; ++i) {
    const uint16_t unit = static_cast<uint16_t>(input.Byte() << 8 | input.Byte());
    text.append(QChar(unit));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  TReportHeader header;
  header.VehicleNumber = Typed(input);
  header.Owner = Typed(input);
  const QDateTime now = QDateTime::fromSecsSinceEpoch(static_cast<uint32_t>(input.Int32()));

  const QString name = ProposedFileName(header, now);

  FUZZ_CHECK(!name.isEmpty());
  FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
  FUZZ_CHECK(name != QStringLiteral(".") && name != QStringLiteral(".."));
  const QString full = QDir::cleanPath(kFolder + QLatin1Char('/') + name);
  FUZZ_CHECK(QFileInfo(full).path() == kFolder);
  return 0;
}
