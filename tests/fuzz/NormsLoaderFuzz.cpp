// Fuzz target: loading norma.txt from an arbitrary file with an arbitrary
// NormIndex. The list is the file's lines, or the defaults for a file without
// a line, and the index always points into it.
#include <QByteArray>
#include <cstdint>

#include "documents/Norms.h"
#include "documents/TextFile.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFolder.h"

using namespace kestrova;
using kestrova::fuzzing::FuzzBytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  int32_t normIndex = input.Int32();
  const std::vector<uint8_t> rest = input.Rest();
  const QByteArray file(reinterpret_cast<const char*>(rest.data()),
                        static_cast<qsizetype>(rest.size()));
  const QString folder = fuzzing::FuzzProgramFolder();
  const QString path = folder + kNormsFileName;
  fuzzing::WriteInputFile(path, file);
  const std::optional<QStringList> fileLines = ReadTextFile(path);
  FUZZ_CHECK(fileLines.has_value());

  QStringList normsList = {QStringLiteral("left over")};
  LoadNormsList(normsList, normIndex, folder);

  FUZZ_CHECK(!normsList.isEmpty());
  FUZZ_CHECK(normIndex >= 0 && normIndex < normsList.size());
  if (fileLines->isEmpty()) {
    FUZZ_CHECK((normsList == QStringList{kDefaultNormsLine1, kDefaultNormsLine2}));
    FUZZ_CHECK(ReadTextFile(path) == normsList);
  } else {
    FUZZ_CHECK(normsList == *fileLines);
  }
  return 0;
}
