// QSaveFile writes a temporary file beside the target and renames it over the
// target only when every byte has reached it.
#include "WriteAside.h"

#include <QSaveFile>

namespace kestrova {

WriteOutcome WriteFileAside(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // No direct-write fallback: in a folder where the temporary file cannot be
  // made we would rather write nothing than truncate the operator's file.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return WriteOutcome::NotCreated;
  file.write(bytes);
  // commit() fails when any write failed, and then discards the temporary file.
  return file.commit() ? WriteOutcome::Written : WriteOutcome::NotWritten;
}

}  // namespace kestrova
