#include "archive/RecordDelivery.h"

#include <QUuid>
#include <algorithm>

#include "archive/ArchiveLog.h"
#include "archive/CanonicalForm.h"
#include "archive/Refusal.h"
#include "archive/Schema.h"
#include "archive/SqlStatement.h"
#include "archive/StoredAmendment.h"
#include "archive/StoredRecord.h"

namespace kestrova {
namespace {

// Trace points go in statements of many rows each: one round trip per point
// would make a record with a thousand points slow over a network. Not many
// more, though: Qt's SQLite driver binds by looking each parameter up, which
// grows with the square of their number (the benchmark found 100 rows per
// statement slower than 50).
constexpr int kPointsPerStatement = 50;

struct ChainHead {
  int sequence = 0;
  QByteArray hash = kFirstPreviousHash;
};

// `chain` is one of the archive's own table names, never a typed text.
std::optional<ChainHead> LastOfComputer(const QSqlDatabase& db, const char* chain,
                                        const QString& computer) {
  std::optional<QSqlQuery> query = RunStatement(
      db,
      QStringLiteral("SELECT sequence, hash FROM %1 WHERE computer = ? ORDER BY sequence DESC"
                     " LIMIT 1")
          .arg(QLatin1String(chain)),
      {computer});
  if (!query) return std::nullopt;
  if (!query->next()) return ChainHead{};
  return ChainHead{query->value(0).toInt(), query->value(1).toString().toUtf8()};
}

std::optional<bool> IsArchived(const QSqlDatabase& db, const char* table, const QString& id) {
  std::optional<QSqlQuery> query = RunStatement(
      db, QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(QLatin1String(table)), {id});
  if (!query) return std::nullopt;
  return query->next();
}

// The hash of an archived record: empty when there is no such record,
// nothing when the database cannot answer.
std::optional<QByteArray> RecordHash(const QSqlDatabase& db, const QString& id) {
  std::optional<QSqlQuery> query =
      RunStatement(db, QStringLiteral("SELECT hash FROM records WHERE id = ?"), {id});
  if (!query) return std::nullopt;
  return query->next() ? query->value(0).toString().toUtf8() : QByteArray();
}

// The amendment chained onto its lane's last one, in the open transaction.
bool WriteAmendment(const QSqlDatabase& db, const QString& id, const QByteArray& recordHash,
                    const Amendment& amendment, QSqlError* failure) {
  const std::optional<ChainHead> head = LastOfComputer(db, "amendments", amendment.computer);
  if (!head) return false;
  StoredAmendment stored{id, head->sequence + 1, recordHash, {}, head->hash, {}, amendment};
  stored.canonical = AmendmentCanonicalForm(id, stored.sequence, recordHash, amendment);
  stored.hash = ChainHash(stored.previousHash, stored.canonical);
  return RunStatement(db,
                      QStringLiteral("INSERT INTO amendments (%1) VALUES (%2)")
                          .arg(AmendmentColumnList(), AmendmentPlaceholders()),
                      AmendmentValues(stored), failure)
      .has_value();
}

QString TracePointInsert(int rows) {
  return QStringLiteral(
             "INSERT INTO trace_points (record_id, point_index, measurement, x, opacity_tenths)"
             " VALUES ") +
         QStringList(rows, QStringLiteral("(?, ?, ?, ?, ?)")).join(QStringLiteral(", "));
}

bool InsertTracePoints(const QSqlDatabase& db, const QString& id,
                       const std::vector<TracePoint>& points, QSqlError* failure) {
  const int count = static_cast<int>(points.size());
  // The statement for a full slice is prepared once per record; only the
  // last, shorter slice needs one of its own.
  std::optional<PreparedStatement> fullSlice;
  for (int first = 0; first < count; first += kPointsPerStatement) {
    const int rows = std::min(kPointsPerStatement, count - first);
    QVariantList values;
    for (int i = first; i < first + rows; ++i) values.append(TracePointValues(id, i, points[i]));
    if (rows < kPointsPerStatement) {
      if (!RunStatement(db, TracePointInsert(rows), values, failure)) return false;
      continue;
    }
    if (!fullSlice) fullSlice.emplace(db, TracePointInsert(rows));
    if (!fullSlice->Run(values)) {
      *failure = fullSlice->LastError();
      return false;
    }
  }
  return true;
}

// Whether the tables have the amendments' level, read under the upgrade's
// shared lock; nothing when the database cannot answer.
std::optional<bool> AmendmentsHavePlace(const QSqlDatabase& db) {
  const std::optional<int> level = AdditionLevel(db);
  if (!level) return std::nullopt;
  return *level >= kAmendmentsLevel;
}

// Everything the record puts into the tables, in the open transaction: a
// header carried over is said in the same transaction as the record, so no
// reader ever sees the record without it, where the tables have a place for
// it (`markHere`).
bool WriteRows(const QSqlDatabase& db, const StoredRecord& stored, bool markHere,
               QSqlError* failure) {
  const QString insert = QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
                             .arg(RecordColumnList(), RecordPlaceholders());
  return RunStatement(db, insert, RecordValues(stored), failure) &&
         RunStatement(
             db, QStringLiteral("INSERT INTO canonical_forms (record_id, canonical) VALUES (?, ?)"),
             {stored.id, QString::fromUtf8(stored.canonical)}, failure) &&
         InsertTracePoints(db, stored.id, stored.record.tracePoints, failure) &&
         (!stored.record.headerCarriedOver || !markHere ||
          WriteAmendment(db, QUuid::createUuid().toString(QUuid::WithoutBraces), stored.hash,
                         CarriedOverMark(stored.id, stored.record), failure));
}

// What an attempt came to; nothing when another writer took the lane's next
// place first, which is tried again at once.
using Attempt = std::optional<DeliveryOutcome>;

// A writer that keeps losing the race is left to the retry interval.
constexpr int kRaceAttempts = 5;

Attempt Unwritten(const ArchiveConnection& connection, const QString& id,
                  const QSqlError& failure) {
  if (IsLostSequenceRace(failure, connection.Engine())) {
    qCWarning(archiveLog) << "record" << id << "lost its lane's next place to another writer;"
                          << "chained again";
    return std::nullopt;
  }
  if (!IsPermanentRefusal(failure, connection.Engine())) return DeliveryOutcome::Failed;
  qCWarning(archiveLog) << "record" << id
                        << "refused by the archive database:" << failure.nativeErrorCode()
                        << failure.text();
  return DeliveryOutcome::Refused;
}

template <typename Once>
DeliveryOutcome RetryingLostRaces(Once once) {
  for (int attempt = 0; attempt < kRaceAttempts; ++attempt) {
    if (const Attempt outcome = once()) return *outcome;
  }
  return DeliveryOutcome::Failed;
}

Attempt DeliverRecordOnce(ArchiveConnection& connection, const SpooledRecord& spooled) {
  const QSqlDatabase db = connection.Database();
  // The lane's lock is held from before the chain head is read until the new
  // head is committed: two programs of one computer queue here instead of
  // both chaining onto the same record.
  WriteTransaction transaction(connection, LaneLockName(spooled.record.computer));
  if (!transaction.Began()) return DeliveryOutcome::Failed;
  // Another lane may have upgraded a shared database since this connection
  // was made. Read under a share lock, the version cannot change before this
  // transaction ends, so the rows go into tables of the version just read.
  if (!SchemaIsCurrent(connection)) return DeliveryOutcome::Failed;
  const std::optional<bool> archived = IsArchived(db, "records", spooled.id);
  if (!archived) return DeliveryOutcome::Failed;
  if (*archived) return DeliveryOutcome::AlreadyArchived;
  const std::optional<ChainHead> head = LastOfComputer(db, "records", spooled.record.computer);
  const std::optional<bool> markHere = AmendmentsHavePlace(db);
  if (!head || !markHere) return DeliveryOutcome::Failed;

  StoredRecord stored;
  stored.id = spooled.id;
  stored.sequence = head->sequence + 1;
  stored.previousHash = head->hash;
  stored.record = spooled.record;
  stored.canonical = CanonicalForm(stored.id, stored.sequence, stored.record);
  stored.hash = ChainHash(stored.previousHash, stored.canonical);
  QSqlError failure;
  if (!WriteRows(db, stored, *markHere, &failure)) return Unwritten(connection, stored.id, failure);
  if (!transaction.Commit(&failure)) return Unwritten(connection, stored.id, failure);
  return stored.record.headerCarriedOver && !*markHere ? DeliveryOutcome::WrittenMarkWaits
                                                       : DeliveryOutcome::Written;
}

Attempt DeliverAmendmentOnce(ArchiveConnection& connection, const SpooledAmendment& spooled) {
  const QSqlDatabase db = connection.Database();
  const Amendment& amendment = spooled.amendment;
  // One lock per lane for both of its chains: a lane's writers queue once.
  WriteTransaction transaction(connection, LaneLockName(amendment.computer));
  if (!transaction.Began() || !SchemaIsCurrent(connection)) return DeliveryOutcome::Failed;
  const std::optional<bool> place = AmendmentsHavePlace(db);
  if (!place) return DeliveryOutcome::Failed;
  if (!*place) return DeliveryOutcome::NoPlaceYet;
  const std::optional<bool> archived = IsArchived(db, "amendments", spooled.id);
  if (!archived) return DeliveryOutcome::Failed;
  if (*archived) return DeliveryOutcome::AlreadyArchived;
  const std::optional<QByteArray> recordHash = RecordHash(db, amendment.recordId);
  if (!recordHash) return DeliveryOutcome::Failed;
  if (recordHash->isEmpty()) return DeliveryOutcome::RecordMissing;
  QSqlError failure;
  if (!WriteAmendment(db, spooled.id, *recordHash, amendment, &failure) ||
      !transaction.Commit(&failure)) {
    return Unwritten(connection, spooled.id, failure);
  }
  return DeliveryOutcome::Written;
}

}  // namespace

DeliveryOutcome DeliverRecord(ArchiveConnection& connection, const SpooledRecord& spooled) {
  return RetryingLostRaces([&] { return DeliverRecordOnce(connection, spooled); });
}

DeliveryOutcome DeliverAmendment(ArchiveConnection& connection, const SpooledAmendment& spooled) {
  return RetryingLostRaces([&] { return DeliverAmendmentOnce(connection, spooled); });
}

Amendment CarriedOverMark(const QString& recordId, const TestRecord& record) {
  Amendment mark{recordId,
                 record.endedAt,
                 AmendmentCause::CarriedOver,
                 {},
                 record.normsLine,
                 record.programVersion,
                 record.computer};
  mark.header.OrgLine1 = record.header.OrgLine1;
  mark.header.OrgLine2 = record.header.OrgLine2;
  mark.header.Decision = QStringLiteral("");
  return mark;
}

QString LaneLockName(const QString& computer) { return QStringLiteral("lane:") + computer; }

}  // namespace kestrova
