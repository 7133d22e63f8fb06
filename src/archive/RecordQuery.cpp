#include "archive/RecordQuery.h"

#include "archive/RecordTimes.h"
#include "archive/SqlStatement.h"

namespace kestrova {
namespace {

// Only these fixed texts ever reach the ORDER BY clause. A zero setting has
// no K, N or verdict: it goes last either way, on both engines (they differ
// on where NULL sorts by itself). A result of 100 % or more has no K either,
// but it is the densest smoke there is: by K it sorts above every number
// (first when descending). The date needs no such term, which lets the time
// index serve the window's default order.
QString OrderBy(RowColumn column, Qt::SortOrder order) {
  const QString direction =
      order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  const auto nullsLast = [&](const char* name) {
    return QStringLiteral("(%1 IS NULL), %1").arg(QLatin1String(name)) + direction;
  };
  const QString beyondK = QStringLiteral("(opacity_tenths IS NULL), (k_thousandths IS NULL)") +
                          direction + QStringLiteral(", k_thousandths") + direction +
                          QStringLiteral(", opacity_tenths") + direction;
  switch (column) {
    case RowColumn::Date:
      return QStringLiteral("utc_time") + direction;
    case RowColumn::VehicleNumber:
      return QStringLiteral("vehicle_number") + direction;
    case RowColumn::Make:
      return QStringLiteral("make") + direction;
    case RowColumn::Owner:
      return QStringLiteral("owner") + direction;
    case RowColumn::Kind:
      return QStringLiteral("kind") + direction;
    case RowColumn::K:
      return beyondK;
    case RowColumn::N:
      return nullsLast("opacity_tenths");
    case RowColumn::Verdict:
      return nullsLast("verdict");
    case RowColumn::Decision:
      return QStringLiteral("header_carried_over") + direction + QStringLiteral(", decision") +
             direction;
  }
  return QStringLiteral("utc_time") + direction;
}

// The window's columns only: the canonical form and the points stay behind.
const QString kRowColumns = QStringLiteral(
    "id, computer, local_time, vehicle_number, make, owner, kind,"
    " opacity_tenths, k_thousandths, verdict, verdict_text, decision, header_carried_over");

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
    // No K (NULL) is a result of 100 % or more, never K = 0.
    const QVariant k = query.value(8);
    row.result = TestResult{query.value(7).toInt(),
                            k.isNull() ? std::nullopt : std::optional<int>(k.toInt()),
                            query.value(9).toInt(), query.value(10).toString()};
  }
  row.decision = query.value(11).toString();
  row.headerCarriedOver = query.value(12).toInt() != 0;
  return row;
}

// A record's amendments, oldest first.
std::optional<std::vector<StoredAmendment>> LoadAmendments(const QSqlDatabase& db,
                                                           const QString& recordId) {
  std::optional<QSqlQuery> query =
      RunStatement(db,
                   QStringLiteral("SELECT %1 FROM amendments WHERE record_id = ? ORDER BY sequence")
                       .arg(AmendmentColumnList()),
                   {recordId});
  if (!query) return std::nullopt;
  std::vector<StoredAmendment> amendments;
  while (query->next()) {
    if (std::optional<StoredAmendment> amendment = AmendmentFromRow(*query)) {
      amendments.push_back(std::move(*amendment));
    }
  }
  return amendments;
}

}  // namespace

// A test is amended by its own lane only, so the amendments' sequence is the
// order they were made in.
QString TestsWithLatestHeader() {
  return QStringLiteral(
      "WITH tests AS (SELECT r.id AS id, r.computer AS computer, r.sequence AS sequence,"
      " r.local_time AS local_time, r.utc_time AS utc_time, r.kind AS kind,"
      " r.opacity_tenths AS opacity_tenths, r.k_thousandths AS k_thousandths,"
      " r.verdict AS verdict, r.verdict_text AS verdict_text,"
      " COALESCE(a.vehicle_number, r.vehicle_number) AS vehicle_number,"
      " COALESCE(a.make, r.make) AS make, COALESCE(a.owner, r.owner) AS owner,"
      " COALESCE(a.decision, r.decision) AS decision,"
      " COALESCE(a.search_text, r.search_text) AS search_text,"
      " CASE WHEN a.cause = 'carried-over' THEN 1 ELSE 0 END AS header_carried_over"
      " FROM records r LEFT JOIN amendments a ON a.id = (SELECT l.id FROM amendments l"
      " WHERE l.record_id = r.id ORDER BY l.sequence DESC LIMIT 1)) ");
}

QString DecisionText(const ArchiveRow& row) {
  // A zero setting is of no vehicle: whatever the header said is no decision.
  if (row.kind == TestKind::ZeroSetting) return QString();
  return row.headerCarriedOver ? QStringLiteral("данные не подтверждены") : row.decision;
}

std::optional<ArchiveRows> QueryRows(const QSqlDatabase& db, const RowFilter& filter) {
  SelectionCondition condition = ConditionFor(filter);
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM tests WHERE %2 ORDER BY %3, utc_time DESC,"
          " id LIMIT ?")
          .arg(kRowColumns, condition.sql, OrderBy(filter.sortColumn, filter.sortOrder));
  condition.values.append(filter.limit + 1);
  std::optional<QSqlQuery> query =
      RunStatement(db, TestsWithLatestHeader() + sql, condition.values);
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
    std::optional<QSqlQuery> query =
        RunStatement(db, RecordSelect() + QStringLiteral(" WHERE records.id = ?"), {id});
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
  points.reset();
  std::optional<std::vector<StoredAmendment>> amendments = LoadAmendments(db, id);
  if (!amendments) return std::nullopt;
  stored->amendments = std::move(*amendments);
  return stored;
}

}  // namespace kestrova
