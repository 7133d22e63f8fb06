// Writing one spooled record into the archive database: chained onto the last
// record of its computer, in one transaction, at most once.
#pragma once

#include "archive/ArchiveConnection.h"
#include "archive/SpooledRecord.h"

namespace kestrova {

enum class DeliveryOutcome {
  Written,
  // A delivery before a crash or by another program got there first: the
  // record is in the archive once, as it should be.
  AlreadyArchived,
  // Nothing was written; the record must stay in the spool.
  Failed,
};

// The connection must be open and its schema current.
DeliveryOutcome DeliverRecord(ArchiveConnection& connection, const SpooledRecord& spooled);

}  // namespace kestrova
