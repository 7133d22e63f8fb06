// The station's summary on both engines against an archive whose figures are
// known: counts by day, verdict and decision, the K steps with the results of
// 100 % apart, makes in any spelling, lanes, and each lane's newest record.
#include <gtest/gtest.h>

#include "archive/ArchiveFixtures.h"
#include "archive/MigratedArchiveTest.h"
#include "archive/RecordDelivery.h"
#include "archive/StationSummary.h"
#include "archive/SummaryFixture.h"

namespace kestrova {
namespace {

using test::SummaryDay;

// Each test gets its connection and database from the base class and runs once for each engine the
// suite is instantiated with.
class StationSummaryTest : public test::MigratedArchiveTest {
 protected:
  // An ASSERT cannot be used in a function that returns a value, so a failed query is recorded
  // with EXPECT and an empty summary returned. The test then goes on, and its later checks fail as
  // well.
  StationSummary Summary(const RecordSelection& selection = {}) const {
    const std::optional<StationSummary> summary = QuerySummary(connection->Database(), selection);
    EXPECT_TRUE(summary.has_value());
    return summary.value_or(StationSummary{});
  }
};

// A group's figures in one line, so a table of them reads at a glance:
// "name tests unfit median" with the median in thousandths or ">>".
std::string Line(const GroupFigures& group) {
  // "-" stays for a group without any K to take a median from, which is different from a median
  // beyond the scale.
  QString median = QStringLiteral("-");
  if (group.medianK) {
    median = group.medianK->beyondScale ? QStringLiteral(">>")
                                        : QString::number(group.medianK->thousandths);
  }
  return QStringLiteral("%1 %2 %3 %4")
      .arg(group.name)
      .arg(group.tests)
      .arg(group.unfit)
      .arg(median)
      .toStdString();
}

// Keeps the order the query gave, so the expected lists check the order of the groups as well as
// their figures.
std::vector<std::string> Lines(const QVector<GroupFigures>& groups) {
  std::vector<std::string> lines;
  for (const GroupFigures& group : groups) lines.push_back(Line(group));
  return lines;
}

// Sorts the lines as text, so the expected table does not depend on the order of groups within one
// day. The order of the days themselves is lost here and has to be checked on the summary.
std::vector<std::string> DayLines(const QVector<DayGroup>& days) {
  std::vector<std::string> lines;
  for (const DayGroup& day : days) {
    lines.push_back(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(day.day.toString(Qt::ISODate), TestKindKey(day.kind))
                        .arg(day.verdict)
                        .arg(day.decision)
                        .arg(day.count)
                        .toStdString());
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_P(StationSummaryTest, GroupsTheWholeArchiveAsWorkedOutByHand) {
  ASSERT_TRUE(test::DeliverSummaryFixture(*connection));
  const StationSummary summary = Summary();

  EXPECT_EQ(DayLines(summary.days), (std::vector<std::string>{
                                        "2024-03-01 free-acceleration 0 ГОДЕН 1",
                                        "2024-03-01 free-acceleration 0 НЕ ГОДЕН 1",
                                        "2024-03-01 zero-setting 0 ________ 1",
                                        "2024-03-02 free-acceleration 0 НЕ ГОДЕН 1",
                                        "2024-03-02 free-acceleration 1 ________ 1",
                                        "2024-03-02 max-speed 1 НА ДОРАБОТКУ 1",
                                        "2024-03-03 free-acceleration 0 ГОДЕН 1",
                                        "2024-03-03 free-acceleration 2 НЕ ГОДЕН 1",
                                    }));
  // Several groups share a day, so neighbours may be equal, but a day must never come before an
  // earlier one.
  for (int i = 1; i < summary.days.size(); ++i) {
    EXPECT_LE(summary.days[i - 1].day, summary.days[i].day);
  }

  // A step is 100 thousandths wide: 1234 and 1299 both fall in step 12, and 2500 in step 25. The
  // list ends at the highest step used, hence 26 entries. The maximum-speed test's K of 500 would
  // be step 5, which stays 0 because only free accelerations are counted.
  QVector<int> steps(26, 0);
  steps[1] = 2;
  steps[12] = 2;
  steps[25] = 1;
  EXPECT_EQ(summary.k.counts, steps);
  EXPECT_EQ(summary.k.beyondScale, 1);

  // More tests come first, and equal counts go by name. The median of 100 and 150 is their mean,
  // 125. The maximum-speed test counts as a test of its make but not towards the median, so "МАЗ"
  // has only its 100 % result there.
  EXPECT_EQ(Lines(summary.makes),
            (std::vector<std::string>{"КАМАЗ 3 1 1299", "ГАЗ 2 1 125", "МАЗ 2 1 >>"}));
  EXPECT_EQ(summary.otherMakes.tests, 0);
  // LANE-1 holds five records but four tests, since the zero setting is not one. Its median comes
  // from 1234, 1299 and the result beyond the scale, which sorts last. "НА ДОРАБОТКУ" is not
  // counted as unfit.
  EXPECT_EQ(Lines(summary.lanes), (std::vector<std::string>{"LANE-1 4 2 1299", "LANE-2 3 1 150"}));

  // The expected hashes are read straight from the table, past the summary's own query. Sequence 5
  // is LANE-1's newest and 3 is LANE-2's.
  const QList<QStringList> newest = database.Rows(QStringLiteral(
      "SELECT computer, sequence, hash FROM records WHERE sequence IN (5, 3) ORDER BY computer"));
  ASSERT_EQ(summary.anchors.size(), 2);
  ASSERT_EQ(newest.size(), 3);  // LANE-1's third record has sequence 3 too
  EXPECT_EQ(summary.anchors[0].computer, QStringLiteral("LANE-1"));
  EXPECT_EQ(summary.anchors[0].sequence, 5);
  EXPECT_EQ(summary.anchors[1].computer, QStringLiteral("LANE-2"));
  EXPECT_EQ(summary.anchors[1].sequence, 3);
  for (const QStringList& row : newest) {
    if (row[0] == QLatin1String("LANE-1") && row[1] == QLatin1String("5")) {
      EXPECT_EQ(summary.anchors[0].hash, row[2]);
    }
    if (row[0] == QLatin1String("LANE-2")) {
      EXPECT_EQ(summary.anchors[1].hash, row[2]);
    }
  }
}

TEST_P(StationSummaryTest, FollowsTheWindowsTextAndPeriodAndTheLaneChosen) {
  ASSERT_TRUE(test::DeliverSummaryFixture(*connection));

  // Both ends of the period are the same day, and that day's three records are found, so the end
  // day is included.
  RecordSelection oneDay;
  oneDay.from = SummaryDay(2);
  oneDay.to = SummaryDay(2);
  const StationSummary day = Summary(oneDay);
  EXPECT_EQ(DayLines(day.days).size(), 3u);
  EXPECT_EQ(Lines(day.lanes), (std::vector<std::string>{"LANE-1 2 1 >>", "LANE-2 1 0 2500"}));

  RecordSelection lane;
  lane.lane = QStringLiteral("LANE-2");
  // Typed in small letters, it must find "ГАЗ", so the search has to ignore case in Cyrillic on
  // both engines.
  lane.text = QStringLiteral("газ");
  const StationSummary gas = Summary(lane);
  EXPECT_EQ(Lines(gas.makes), (std::vector<std::string>{"ГАЗ 2 1 125"}));
  EXPECT_EQ(Lines(gas.lanes), (std::vector<std::string>{"LANE-2 2 1 125"}));
  // K values of 100 and 150 both fall in step 1, and the list stops there.
  EXPECT_EQ(gas.k.counts, (QVector<int>{0, 2}));
  EXPECT_EQ(gas.k.beyondScale, 0);
  // The chain's anchors do not depend on the selection.
  EXPECT_EQ(gas.anchors.size(), 2);

  RecordSelection nothing;
  nothing.text = QStringLiteral("нет такой");
  const StationSummary empty = Summary(nothing);
  EXPECT_TRUE(empty.days.isEmpty());
  EXPECT_TRUE(empty.k.counts.isEmpty());
  EXPECT_TRUE(empty.makes.isEmpty());
  EXPECT_TRUE(empty.lanes.isEmpty());
}

TEST_P(StationSummaryTest, NamesTenMakesAndCountsTheRestTogether) {
  int number = 0;
  // The ASSERT leaves only this lambda, not the test. After a failed delivery the remaining
  // records are still sent, and the counts below come out wrong too.
  const auto deliver = [&](const QString& make, const QString& decision) {
    TestRecord record = test::SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("М"), 1);
    record.header.Make = make;
    record.header.Decision = decision;
    ASSERT_EQ(DeliverRecord(*connection, {QStringLiteral("make-%1").arg(++number), record}),
              DeliveryOutcome::Written);
  };
  // Makes "A" to "K" (eleven), two tests each but "K" with one, and a make
  // left empty with three; "B" is typed "b" once.
  const QString names = QStringLiteral("ABCDEFGHIJK");
  for (const QChar name : names) {
    deliver(QString(name), kDecisionFit);
    if (name != QLatin1Char('K')) {
      deliver(name == QLatin1Char('B') ? QStringLiteral("b") : QString(name), kDecisionUnfit);
    }
  }
  for (int i = 0; i < 3; ++i) deliver(QString(), kNoDecision);

  const StationSummary summary = Summary();
  // The empty make leads with three tests, then those with two follow by name. It takes one of the
  // ten places, so only "A" to "I" are named beside it. "b" is counted under "B". Every record has
  // the same K, so all medians are 1721.
  const std::vector<std::string> expected = {" 3 0 1721",  "A 2 1 1721", "B 2 1 1721", "C 2 1 1721",
                                             "D 2 1 1721", "E 2 1 1721", "F 2 1 1721", "G 2 1 1721",
                                             "H 2 1 1721", "I 2 1 1721"};
  EXPECT_EQ(Lines(summary.makes), expected);
  // "J" and "K" together.
  EXPECT_EQ(Line(summary.otherMakes), " 3 1 1721");
}

TEST_P(StationSummaryTest, AKTheProgramNeverWroteStaysOnTheScale) {
  ASSERT_TRUE(test::DeliverSummaryFixture(*connection));
  // The values are changed in the table itself, since delivery would not normally produce them.
  // Unlimited, 2000000000 would fall in step 20000000 and need a list of that length. It must land
  // in the last step instead, and -5 in the first.
  ASSERT_TRUE(database.Execute(
      QStringLiteral("UPDATE records SET k_thousandths = 2000000000 WHERE k_thousandths = 2500")));
  ASSERT_TRUE(database.Execute(
      QStringLiteral("UPDATE records SET k_thousandths = -5 WHERE k_thousandths = 100")));
  const StationSummary summary = Summary();
  ASSERT_EQ(summary.k.counts.size(), kKSteps);
  EXPECT_EQ(summary.k.counts.first(), 1);
  EXPECT_EQ(summary.k.counts.last(), 1);
}

TEST_P(StationSummaryTest, AnEmptyArchiveHasNoFigures) {
  // Summary() also expects the query to succeed, so an empty archive must give a summary without
  // groups and not a failure.
  const StationSummary summary = Summary();
  EXPECT_TRUE(summary.days.isEmpty());
  EXPECT_EQ(summary.k.beyondScale, 0);
  EXPECT_TRUE(summary.makes.isEmpty());
  EXPECT_TRUE(summary.lanes.isEmpty());
  EXPECT_TRUE(summary.anchors.isEmpty());
}

// Runs each test above once on each engine, so both must give the same figures. The engine's name
// ends the test's name and shows which one failed.
INSTANTIATE_TEST_SUITE_P(BothEngines, StationSummaryTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) {
                           return test::EngineName(info.param).toStdString();
                         });

}  // namespace
}  // namespace kestrova
