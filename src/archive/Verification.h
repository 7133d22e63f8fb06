// "Проверить архив": every record's content against its hash, and every
// computer's chain from its first record to its last.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "archive/StoredRecord.h"

namespace kestrova {

enum class RecordFault {
  // The record's fields, trace points or stored canonical form differ from
  // what its hash was made over.
  ContentChanged,
  // The record does not follow the one before it: a record before it was
  // removed, inserted or re-hashed.
  ChainBroken,
};

struct FaultyRecord {
  QString id;
  int sequence = 0;
  QDateTime endedAt;
  QString vehicleNumber;
  RecordFault fault = RecordFault::ContentChanged;
};

struct LaneVerification {
  QString computer;
  int records = 0;
  // The hash of the computer's newest record: written down at an audit, it
  // shows later whether records were cut off the end of the chain.
  QByteArray lastHash;
  // The first record of this computer that does not match; nothing when the
  // chain is intact.
  std::optional<FaultyRecord> firstFault;
  // The computer's amendments, a chain of their own, checked the same way;
  // an amendment also changes when the record it names no longer has the
  // hash it was made on.
  int amendments = 0;
  QByteArray lastAmendmentHash;
  std::optional<FaultyRecord> firstAmendmentFault;
};

struct Verification {
  std::vector<LaneVerification> lanes;
  bool Intact() const;
};

// Nothing, with a line in the log, when the database cannot answer.
std::optional<Verification> VerifyArchive(const QSqlDatabase& db);

}  // namespace kestrova
