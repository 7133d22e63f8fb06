// Writing one spooled record or amendment into the archive database: chained
// onto the last of its computer's kind, in one transaction, at most once.
#pragma once

#include "archive/ArchiveConnection.h"
#include "archive/SpooledRecord.h"

namespace kestrova {

enum class DeliveryOutcome {
  Written,
  // A delivery before a crash or by another program got there first: the
  // record is in the archive once, as it should be.
  AlreadyArchived,
  // The database refused the record for what it holds and would refuse it
  // again (the log says why): nothing was written, and it must be set aside
  // so that the records behind it are not held up.
  Refused,
  // Nothing was written for now; the record must stay in the spool.
  Failed,
  // An amendment whose record is not in the archive: it may still wait in
  // the spool, or it was refused.
  RecordMissing,
  // The database's tables are older than this program's and have no place
  // for it yet (an amendment before the amendments' level): it waits in the
  // spool until the station's owner upgrades the archive.
  NoPlaceYet,
  // The record went in, but its mark of a carried-over header has no place
  // yet: the mark must wait in the spool in the record's stead.
  WrittenMarkWaits,
};

// The connection must be open. A schema another program has moved on since
// the connection was made fails the delivery: this program's columns may no
// longer be the table's.
DeliveryOutcome DeliverRecord(ArchiveConnection& connection, const SpooledRecord& spooled);

// An amendment, after its record.
DeliveryOutcome DeliverAmendment(ArchiveConnection& connection, const SpooledAmendment& spooled);

// What a record says of its header when nobody confirmed one for it: the
// vehicle's fields and the decision are not known; the station's lines and
// the norms line are what they were.
Amendment CarriedOverMark(const QString& recordId, const TestRecord& record);

// The name of the lock that a lane's writers queue behind.
QString LaneLockName(const QString& computer);

}  // namespace kestrova
