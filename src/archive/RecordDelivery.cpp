#include "archive/RecordDelivery.h"

#include <algorithm>

#include "archive/CanonicalForm.h"
#include "archive/SqlStatement.h"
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

std::optional<ChainHead> LastOfComputer(const QSqlDatabase& db, const QString& computer) {
  std::optional<QSqlQuery> query = RunStatement(
      db,
      QStringLiteral(
          "SELECT sequence, hash FROM records WHERE computer = ? ORDER BY sequence DESC LIMIT 1"),
      {computer});
  if (!query) return std::nullopt;
  if (!query->next()) return ChainHead{};
  return ChainHead{query->value(0).toInt(), query->value(1).toString().toUtf8()};
}

std::optional<bool> IsArchived(const QSqlDatabase& db, const QString& id) {
  std::optional<QSqlQuery> query =
      RunStatement(db, QStringLiteral("SELECT 1 FROM records WHERE id = ?"), {id});
  if (!query) return std::nullopt;
  return query->next();
}

QString TracePointInsert(int rows) {
  return QStringLiteral(
             "INSERT INTO trace_points (record_id, point_index, measurement, x, opacity_tenths)"
             " VALUES ") +
         QStringList(rows, QStringLiteral("(?, ?, ?, ?, ?)")).join(QStringLiteral(", "));
}

bool InsertTracePoints(const QSqlDatabase& db, const QString& id,
                       const std::vector<TracePoint>& points) {
  const int count = static_cast<int>(points.size());
  // The statement for a full slice is prepared once per record; only the
  // last, shorter slice needs one of its own.
  std::optional<PreparedStatement> fullSlice;
  for (int first = 0; first < count; first += kPointsPerStatement) {
    const int rows = std::min(kPointsPerStatement, count - first);
    QVariantList values;
    for (int i = first; i < first + rows; ++i) values.append(TracePointValues(id, i, points[i]));
    if (rows < kPointsPerStatement) {
      if (!RunStatement(db, TracePointInsert(rows), values)) return false;
      continue;
    }
    if (!fullSlice) fullSlice.emplace(db, TracePointInsert(rows));
    if (!fullSlice->Run(values)) return false;
  }
  return true;
}

}  // namespace

DeliveryOutcome DeliverRecord(ArchiveConnection& connection, const SpooledRecord& spooled) {
  const QSqlDatabase db = connection.Database();
  // The lane's lock is held from before the chain head is read until the new
  // head is committed: two programs of one computer queue here instead of
  // both chaining onto the same record.
  WriteTransaction transaction(connection, QStringLiteral("lane:") + spooled.record.computer);
  if (!transaction.Began()) return DeliveryOutcome::Failed;
  const std::optional<bool> archived = IsArchived(db, spooled.id);
  if (!archived) return DeliveryOutcome::Failed;
  if (*archived) return DeliveryOutcome::AlreadyArchived;
  const std::optional<ChainHead> head = LastOfComputer(db, spooled.record.computer);
  if (!head) return DeliveryOutcome::Failed;

  StoredRecord stored{spooled.id, head->sequence + 1, {}, head->hash, {}, spooled.record};
  stored.canonical = CanonicalForm(stored.id, stored.sequence, stored.record);
  stored.hash = ChainHash(stored.previousHash, stored.canonical);
  const QString insert = QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
                             .arg(RecordColumnList(), RecordPlaceholders());
  if (!RunStatement(db, insert, RecordValues(stored)) ||
      !RunStatement(
          db, QStringLiteral("INSERT INTO canonical_forms (record_id, canonical) VALUES (?, ?)"),
          {stored.id, QString::fromUtf8(stored.canonical)}) ||
      !InsertTracePoints(db, stored.id, stored.record.tracePoints) || !transaction.Commit()) {
    return DeliveryOutcome::Failed;
  }
  return DeliveryOutcome::Written;
}

}  // namespace kestrova
