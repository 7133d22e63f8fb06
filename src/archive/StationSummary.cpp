// Each figure of the summary is one grouped query on the records table, the
// same SQL on both engines. All queries read one snapshot, so the figures
// agree with each other even while lanes deliver records.
#include "archive/StationSummary.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

#include "archive/SqlStatement.h"
#include "documents/ReportHeader.h"

namespace kestrova {
namespace {

// One read transaction over every query of the summary. On PostgreSQL a
// plain transaction would give each statement its own snapshot.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(QSqlDatabase db) : db_(std::move(db)) {
    open_ = db_.transaction();
    began_ = open_;
    if (began_ && db_.driverName() == QLatin1String("QPSQL")) {
      began_ = RunStatement(db_, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ,"
                                                " READ ONLY"))
                   .has_value();
    }
  }
  // Nothing was written: ending it either way is the same.
  ~ReadSnapshot() {
    if (open_) db_.rollback();
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  bool Began() const { return began_; }

 private:
  QSqlDatabase db_;
  bool open_ = false;
  bool began_ = false;
};

// A query's SQL with its "?" values in the order they stand in the text.
struct Statement {
  QString sql;
  QVariantList values;
};

// A query of the table "tests": each record with its latest header.
std::optional<QSqlQuery> RunOnTests(const QSqlDatabase& db, const QString& sql,
                                    const QVariantList& values) {
  return RunStatement(db, TestsWithLatestHeader() + sql, values);
}

std::optional<QSqlQuery> Run(const QSqlDatabase& db, const Statement& statement) {
  return RunOnTests(db, statement.sql, statement.values);
}

const QString kFreeAcceleration = TestKindKey(TestKind::FreeAcceleration);
const QString kZeroSetting = TestKindKey(TestKind::ZeroSetting);

std::optional<QVector<DayGroup>> QueryDays(const QSqlDatabase& db,
                                           const SelectionCondition& condition) {
  // local_time begins with the lane's own date, "2024-03-15".
  std::optional<QSqlQuery> query =
      RunOnTests(db,
                 QStringLiteral("SELECT substr(local_time, 1, 10), kind, COALESCE(verdict, 0),"
                                " decision, COUNT(*) FROM tests WHERE %1"
                                " GROUP BY 1, 2, 3, 4 ORDER BY 1")
                     .arg(condition.sql),
                 condition.values);
  if (!query) return std::nullopt;
  QVector<DayGroup> days;
  while (query->next()) {
    const QDate day = QDate::fromString(query->value(0).toString(), Qt::ISODate);
    const std::optional<TestKind> kind = TestKindFromKey(query->value(1).toString());
    // A row the program did not write is left out of the figures, as the
    // window leaves it out of its table.
    if (!day.isValid() || !kind) continue;
    days.append(
        {day, *kind, query->value(2).toInt(), query->value(3).toString(), query->value(4).toInt()});
  }
  return days;
}

std::optional<KDistribution> QueryK(const QSqlDatabase& db, const SelectionCondition& condition) {
  QVariantList values = condition.values;
  values.append(kFreeAcceleration);
  std::optional<QSqlQuery> query =
      RunOnTests(db,
                 QStringLiteral("SELECT k_thousandths / %1, COUNT(*) FROM tests WHERE %2"
                                " AND kind = ? AND opacity_tenths IS NOT NULL GROUP BY 1")
                     .arg(kKStepThousandths)
                     .arg(condition.sql),
                 values);
  if (!query) return std::nullopt;
  KDistribution k;
  while (query->next()) {
    const int count = query->value(1).toInt();
    if (query->value(0).isNull()) {
      k.beyondScale += count;
      continue;
    }
    // K is never negative, and below 100 % never above 16,1 (N = 99,9 %): a
    // row that says otherwise was not written by the program, and counts in
    // the first or the last step rather than stretch the scale out of sight.
    const int step = std::clamp(query->value(0).toInt(), 0, kKSteps - 1);
    if (step >= k.counts.size()) k.counts.resize(step + 1);
    k.counts[step] += count;
  }
  return k;
}

// Groups of records told apart by an SQL expression over a records row: the
// lane itself, or a make's rank among the makes named.
using Grouping = Statement;

// The middle of a group's K values given as (K, how many), a result of
// 100 % (no K) ordered above every K: the middle value, or the mean of the
// middle two; beyond the scale when one of them is such a result.
MedianK MedianOf(std::vector<std::pair<std::optional<int>, int>> values) {
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
    if (a.first.has_value() != b.first.has_value()) return a.first.has_value();
    return a.first < b.first;
  });
  int total = 0;
  for (const auto& value : values) total += value.second;
  // The places (from 1) of the middle one or two.
  const int low = (total + 1) / 2;
  const int high = (total + 2) / 2;
  std::optional<int> lowValue;
  std::optional<int> highValue;
  int seen = 0;
  for (const auto& [k, count] : values) {
    if (seen < low && low <= seen + count) lowValue = k;
    if (seen < high && high <= seen + count) highValue = k;
    seen += count;
  }
  MedianK median;
  median.beyondScale = !lowValue || !highValue;
  if (!median.beyondScale) median.thousandths = (*lowValue + *highValue) / 2.0;
  return median;
}

// The tests of each group and how many of them were found unfit, then the
// median K of the group's free-acceleration results from how many results
// each K value has: the database groups, the program finds the middle of
// a few hundred values at most, where a window function would sort every row.
std::optional<QMap<QString, GroupFigures>> QueryGroups(const QSqlDatabase& db,
                                                       const SelectionCondition& condition,
                                                       const Grouping& grouping) {
  Statement counts{QStringLiteral("SELECT %1, COUNT(*), SUM(CASE WHEN decision = ? THEN 1 ELSE 0"
                                  " END) FROM tests WHERE %2 AND kind <> ? GROUP BY 1")
                       .arg(grouping.sql, condition.sql),
                   grouping.values};
  counts.values << kDecisionUnfit << condition.values << kZeroSetting;
  QMap<QString, GroupFigures> groups;
  {
    std::optional<QSqlQuery> query = Run(db, counts);
    if (!query) return std::nullopt;
    while (query->next()) {
      const QString key = query->value(0).toString();
      groups.insert(key, {key, query->value(1).toInt(), query->value(2).toInt(), std::nullopt});
    }
  }
  Statement kValues{QStringLiteral("SELECT %1, k_thousandths, COUNT(*) FROM tests WHERE %2"
                                   " AND kind = ? AND opacity_tenths IS NOT NULL GROUP BY 1, 2")
                        .arg(grouping.sql, condition.sql),
                    grouping.values};
  kValues.values << condition.values << kFreeAcceleration;
  std::optional<QSqlQuery> query = Run(db, kValues);
  if (!query) return std::nullopt;
  QMap<QString, std::vector<std::pair<std::optional<int>, int>>> values;
  while (query->next()) {
    const QVariant k = query->value(1);
    values[query->value(0).toString()].emplace_back(
        k.isNull() ? std::nullopt : std::optional<int>(k.toInt()), query->value(2).toInt());
  }
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const auto group = groups.find(it.key());
    if (group != groups.end()) group->medianK = MedianOf(it.value());
  }
  return groups;
}

// A make is the same make whatever its letter case and blanks: "КАМАЗ",
// "Камаз " and "камаз" are one line of the summary.
QString MakeKey(const QString& make) { return make.simplified().toLower(); }

struct MakeTally {
  int tests = 0;
  // Each spelling typed, with its tests; the most typed names the make.
  QHash<QString, int> spellings;
};

QString MostTyped(const MakeTally& tally) {
  QString name;
  int most = -1;
  for (auto it = tally.spellings.constBegin(); it != tally.spellings.constEnd(); ++it) {
    if (it.value() > most || (it.value() == most && it.key() < name)) {
      name = it.key();
      most = it.value();
    }
  }
  return name;
}

// The makes of the selection by tests, most first (by name among equals).
std::optional<QVector<std::pair<QString, MakeTally>>> RankMakes(
    const QSqlDatabase& db, const SelectionCondition& condition) {
  QVariantList values = condition.values;
  values.append(kZeroSetting);
  std::optional<QSqlQuery> query = RunOnTests(
      db,
      QStringLiteral("SELECT make, COUNT(*) FROM tests WHERE %1 AND kind <> ? GROUP BY make")
          .arg(condition.sql),
      values);
  if (!query) return std::nullopt;
  QHash<QString, MakeTally> tallies;
  while (query->next()) {
    const QString spelling = query->value(0).toString();
    MakeTally& tally = tallies[MakeKey(spelling)];
    tally.tests += query->value(1).toInt();
    tally.spellings[spelling] += query->value(1).toInt();
  }
  QVector<std::pair<QString, MakeTally>> ranked;
  for (auto it = tallies.constBegin(); it != tallies.constEnd(); ++it) {
    ranked.append({it.key(), it.value()});
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.tests != b.second.tests ? a.second.tests > b.second.tests : a.first < b.first;
  });
  return ranked;
}

// The make of rank i (from 1) among the named ones is group "i"; every other
// make is group "0". The spellings are bound values, never part of the SQL.
const QString kOtherMakes = QStringLiteral("0");

Grouping MakeGrouping(const QVector<std::pair<QString, MakeTally>>& named) {
  Grouping grouping{QStringLiteral("CASE"), {}};
  for (int i = 0; i < named.size(); ++i) {
    QStringList marks;
    for (auto it = named[i].second.spellings.constBegin();
         it != named[i].second.spellings.constEnd(); ++it) {
      marks.append(QStringLiteral("?"));
      grouping.values.append(it.key());
    }
    grouping.sql +=
        QStringLiteral(" WHEN make IN (%1) THEN '%2'").arg(marks.join(QLatin1Char(','))).arg(i + 1);
  }
  grouping.sql += QStringLiteral(" ELSE '%1' END").arg(kOtherMakes);
  return grouping;
}

bool QueryMakes(const QSqlDatabase& db, const SelectionCondition& condition,
                StationSummary& summary) {
  std::optional<QVector<std::pair<QString, MakeTally>>> ranked = RankMakes(db, condition);
  if (!ranked) return false;
  if (ranked->isEmpty()) return true;
  const QVector<std::pair<QString, MakeTally>> named = ranked->mid(0, kSummaryMakes);
  std::optional<QMap<QString, GroupFigures>> groups =
      QueryGroups(db, condition, MakeGrouping(named));
  if (!groups) return false;
  for (int i = 0; i < named.size(); ++i) {
    GroupFigures make = groups->value(QString::number(i + 1));
    make.name = MostTyped(named[i].second);
    summary.makes.append(make);
  }
  summary.otherMakes = groups->value(kOtherMakes);
  summary.otherMakes.name.clear();
  return true;
}

// Lane by lane through the (computer, sequence) key: a few look-ups per
// lane, however many records the archive holds.
std::optional<QVector<LaneAnchor>> QueryAnchors(const QSqlDatabase& db) {
  QVector<LaneAnchor> anchors;
  std::optional<QSqlQuery> lane =
      RunStatement(db, QStringLiteral("SELECT MIN(computer) FROM records"));
  for (;;) {
    if (!lane || !lane->next()) return std::nullopt;
    if (lane->value(0).isNull()) return anchors;
    const QString computer = lane->value(0).toString();
    {
      std::optional<QSqlQuery> newest =
          RunStatement(db,
                       QStringLiteral("SELECT sequence, hash FROM records WHERE computer = ?"
                                      " ORDER BY sequence DESC LIMIT 1"),
                       {computer});
      if (!newest || !newest->next()) return std::nullopt;
      anchors.append({computer, newest->value(0).toInt(), newest->value(1).toString()});
    }
    lane = RunStatement(db, QStringLiteral("SELECT MIN(computer) FROM records WHERE computer > ?"),
                        {computer});
  }
}

}  // namespace

std::optional<StationSummary> QuerySummary(const QSqlDatabase& db,
                                           const RecordSelection& selection) {
  const ReadSnapshot snapshot(db);
  if (!snapshot.Began()) return std::nullopt;
  const SelectionCondition condition = ConditionFor(selection);
  StationSummary summary;
  std::optional<QVector<DayGroup>> days = QueryDays(db, condition);
  if (!days) return std::nullopt;
  summary.days = std::move(*days);
  std::optional<KDistribution> k = QueryK(db, condition);
  if (!k) return std::nullopt;
  summary.k = std::move(*k);
  if (!QueryMakes(db, condition, summary)) return std::nullopt;
  // A map keeps its keys in order: the lanes come out by name.
  std::optional<QMap<QString, GroupFigures>> lanes =
      QueryGroups(db, condition, Grouping{QStringLiteral("computer"), {}});
  if (!lanes) return std::nullopt;
  summary.lanes = lanes->values();
  std::optional<QVector<LaneAnchor>> anchors = QueryAnchors(db);
  if (!anchors) return std::nullopt;
  summary.anchors = std::move(*anchors);
  return summary;
}

}  // namespace kestrova
