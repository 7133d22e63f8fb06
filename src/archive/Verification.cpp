// The check rebuilds each canonical form from the columns the window shows,
// not from the stored canonical text, so an edit of any field is found, and
// a stored text that no longer matches its fields is found too; the columns
// outside the hash are checked against the fields they derive from.
#include "archive/Verification.h"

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

std::optional<QStringList> Computers(const QSqlDatabase& db) {
  std::optional<QSqlQuery> query =
      RunStatement(db, QStringLiteral("SELECT DISTINCT computer FROM records ORDER BY computer"));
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

std::optional<LaneVerification> VerifyLane(const QSqlDatabase& db, const QString& computer) {
  LaneVerification lane{computer, 0, kFirstPreviousHash, std::nullopt};
  int afterSequence = 0;
  for (;;) {
    std::optional<std::vector<Row>> rows = RecordSlice(db, computer, afterSequence);
    if (!rows) return std::nullopt;
    if (rows->empty()) return lane;
    if (!AddPoints(db, computer, afterSequence, *rows)) return std::nullopt;
    for (const Row& row : *rows) Check(row, lane);
    afterSequence = rows->back().sequence;
  }
}

}  // namespace

bool Verification::Intact() const {
  return std::none_of(lanes.begin(), lanes.end(),
                      [](const LaneVerification& lane) { return lane.firstFault.has_value(); });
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
