// A record as the archive database holds it: the test record with its place
// in its computer's chain, and how a row of the records table maps to it.
#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

#include "archive/StoredAmendment.h"
#include "archive/TestRecord.h"

namespace kestrova {

struct StoredRecord {
  QString id;
  int sequence = 0;  // 1, 2, ... within the computer's chain
  QByteArray canonical;
  QByteArray previousHash;
  QByteArray hash;
  TestRecord record;
  // Read back: whether the columns that are not hashed themselves still say
  // what the hashed fields give (the UTC time, the search text, a zero
  // setting's empty verdict text). The window sorts, filters and shows by
  // them, so an edit of one must be found as surely as an edit of a field.
  bool derivedColumnsMatch = true;
  // Read with the record for its window: what amended its header since,
  // oldest first.
  std::vector<StoredAmendment> amendments;
};

// The record as its latest amendment leaves it: that amendment's header and
// norms line (a carried-over one's vehicle fields are empty, not known), or
// the record's own where nothing amended it.
TestRecord WithLatestHeader(const StoredRecord& stored);

// The columns of the records table as RecordValues gives them, for
// "INSERT INTO records (<list>) VALUES (<placeholders>)".
QString RecordColumnList();
// The list starts with these three, so a row that RecordFromRow cannot read
// still says which record it is.
inline constexpr int kIdColumn = 0;
inline constexpr int kComputerColumn = 1;
inline constexpr int kSequenceColumn = 2;
QString RecordPlaceholders();
QVariantList RecordValues(const StoredRecord& stored);

// "SELECT ... FROM records" with the canonical form joined from its own
// table, for RecordFromRow; a WHERE and ORDER BY may follow.
QString RecordSelect();

// The record of the current row of a RecordSelect() query; its trace points
// are read apart. Nothing when a stored word or time is not one this
// program writes.
std::optional<StoredRecord> RecordFromRow(const QSqlQuery& query);

// A text as a text column takes it: storable, and empty rather than NULL.
QVariant TextValue(const QString& text);

// What the window's text filter searches: the vehicle number, the make and
// the owner in lower case, a line feed between them so that no match runs
// from one field into the next.
QString SearchText(const QString& vehicleNumber, const QString& make, const QString& owner);

// The values of one trace_points row: record id, index, measurement, x, opacity.
inline constexpr int kTracePointColumns = 5;
QVariantList TracePointValues(const QString& recordId, int index, const TracePoint& point);

}  // namespace kestrova
