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
  bool Put(const SpooledAmendment& spooled);

  // The waiting files, in the order they were put.
  QStringList Waiting() const;
  // Whether the record or amendment of this id still waits here.
  bool Holds(const QString& id) const;

  struct Reading {
    enum Status {
      Record,
      // Another program of this folder delivered it meanwhile.
      Gone,
      // There, but not opened or not read now: on Windows an antivirus or a
      // backup program holds a file for a moment. Tried again later.
      Unreadable,
      // Read whole, and not a record.
      Damaged,
    };
    Status status = Gone;
    // One of the two, for a Record.
    std::optional<SpooledRecord> record;
    std::optional<SpooledAmendment> amendment;
  };
  Reading Read(const QString& path) const;

  // Puts the amendment in the place of the file at `path`, keeping its turn:
  // what is left of a record once the record itself is archived. False, with
  // a line in the log, when it could not be written.
  bool Replace(const QString& path, const SpooledAmendment& spooled) const;

  // After the archive has confirmed the record. False, with a line in the
  // log, when the file is still there.
  bool Remove(const QString& path) const;

  // Why a file is set aside: it must not hold up the records behind it, and
  // it is kept, never deleted, for a person to look at.
  enum class SetAsideReason {
    Damaged,  // "….bad": not a record
    Refused,  // "….rejected": a record the archive database refuses
  };
  // The file's new path; empty, with a line in the log, when it could not be
  // renamed.
  QString SetAside(const QString& path, SetAsideReason reason) const;
  // How many files have been set aside, for either reason.
  int SetAsideCount() const;
  // Puts the refused records back among the waiting ones, under their old
  // names, so they go in the order they were made; the damaged files stay
  // aside. How many went back.
  int ReturnRefused() const;
  // The folder, with its trailing separator.
  const QString& Folder() const { return folder_; }

 private:
  bool PutFile(const QString& id, const QByteArray& bytes);
  int NextNumber() const;

  QString folder_;
};

}  // namespace kestrova
