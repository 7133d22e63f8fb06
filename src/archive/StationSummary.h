// The station's summary of the records a selection holds: counts by day,
// verdict and decision, K in steps of 0,1 m-1, figures per make and per lane.
// The database groups them; only the groups come back to the program.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

#include "archive/RecordQuery.h"
#include "archive/TestRecord.h"

namespace kestrova {

// How many makes the summary names; the rest are counted together.
inline constexpr int kSummaryMakes = 10;
// The width of one step of the K distribution, in thousandths of m-1.
inline constexpr int kKStepThousandths = 100;
// The steps of the K distribution: up to 20,0 m-1, beyond any K the
// instrument's opacity can give below 100 %.
inline constexpr int kKSteps = 200;

// The records of one local day (the lane's wall clock) of one kind, verdict
// and decision.
struct DayGroup {
  QDate day;
  TestKind kind = TestKind::ZeroSetting;
  int verdict = 0;   // 0 for a zero setting, which has none
  QString decision;  // as the header held it
  int count = 0;
};

// The free-acceleration results by K.
struct KDistribution {
  // counts[i]: K from i to i + 1 steps (0,1 m-1 each), the upper end excluded.
  QVector<int> counts;
  // Results of 100 % or more, which show no K: never counted as K = 0.
  int beyondScale = 0;
};

// The median K of a group's free-acceleration results; beyond the scale when
// the middle falls on a result of 100 %, which is denser smoke than any K.
struct MedianK {
  double thousandths = 0;
  bool beyondScale = false;
};

struct GroupFigures {
  // The make as most often typed, or the lane.
  QString name;
  // Tests, zero settings apart.
  int tests = 0;
  // Of them, the tests whose header says kDecisionUnfit.
  int unfit = 0;
  // None when the group has no free-acceleration result.
  std::optional<MedianK> medianK;
};

// A lane's newest record, whatever the selection: written on a printed
// summary, it anchors the lane's chain as "Проверить архив" would.
struct LaneAnchor {
  QString computer;
  int sequence = 0;
  QString hash;
};

struct StationSummary {
  // In day order.
  QVector<DayGroup> days;
  KDistribution k;
  // The kSummaryMakes makes with the most tests, most first; a make is the
  // same whatever its letter case and blanks.
  QVector<GroupFigures> makes;
  // Every other make together; no tests when there is none.
  GroupFigures otherMakes;
  // In the lanes' name order.
  QVector<GroupFigures> lanes;
  // Every lane of the archive, in name order.
  QVector<LaneAnchor> anchors;
};

// Nothing, with a line in the log, when the database cannot answer.
std::optional<StationSummary> QuerySummary(const QSqlDatabase& db,
                                           const RecordSelection& selection);

}  // namespace kestrova
