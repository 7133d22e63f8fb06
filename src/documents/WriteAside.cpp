// QSaveFile writes a temporary file beside the target and renames it over the
// target only when every byte has reached it.
#include "documents/WriteAside.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kestrova {

WriteOutcome WriteFileAside(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // No direct-write fallback: in a folder where the temporary file cannot be
  // made we would rather write nothing than truncate the operator's file.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return WriteOutcome::NotCreated;
  // A write cut short by a full disk is not an error to QIODevice, only a
  // smaller count; without this check commit() would put the stump in place.
  // Returning uncommitted discards the temporary file.
  if (file.write(bytes) != bytes.size() || !file.flush()) return WriteOutcome::NotWritten;
#ifdef Q_OS_UNIX
  // The data must be on the disk before the rename, or a power cut could
  // leave an empty file in place of the old one.
  ::fsync(file.handle());
#endif
  return file.commit() ? WriteOutcome::Written : WriteOutcome::NotWritten;
}

}  // namespace kestrova
