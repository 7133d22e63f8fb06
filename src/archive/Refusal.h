// Telling a record the database refuses for what it holds, which no retry
// will ever change, from a failure that passes (an outage, a lock, a timeout).
#pragma once

#include <QSqlError>

#include "archive/ArchiveSettings.h"

namespace kestrova {

// True when the database refused the statement for its content or for a rule
// of its own (a constraint, a trigger, a right, a character it cannot hold):
// sent again, the same record would be refused again. Anything else, an error
// without a code among them, counts as passing.
bool IsPermanentRefusal(const QSqlError& error, ArchiveEngine engine);

// True when another writer took the lane's next place in a chain first (a
// program of this lane that bypassed or outran its lock): the record is
// fine, and chained again onto the new head it goes in.
bool IsLostSequenceRace(const QSqlError& error, ArchiveEngine engine);

}  // namespace kestrova
