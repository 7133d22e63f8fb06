// QSaveFile writes a temporary file beside the target and renames it over the
// target only when every byte has reached it.
#include "documents/WriteAside.h"

#include <QDebug>
#include <QSaveFile>

#include "logging/Categories.h"

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>

#include "diagnostics/ErrorText.h"
#endif

namespace kestrova {

namespace {

WriteOutcome Failed(const QSaveFile& file, const char* step, WriteOutcome outcome) {
  qCWarning(lcDocuments).noquote()
      << QStringLiteral("%1 %2: %3")
             .arg(file.fileName(), QString::fromUtf8(step), file.errorString());
  return outcome;
}

}  // namespace

WriteOutcome WriteFileAside(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // No direct-write fallback: in a folder where the temporary file cannot be
  // made we would rather write nothing than truncate the operator's file.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    return Failed(file, "not created", WriteOutcome::NotCreated);
  }
  // A write cut short by a full disk is not an error to QIODevice, only a
  // smaller count; without this check commit() would put the stump in place.
  // Returning uncommitted discards the temporary file.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    return Failed(file, "not written", WriteOutcome::NotWritten);
  }
#ifdef Q_OS_UNIX
  // The data must be on the disk before the rename, or a power cut could
  // leave an empty file in place of the old one. A failed sync still goes on
  // to the rename: the bytes are written, only not yet certainly on the disk.
  if (::fsync(file.handle()) != 0) {
    const int error = errno;
    qCWarning(lcDocuments).noquote()
        << QStringLiteral("%1 not synced to the disk: %2")
               .arg(file.fileName(), QString::fromStdString(ErrnoText(error)));
  }
#endif
  if (!file.commit()) return Failed(file, "not put in place", WriteOutcome::NotWritten);
  return WriteOutcome::Written;
}

}  // namespace kestrova
