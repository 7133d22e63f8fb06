// A selection's dates are the lane's own, on both engines: records of lanes
// far east and far west of UTC, just after and just before their midnight,
// are shown by the archive window for the date their clock showed and counted
// in that day's groups of the summary, whatever zone the reading computer is in.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <algorithm>
#include <map>

#include "archive/ArchiveFixtures.h"
#include "archive/MigratedArchiveTest.h"
#include "archive/RecordDelivery.h"
#include "archive/RecordQuery.h"
#include "archive/RecordSelection.h"
#include "archive/StationSummary.h"

namespace kestrova {
namespace {

constexpr int kEast = 14 * 3600;
constexpr int kWest = -10 * 3600;

struct LaneMoment {
  const char* number;
  const char* lane;
  int offsetSeconds;
  QDate date;
  QTime time;
};

QDate January(int day) { return QDate(2024, 1, day); }

// Half an hour either side of midnight on the lanes' clocks: "E15" is the
// eastern lane's 15th, though UTC still says the 14th; "W20" the western
// lane's 20th, though UTC already says the 21st. "W14" and "E21" fall inside
// the UTC range that serves the index for the 15th to the 20th, and only
// their own dates leave them out.
const LaneMoment kMoments[] = {
    {"E15", "LANE-EAST", kEast, January(15), QTime(0, 30)},
    {"E21", "LANE-EAST", kEast, January(21), QTime(0, 30)},
    {"M17", "LANE-MOSCOW", 3 * 3600, January(17), QTime(12, 0)},
    {"W14", "LANE-WEST", kWest, January(14), QTime(23, 30)},
    {"W20", "LANE-WEST", kWest, January(20), QTime(23, 30)},
};

struct SelectionCase {
  QDate from;
  QDate to;
  const char* lane;
  std::vector<std::string> numbers;
};

class RecordSelectionTest : public test::MigratedArchiveTest {
 protected:
  void SetUp() override {
    test::MigratedArchiveTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    int id = 0;
    for (const LaneMoment& moment : kMoments) {
      TestRecord record = test::SampleRecord(QString::fromLatin1(moment.lane),
                                             QString::fromLatin1(moment.number), 1);
      record.endedAt = QDateTime(moment.date, moment.time, QTimeZone(moment.offsetSeconds));
      ASSERT_EQ(DeliverRecord(*connection, {QStringLiteral("zone-%1").arg(++id), record}),
                DeliveryOutcome::Written);
    }
  }

  // The archive window's rows for the selection, by vehicle number; each row
  // shows the lane's own time, so its date must be one the selection holds.
  std::vector<std::string> WindowRows(const RecordSelection& selection) const {
    RowFilter filter;
    static_cast<RecordSelection&>(filter) = selection;
    const std::optional<ArchiveRows> rows = QueryRows(connection->Database(), filter);
    EXPECT_TRUE(rows.has_value());
    std::vector<std::string> numbers;
    for (const ArchiveRow& row : rows ? rows->rows : QVector<ArchiveRow>{}) {
      const QDate shown = row.endedAt.date();
      EXPECT_TRUE((!selection.from.isValid() || shown >= selection.from) &&
                  (!selection.to.isValid() || shown <= selection.to))
          << row.vehicleNumber.toStdString();
      numbers.push_back(row.vehicleNumber.toStdString());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
};

TEST_P(RecordSelectionTest, ALaneIsSelectedAndGroupedByTheDateItsOwnClockShowed) {
  const SelectionCase cases[] = {
      {January(15), January(20), "", {"E15", "M17", "W20"}},
      {January(15), QDate(), "", {"E15", "E21", "M17", "W20"}},
      {QDate(), January(14), "", {"W14"}},
      {January(21), January(21), "", {"E21"}},
      {January(15), January(20), "LANE-WEST", {"W20"}},
  };
  for (const SelectionCase& c : cases) {
    RecordSelection selection;
    selection.from = c.from;
    selection.to = c.to;
    selection.lane = QString::fromLatin1(c.lane);
    SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " to " +
                 c.to.toString(Qt::ISODate).toStdString() + " " + c.lane);
    EXPECT_EQ(WindowRows(selection), c.numbers);

    // The summary's days are the same dates: every record selected is
    // counted on its own day, none outside the selection.
    std::map<std::string, int> expectedDays;
    for (const LaneMoment& moment : kMoments) {
      if (std::count(c.numbers.cbegin(), c.numbers.cend(), moment.number) > 0) {
        ++expectedDays[moment.date.toString(Qt::ISODate).toStdString()];
      }
    }
    const std::optional<StationSummary> summary = QuerySummary(connection->Database(), selection);
    ASSERT_TRUE(summary.has_value());
    std::map<std::string, int> days;
    for (const DayGroup& day : summary->days) {
      days[day.day.toString(Qt::ISODate).toStdString()] += day.count;
    }
    EXPECT_EQ(days, expectedDays);
    int laneTests = 0;
    for (const GroupFigures& lane : summary->lanes) laneTests += lane.tests;
    EXPECT_EQ(laneTests, static_cast<int>(c.numbers.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, RecordSelectionTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) {
                           return test::EngineName(info.param).toStdString();
                         });

}  // namespace
}  // namespace kestrova
