// A record waiting in the spool: its archive id and content, and the bytes of
// the spool file that hold them.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "archive/TestRecord.h"

namespace kestrova {

struct SpooledRecord {
  // Unique in the archive: a delivery repeated after a crash finds it there.
  QString id;
  TestRecord record;
};

// JSON, one object; numbers are small integers, so they survive exactly.
QByteArray SpoolFileBytes(const SpooledRecord& spooled);

// Nothing when the bytes are not a whole record of this form.
std::optional<SpooledRecord> SpooledRecordFromBytes(const QByteArray& bytes);

}  // namespace kestrova
