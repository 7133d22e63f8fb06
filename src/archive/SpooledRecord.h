// What waits in the spool, a record or an amendment: its archive id and
// content, and the bytes of the spool file that hold them.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "archive/Amendment.h"
#include "archive/TestRecord.h"

namespace kestrova {

struct SpooledRecord {
  // Unique in the archive: a delivery repeated after a crash finds it there.
  QString id;
  TestRecord record;
};

struct SpooledAmendment {
  QString id;
  Amendment amendment;
};

// JSON, one object; numbers are small integers, so they survive exactly. An
// amendment's object says "type": "amendment"; a record's has no type, as
// every record spooled before amendments existed.
QByteArray SpoolFileBytes(const SpooledRecord& spooled);
QByteArray SpoolFileBytes(const SpooledAmendment& spooled);

// Nothing when the bytes are not a whole record (or amendment) of this form.
std::optional<SpooledRecord> SpooledRecordFromBytes(const QByteArray& bytes);
std::optional<SpooledAmendment> SpooledAmendmentFromBytes(const QByteArray& bytes);

}  // namespace kestrova
