// A file per record rather than one spool file: putting a record never
// rewrites the others, taking one out is a single unlink, and two programs
// started in the same folder cannot overwrite each other's records.
#include "archive/Spool.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "archive/ArchiveLog.h"
#include "documents/WriteAside.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kestrova {
namespace {

// "000000000042-<id>.json": the number keeps the order; the id makes the name
// unique even when two programs pick the same number.
constexpr int kNumberDigits = 12;
// Anchored at both ends, so a name with a set-aside suffix after ".json" no longer matches and
// drops out of the queue. An id must be lower-case hex digits and dashes, or its file would be
// written but not listed.
const QRegularExpression kSpoolFileName(QStringLiteral("^(\\d{12})-[0-9a-f-]+\\.json$"));
const QString kDamagedSuffix = QStringLiteral(".bad");
const QString kRefusedSuffix = QStringLiteral(".rejected");

// The rename that put a file in place is only durable once its folder is.
void SyncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  // Best effort: the file is already in place by now, so a folder that cannot be opened or synced
  // does not turn the put into a failure.
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  Q_UNUSED(folder);
#endif
}

}  // namespace

Spool::Spool(const QString& programFolder)
    : folder_(programFolder + kSpoolFolderName + QLatin1Char('/')) {}

bool Spool::Put(const SpooledRecord& spooled) {
  return PutFile(spooled.id, SpoolFileBytes(spooled));
}

bool Spool::Put(const SpooledAmendment& spooled) {
  return PutFile(spooled.id, SpoolFileBytes(spooled));
}

bool Spool::PutFile(const QString& id, const QByteArray& bytes) {
  if (!QDir().mkpath(folder_)) return false;
  // The zero padding makes name order the same as number order: 42 becomes "000000000042", which
  // sorts before "000000000100".
  const QString name =
      QStringLiteral("%1-%2.json").arg(NextNumber(), kNumberDigits, 10, QLatin1Char('0')).arg(id);
  if (WriteFileAside(folder_ + name, bytes) != WriteOutcome::Written) {
    return false;
  }
  SyncFolder(folder_);
  return true;
}

QStringList Spool::Waiting() const {
  QStringList waiting;
  // Sorted by name, so the lowest number comes first and equal numbers fall back to the id. A
  // folder not yet made gives an empty list.
  const QStringList names = QDir(folder_).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    if (kSpoolFileName.match(name).hasMatch()) waiting.append(folder_ + name);
  }
  return waiting;
}

bool Spool::Holds(const QString& id) const {
  // The caller knows the id but not the number, so the name is matched by its ending. Set-aside
  // files do not count as held.
  const QString ending = QLatin1Char('-') + id + QStringLiteral(".json");
  const QStringList waiting = Waiting();
  return std::any_of(waiting.begin(), waiting.end(),
                     [&](const QString& path) { return path.endsWith(ending); });
}

Spool::Reading Spool::Read(const QString& path) const {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // Another program may take the file out between the listing and this open; that is no error
    // and is not logged.
    if (!QFile::exists(path)) return {Reading::Gone, std::nullopt, std::nullopt};
    qCWarning(archiveLog) << "spool file not opened, tried again later:" << path
                          << file.errorString();
    return {Reading::Unreadable, std::nullopt, std::nullopt};
  }
  const QByteArray bytes = file.readAll();
  // Checked before parsing: a read cut short would otherwise look like a damaged file, when a
  // later try may succeed.
  if (file.error() != QFileDevice::NoError) {
    qCWarning(archiveLog) << "spool file not read, tried again later:" << path
                          << file.errorString();
    return {Reading::Unreadable, std::nullopt, std::nullopt};
  }
  // An amendment keeps the status Record too; which optional is filled tells the two apart.
  // Damaged means that the bytes parsed as neither.
  Reading reading{Reading::Record, SpooledRecordFromBytes(bytes), std::nullopt};
  if (!reading.record) reading.amendment = SpooledAmendmentFromBytes(bytes);
  if (!reading.record && !reading.amendment) reading.status = Reading::Damaged;
  return reading;
}

// Written under the same path, so the amendment keeps its number and its place in the queue.
bool Spool::Replace(const QString& path, const SpooledAmendment& spooled) const {
  if (WriteFileAside(path, SpoolFileBytes(spooled)) == WriteOutcome::Written) return true;
  qCWarning(archiveLog) << "spool file not replaced:" << path;
  return false;
}

bool Spool::Remove(const QString& path) const {
  QFile file(path);
  // A file that is already gone counts as removed.
  if (file.remove() || !file.exists()) return true;
  qCWarning(archiveLog) << "spool file not removed:" << path << file.errorString();
  return false;
}

QString Spool::SetAside(const QString& path, SetAsideReason reason) const {
  const QString aside =
      path + (reason == SetAsideReason::Damaged ? kDamagedSuffix : kRefusedSuffix);
  QFile file(path);
  // QFile::rename does not overwrite: if the target name exists it fails, the file stays in the
  // queue and the caller gets an empty string.
  if (!file.rename(aside)) {
    qCWarning(archiveLog) << "spool file not set aside:" << path << file.errorString();
    return QString();
  }
  qCWarning(archiveLog) << (reason == SetAsideReason::Damaged ? "spool file is not a record"
                                                              : "record refused by the archive")
                        << "; set aside as" << aside;
  return aside;
}

int Spool::SetAsideCount() const {
  return QDir(folder_)
      .entryList({QLatin1Char('*') + kDamagedSuffix, QLatin1Char('*') + kRefusedSuffix},
                 QDir::Files)
      .size();
}

int Spool::ReturnRefused() const {
  int returned = 0;
  // Only refused files go back; damaged ones would fail to parse again.
  const QStringList refused =
      QDir(folder_).entryList({QLatin1Char('*') + kRefusedSuffix}, QDir::Files, QDir::Name);
  for (const QString& name : refused) {
    QFile file(folder_ + name);
    // Cutting the suffix restores the old name, number included, so the record goes ahead of those
    // with higher numbers. A file that cannot be renamed stays set aside and is not counted.
    if (file.rename(folder_ + name.chopped(kRefusedSuffix.size()))) {
      ++returned;
    } else {
      qCWarning(archiveLog) << "set-aside file not returned to the spool:" << name
                            << file.errorString();
    }
  }
  if (returned > 0) SyncFolder(folder_);
  return returned;
}

int Spool::NextNumber() const {
  const QStringList waiting = Waiting();
  if (waiting.isEmpty()) return 1;
  // The list is sorted, so the last name holds the highest number: after 41 comes 42. Set-aside
  // files are not looked at and an empty queue starts at 1 again, so numbers can recur.
  const QString last = waiting.last().mid(folder_.size());
  return kSpoolFileName.match(last).captured(1).toInt() + 1;
}

}  // namespace kestrova
