// One temporary folder serves every input of a run: the targets rewrite their
// file for each input, so nothing from one input outlives it.
#include "fuzz/FuzzFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include "fuzz/FuzzCheck.h"

namespace kestrova::fuzzing {

QString FuzzProgramFolder() {
  static const QTemporaryDir folder;
  FUZZ_CHECK(folder.isValid());
  return folder.path() + QLatin1Char('/');
}

void WriteInputFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(file.write(bytes) == bytes.size());
}

}  // namespace kestrova::fuzzing
