// QSaveFile writes a temporary file beside the target and renames it over the
// target only when every byte has reached it; on Windows our own temporary file
// takes the target's place through ReplaceFileW (FileReplace.h). A folder that
// refuses new files (a shared folder where only the program's files were made
// writable) leaves no room for the temporary file; there the target is written
// in place.
#include "documents/WriteAside.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <optional>

#include "logging/Categories.h"

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>

#include "diagnostics/ErrorText.h"
#endif

#ifdef Q_OS_WIN
#include "documents/FileReplace.h"
#endif

namespace kestrova {

namespace {

WriteOutcome Failed(const QFileDevice& file, const QString& step, WriteOutcome outcome) {
  qCWarning(lcDocuments).noquote()
      << QStringLiteral("%1 %2: %3").arg(file.fileName(), step, file.errorString());
  return outcome;
}

// The data must be on the disk before a rename, or a power cut could leave an
// empty file in place of the old one. A failed sync is only logged: the bytes
// are written, only not yet certainly on the disk.
void SyncToDisk(const QFileDevice& file) {
#ifdef Q_OS_UNIX
  if (::fsync(file.handle()) != 0) {
    const int error = errno;
    qCWarning(lcDocuments).noquote()
        << QStringLiteral("%1 not synced to the disk: %2")
               .arg(file.fileName(), QString::fromStdString(ErrnoText(error)));
  }
#else
  Q_UNUSED(file);
#endif
}

// A write cut short by a full disk is not an error to QIODevice, only a
// smaller count; the count has to be checked, then the flush.
bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
  return file.write(bytes) == bytes.size() && file.flush();
}

std::optional<QByteArray> ReadWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

// Truncates and writes the existing file. Its previous content is held in
// memory first: if the new bytes do not all get in, the old ones are written
// back, which fits where they fitted before.
WriteOutcome WriteInPlace(const QString& path, const QByteArray& bytes, const QString& asideError) {
  const std::optional<QByteArray> previous = ReadWhole(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
    return Failed(file, QStringLiteral("not created"), WriteOutcome::NotCreated);
  }
  if (WriteAll(file, bytes)) {
    SyncToDisk(file);
    qCInfo(lcDocuments).noquote() << QStringLiteral(
                                         "%1 written in place: no file can be made beside it (%2)")
                                         .arg(path, asideError);
    return WriteOutcome::Written;
  }
  const QString error = file.errorString();
  file.close();
  const bool restored = previous && file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) &&
                        WriteAll(file, *previous);
  qCWarning(lcDocuments).noquote()
      << QStringLiteral("%1 not written in place: %2; %3")
             .arg(path, error,
                  restored ? QStringLiteral("its previous content is back")
                           : QStringLiteral("its previous content is lost"));
  return WriteOutcome::NotWritten;
}

#ifdef Q_OS_WIN
// QSaveFile would put the new file in place with MoveFileExW, which gives the
// target the new file's security and creation time; ReplaceFileW keeps the
// target's own.
WriteOutcome WriteAsideAndReplace(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  // A read-only file is refused as QSaveFile refuses it, before anything is made.
  if (target.isFile() && !target.isWritable()) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly);
    return Failed(file, QStringLiteral("not created"), WriteOutcome::NotCreated);
  }
  // Beside the target, so that a replace never crosses volumes. A plain QFile
  // under a fresh name: QTemporaryFile keeps its handle open on Windows after
  // close(), and the replace then fails with a sharing violation.
  QFile aside(path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(8));
  if (!aside.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (target.isFile()) return WriteInPlace(path, bytes, aside.errorString());
    return Failed(aside, QStringLiteral("not created"), WriteOutcome::NotCreated);
  }
  if (!WriteAll(aside, bytes)) {
    const WriteOutcome outcome =
        Failed(aside, QStringLiteral("not written"), WriteOutcome::NotWritten);
    aside.remove();
    return outcome;
  }
  aside.close();
  const QString notReplaced = ReplaceWithWrittenFile(path, aside.fileName());
  if (!notReplaced.isEmpty()) {
    qCWarning(lcDocuments).noquote()
        << QStringLiteral("%1 not put in place: %2").arg(path, notReplaced);
    aside.remove();
    return WriteOutcome::NotWritten;
  }
  return WriteOutcome::Written;
}
#endif

}  // namespace

WriteOutcome WriteFileAside(const QString& path, const QByteArray& bytes) {
#ifdef Q_OS_WIN
  return WriteAsideAndReplace(path, bytes);
#else
  QSaveFile file(path);
  // Qt's own direct-write fallback would truncate the file with no way back;
  // WriteInPlace keeps the old content until the new one is in.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    if (QFileInfo(path).isFile()) return WriteInPlace(path, bytes, file.errorString());
    return Failed(file, QStringLiteral("not created"), WriteOutcome::NotCreated);
  }
  // Returning uncommitted discards the temporary file.
  if (!WriteAll(file, bytes)) {
    return Failed(file, QStringLiteral("not written"), WriteOutcome::NotWritten);
  }
  SyncToDisk(file);
  if (!file.commit()) {
    return Failed(file, QStringLiteral("not put in place"), WriteOutcome::NotWritten);
  }
  return WriteOutcome::Written;
#endif
}

}  // namespace kestrova
