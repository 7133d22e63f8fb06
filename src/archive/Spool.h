// The local spool: a folder of records that the archive database has not
// confirmed yet, one file each, kept on disk before anything else happens.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "archive/SpooledRecord.h"

namespace kestrova {

inline const QString kSpoolFolderName = QStringLiteral("Kestrova.spool");

class Spool {
 public:
  // The spool of the program folder (which ends with a separator).
  explicit Spool(const QString& programFolder);

  // Writes the record aside, puts it in place and flushes both the file and
  // the folder to the disk. False when the record could not be kept.
  bool Put(const SpooledRecord& spooled);

  // The waiting files, in the order they were put.
  QStringList Waiting() const;

  // Nothing when the file is gone or is not a record.
  std::optional<SpooledRecord> Read(const QString& path) const;

  // After the archive has confirmed the record.
  void Remove(const QString& path) const;

  // A file that is not a record is renamed to "….bad" and kept for a person
  // to look at; it must not hold up the records behind it.
  void SetAside(const QString& path) const;

 private:
  int NextNumber() const;

  QString folder_;
};

}  // namespace kestrova
