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

// One kind of a lane's chain as checked so far: its links, the hash of the
// last, and the first that does not match.
struct Chain {
  int& links;
  QByteArray& lastHash;
  std::optional<FaultyRecord>& firstFault;
};

// What one link of a chain says of itself, read back.
struct Link {
  QString id;
  int sequence = 0;
  // Nothing when the row could not be read as this program writes it.
  std::optional<QByteArray> hash;
  QByteArray previousHash;
  // Its fields give its stored form and hash, and its derived columns.
  bool contentMatches = false;
  QDateTime when;
  QString vehicleNumber;
};

// The content first: an edited link is changed, whatever its place; then
// its place after the link before it.
void Tally(const Link& link, Chain chain) {
  std::optional<RecordFault> fault;
  if (!link.hash || !link.contentMatches) {
    fault = RecordFault::ContentChanged;
  } else if (link.sequence != chain.links + 1 || link.previousHash != chain.lastHash) {
    fault = RecordFault::ChainBroken;
  }
  if (fault && !chain.firstFault) {
    chain.firstFault = FaultyRecord{link.id, link.sequence, link.when, link.vehicleNumber, *fault};
  }
  ++chain.links;
  chain.lastHash = link.hash.value_or(QByteArray());
}

void Check(const Row& row, LaneVerification& lane) {
  Link link;
  link.id = row.id;
  link.sequence = row.sequence;
  if (const std::optional<StoredRecord>& stored = row.stored) {
    const QByteArray canonical = CanonicalForm(stored->id, stored->sequence, stored->record);
    link = {row.id,
            stored->sequence,
            stored->hash,
            stored->previousHash,
            canonical == stored->canonical &&
                ChainHash(stored->previousHash, canonical) == stored->hash &&
                stored->derivedColumnsMatch,
            stored->record.endedAt,
            stored->record.header.VehicleNumber};
  }
  Tally(link, {lane.records, lane.lastHash, lane.firstFault});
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

// An amendment also changes when the record it names no longer has the
// hash it was made on.
void Check(const AmendmentRow& row, LaneVerification& lane) {
  Link link;
  link.id = row.id;
  link.sequence = row.sequence;
  if (const std::optional<StoredAmendment>& stored = row.stored) {
    const QByteArray canonical =
        AmendmentCanonicalForm(stored->id, stored->sequence, stored->recordHash, stored->amendment);
    link = {row.id,
            stored->sequence,
            stored->hash,
            stored->previousHash,
            canonical == stored->canonical &&
                ChainHash(stored->previousHash, canonical) == stored->hash &&
                stored->derivedColumnsMatch && row.recordHashNow == stored->recordHash,
            stored->amendment.madeAt,
            stored->amendment.header.VehicleNumber};
  }
  Tally(link, {lane.amendments, lane.lastAmendmentHash, lane.firstAmendmentFault});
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
