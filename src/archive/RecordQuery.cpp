#include "archive/RecordQuery.h"

#include "archive/RecordTimes.h"
#include "archive/SqlStatement.h"

namespace kestrova {
namespace {

// Only these fixed texts ever reach the ORDER BY clause.
QString SortExpression(RowColumn column) {
  switch (column) {
    case RowColumn::Date:
      return QStringLiteral("utc_time");
    case RowColumn::VehicleNumber:
      return QStringLiteral("vehicle_number");
    case RowColumn::Make:
      return QStringLiteral("make");
    case RowColumn::Owner:
      return QStringLiteral("owner");
    case RowColumn::Kind:
      return QStringLiteral("kind");
    case RowColumn::K:
      return QStringLiteral("k_thousandths");
    case RowColumn::N:
      return QStringLiteral("opacity_tenths");
    case RowColumn::Verdict:
      return QStringLiteral("verdict");
  }
  return QStringLiteral("utc_time");
}

// The date range as UTC texts, which sort in time order: from the local
// midnight starting `from` to the one ending `to`.
QString UtcStart(const QDate& from) {
  return from.isValid() ? UtcTimeText(from.startOfDay()) : QStringLiteral("0000");
}

QString UtcEnd(const QDate& to) {
  return to.isValid() ? UtcTimeText(to.addDays(1).startOfDay()) : QStringLiteral("9999");
}

// LIKE's own wildcards in the operator's text are taken literally.
QString ContainsPattern(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The window's columns only: the canonical form and the points stay behind.
const QString kRowColumns = QStringLiteral(
    "id, computer, local_time, vehicle_number, make, owner, kind,"
    " opacity_tenths, k_thousandths, verdict, verdict_text");

std::optional<ArchiveRow> RowFrom(const QSqlQuery& query) {
  ArchiveRow row;
  row.id = query.value(0).toString();
  row.computer = query.value(1).toString();
  row.endedAt = MomentFromLocalText(query.value(2).toString());
  row.vehicleNumber = query.value(3).toString();
  row.make = query.value(4).toString();
  row.owner = query.value(5).toString();
  const std::optional<TestKind> kind = TestKindFromKey(query.value(6).toString());
  if (!kind || !row.endedAt.isValid()) return std::nullopt;
  row.kind = *kind;
  if (!query.value(7).isNull()) {
    row.result = TestResult{query.value(7).toInt(), query.value(8).toInt(), query.value(9).toInt(),
                            query.value(10).toString()};
  }
  return row;
}

}  // namespace

std::optional<ArchiveRows> QueryRows(const QSqlDatabase& db, const RowFilter& filter) {
  const QString pattern = ContainsPattern(filter.text);
  const QString direction =
      filter.sortOrder == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM records WHERE utc_time >= ? AND utc_time < ?"
                          " AND (vehicle_number LIKE ? ESCAPE '\\' OR make LIKE ? ESCAPE '\\'"
                          " OR owner LIKE ? ESCAPE '\\')"
                          // A zero setting has no K, N or verdict: last either way, on
                          // both engines (they differ on where NULL sorts by itself).
                          " ORDER BY (%2 IS NULL), %2 %3, utc_time DESC, id LIMIT ?")
                          .arg(kRowColumns, SortExpression(filter.sortColumn), direction);
  std::optional<QSqlQuery> query = RunStatement(
      db, sql,
      {UtcStart(filter.from), UtcEnd(filter.to), pattern, pattern, pattern, filter.limit + 1});
  if (!query) return std::nullopt;
  ArchiveRows result;
  while (query->next()) {
    if (result.rows.size() == filter.limit) {
      result.more = true;
      break;
    }
    if (const std::optional<ArchiveRow> row = RowFrom(*query)) result.rows.append(*row);
  }
  return result;
}

std::optional<StoredRecord> LoadRecord(const QSqlDatabase& db, const QString& id) {
  std::optional<StoredRecord> stored;
  {
    // PostgreSQL's driver reads one result at a time: this one ends here.
    std::optional<QSqlQuery> query = RunStatement(
        db, QStringLiteral("SELECT %1 FROM records WHERE id = ?").arg(RecordColumnList()), {id});
    if (!query || !query->next()) return std::nullopt;
    stored = RecordFromRow(*query);
  }
  if (!stored) return std::nullopt;
  std::optional<QSqlQuery> points =
      RunStatement(db,
                   QStringLiteral("SELECT measurement, x, opacity_tenths FROM trace_points"
                                  " WHERE record_id = ? ORDER BY point_index"),
                   {id});
  if (!points) return std::nullopt;
  while (points->next()) {
    stored->record.tracePoints.push_back(
        {points->value(0).toInt(), points->value(1).toInt(), points->value(2).toInt()});
  }
  return stored;
}

}  // namespace kestrova
