// The check rebuilds each canonical form from the columns the window shows,
// not from the stored canonical text, so an edit of any field is found, and
// a stored text that no longer matches its fields is found too; the columns
// outside the hash are checked against the fields they derive from.
#include "archive/Verification.h"

#include <QSqlRecord>
#include <algorithm>

#include "archive/CanonicalForm.h"
#include "archive/SqlStatement.h"

namespace kestrova {
namespace {

// A chain is read in slices of this many records, with their points, each
// slice read whole before the next query: memory stays small for any
// archive, and PostgreSQL's driver holds one open result at a time.
constexpr int kRecordsPerSlice = 500;

struct Row {
  QString id;
  int sequence = 0;
  // Nothing when a stored word or time is not one this program writes.
  std::optional<StoredRecord> stored;
};

// Every lane with records or amendments.
std::optional<QStringList> Computers(const QSqlDatabase& db) {
  std::optional<QSqlQuery> query =
      RunStatement(db, QStringLiteral("SELECT computer FROM records UNION"
                                      " SELECT computer FROM amendments ORDER BY 1"));
  if (!query) return std::nullopt;
  QStringList computers;
  while (query->next()) computers.append(query->value(0).toString());
  return computers;
}

std::optional<std::vector<Row>> RecordSlice(const QSqlDatabase& db, const QString& computer,
                                            int afterSequence) {
  std::optional<QSqlQuery> query = RunStatement(
      db,
      RecordSelect() +
          QStringLiteral(" WHERE computer = ? AND sequence > ? ORDER BY sequence LIMIT ?"),
      {computer, afterSequence, kRecordsPerSlice});
  if (!query) return std::nullopt;
  std::vector<Row> rows;
  while (query->next()) {
    rows.push_back({query->value(kIdColumn).toString(), query->value(kSequenceColumn).toInt(),
                    RecordFromRow(*query)});
  }
  return rows;
}

// Gives each record of the slice its points, which come in chain order.
bool AddPoints(const QSqlDatabase& db, const QString& computer, int afterSequence,
               std::vector<Row>& rows) {
  std::optional<QSqlQuery> query =
      RunStatement(db,
                   QStringLiteral("SELECT p.record_id, p.measurement, p.x, p.opacity_tenths"
                                  " FROM trace_points p JOIN records r ON r.id = p.record_id"
                                  " WHERE r.computer = ? AND r.sequence > ? AND r.sequence <= ?"
                                  " ORDER BY r.sequence, p.point_index"),
                   {computer, afterSequence, rows.back().sequence});
  if (!query) return false;
  auto row = rows.begin();
  while (query->next()) {
    const QString recordId = query->value(0).toString();
    while (row != rows.end() && row->id != recordId) ++row;
    if (row == rows.end()) break;
    if (row->stored) {
      row->stored->record.tracePoints.push_back(
          {query->value(1).toInt(), query->value(2).toInt(), query->value(3).toInt()});
    }
  }
  return true;
}

std::optional<RecordFault> FaultOf(const Row& row, int expectedSequence,
                                   const QByteArray& expectedPrevious) {
  if (!row.stored) return RecordFault::ContentChanged;
  const StoredRecord& stored = *row.stored;
  const QByteArray canonical = CanonicalForm(stored.id, stored.sequence, stored.record);
  if (canonical != stored.canonical || ChainHash(stored.previousHash, canonical) != stored.hash ||
      !stored.derivedColumnsMatch) {
    return RecordFault::ContentChanged;
  }
  if (stored.sequence != expectedSequence || stored.previousHash != expectedPrevious) {
    return RecordFault::ChainBroken;
  }
  return std::nullopt;
}

void Check(const Row& row, LaneVerification& lane) {
  const std::optional<RecordFault> fault = FaultOf(row, lane.records + 1, lane.lastHash);
  if (fault && !lane.firstFault) {
    lane.firstFault =
        FaultyRecord{row.id, row.sequence, row.stored ? row.stored->record.endedAt : QDateTime(),
                     row.stored ? row.stored->record.header.VehicleNumber : QString(), *fault};
  }
  ++lane.records;
  lane.lastHash = row.stored ? row.stored->hash : QByteArray();
}

bool VerifyRecords(const QSqlDatabase& db, LaneVerification& lane) {
  int afterSequence = 0;
  for (;;) {
    std::optional<std::vector<Row>> rows = RecordSlice(db, lane.computer, afterSequence);
    if (!rows) return false;
    if (rows->empty()) return true;
    if (!AddPoints(db, lane.computer, afterSequence, *rows)) return false;
    for (const Row& row : *rows) Check(row, lane);
    afterSequence = rows->back().sequence;
  }
}

struct AmendmentRow {
  QString id;
  int sequence = 0;
  std::optional<StoredAmendment> stored;
  // The hash the amended record has now; empty when it is gone.
  QByteArray recordHashNow;
};

std::optional<std::vector<AmendmentRow>> AmendmentSlice(const QSqlDatabase& db,
                                                        const QString& computer,
                                                        int afterSequence) {
  std::optional<QSqlQuery> query =
      RunStatement(db,
                   QStringLiteral("SELECT %1, (SELECT records.hash FROM records"
                                  " WHERE records.id = amendments.record_id) FROM amendments"
                                  " WHERE computer = ? AND sequence > ? ORDER BY sequence LIMIT ?")
                       .arg(AmendmentColumnList()),
                   {computer, afterSequence, kRecordsPerSlice});
  if (!query) return std::nullopt;
  const int recordHashColumn = query->record().count() - 1;
  std::vector<AmendmentRow> rows;
  while (query->next()) {
    // The list starts with the id; the sequence is its fifth column.
    rows.push_back({query->value(0).toString(), query->value(4).toInt(), AmendmentFromRow(*query),
                    query->value(recordHashColumn).toString().toUtf8()});
  }
  return rows;
}

std::optional<RecordFault> FaultOf(const AmendmentRow& row, int expectedSequence,
                                   const QByteArray& expectedPrevious) {
  if (!row.stored) return RecordFault::ContentChanged;
  const StoredAmendment& stored = *row.stored;
  const QByteArray canonical =
      AmendmentCanonicalForm(stored.id, stored.sequence, stored.recordHash, stored.amendment);
  if (canonical != stored.canonical || ChainHash(stored.previousHash, canonical) != stored.hash ||
      !stored.derivedColumnsMatch || row.recordHashNow != stored.recordHash) {
    return RecordFault::ContentChanged;
  }
  if (stored.sequence != expectedSequence || stored.previousHash != expectedPrevious) {
    return RecordFault::ChainBroken;
  }
  return std::nullopt;
}

void Check(const AmendmentRow& row, LaneVerification& lane) {
  const std::optional<RecordFault> fault =
      FaultOf(row, lane.amendments + 1, lane.lastAmendmentHash);
  if (fault && !lane.firstAmendmentFault) {
    lane.firstAmendmentFault =
        FaultyRecord{row.id, row.sequence, row.stored ? row.stored->amendment.madeAt : QDateTime(),
                     row.stored ? row.stored->amendment.header.VehicleNumber : QString(), *fault};
  }
  ++lane.amendments;
  lane.lastAmendmentHash = row.stored ? row.stored->hash : QByteArray();
}

bool VerifyAmendments(const QSqlDatabase& db, LaneVerification& lane) {
  int afterSequence = 0;
  for (;;) {
    std::optional<std::vector<AmendmentRow>> rows =
        AmendmentSlice(db, lane.computer, afterSequence);
    if (!rows) return false;
    if (rows->empty()) return true;
    for (const AmendmentRow& row : *rows) Check(row, lane);
    afterSequence = rows->back().sequence;
  }
}

std::optional<LaneVerification> VerifyLane(const QSqlDatabase& db, const QString& computer) {
  LaneVerification lane{computer,           0,           kFirstPreviousHash, std::nullopt, 0,
                        kFirstPreviousHash, std::nullopt};
  if (!VerifyRecords(db, lane) || !VerifyAmendments(db, lane)) return std::nullopt;
  return lane;
}

}  // namespace

bool Verification::Intact() const {
  return std::none_of(lanes.begin(), lanes.end(), [](const LaneVerification& lane) {
    return lane.firstFault.has_value() || lane.firstAmendmentFault.has_value();
  });
}

std::optional<Verification> VerifyArchive(const QSqlDatabase& db) {
  const std::optional<QStringList> computers = Computers(db);
  if (!computers) return std::nullopt;
  Verification verification;
  for (const QString& computer : *computers) {
    std::optional<LaneVerification> lane = VerifyLane(db, computer);
    if (!lane) return std::nullopt;
    verification.lanes.push_back(std::move(*lane));
  }
  return verification;
}

}  // namespace kestrova
