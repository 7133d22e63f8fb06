// The summary's figures made ready to draw: the step chosen for a span, the
// periods with none left out, the counts stacked by verdict and by decision
// with zero settings on top, the norm read from a norms line, the K bars up
// to the norm with the results of 100 % as their own bar, and the texts.
#include <gtest/gtest.h>

#include "documents/Regional.h"
#include "documents/ReportHeader.h"
#include "summary/SummaryFigures.h"

namespace kestrova {
namespace {

class SummaryFiguresTest : public ::testing::Test {
 protected:
  SummaryFiguresTest() { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
};

QDate March(int day) { return QDate(2024, 3, day); }

struct PeriodsCase {
  QDate first;
  QDate last;
  SummaryStep step;
  QStringList labels;
};

TEST_F(SummaryFiguresTest, SpansAreCutIntoDaysWeeksOrMonthsWithNoneLeftOut) {
  const PeriodsCase cases[] = {
      {March(1), March(3), SummaryStep::Day, {"01.03", "02.03", "03.03"}},
      // 31 days are still shown day by day; 32 by week, from Monday.
      {March(1), March(31), SummaryStep::Day, {}},
      {QDate(2024, 2, 29), March(31), SummaryStep::Week, {}},
      {March(6), March(20), SummaryStep::Day, {}},
      {QDate(2024, 1, 1), QDate(2024, 3, 10), SummaryStep::Week, {}},
      {QDate(2023, 3, 16), March(15), SummaryStep::Month, {}},
  };
  for (const PeriodsCase& c : cases) {
    SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString() + " to " +
                 c.last.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(StepFor(c.first, c.last), c.step);
    const QVector<SummaryPeriod> periods = Periods(c.first, c.last, c.step);
    ASSERT_FALSE(periods.isEmpty());
    EXPECT_LE(periods.first().first, c.first);
    EXPECT_GE(periods.last().last, c.last);
    for (int i = 1; i < periods.size(); ++i) {
      EXPECT_EQ(periods[i - 1].last.addDays(1), periods[i].first);
    }
    if (!c.labels.isEmpty()) {
      QStringList labels;
      for (const SummaryPeriod& period : periods) labels.append(period.label);
      EXPECT_EQ(labels, c.labels);
    }
  }
  // The week that holds 10 March 2024, a Sunday, starts on Monday the 4th.
  const QVector<SummaryPeriod> weeks = Periods(March(10), March(11), SummaryStep::Week);
  ASSERT_EQ(weeks.size(), 2);
  EXPECT_EQ(weeks[0].label, QStringLiteral("04.03–10.03"));
  EXPECT_EQ(Periods(QDate(2023, 12, 31), QDate(2024, 1, 1), SummaryStep::Month)[1].label,
            QStringLiteral("01.2024"));
  EXPECT_TRUE(Periods(March(2), March(1), SummaryStep::Day).isEmpty());
  EXPECT_TRUE(Periods(QDate(), March(1), SummaryStep::Day).isEmpty());
}

// Two free-acceleration results and a zero setting on the 1st, a rejected
// maximum-speed test on the 3rd, nothing on the 2nd.
const QVector<DayGroup> kDays = {
    {March(1), TestKind::FreeAcceleration, 0, kDecisionFit, 2},
    {March(1), TestKind::FreeAcceleration, 1, kDecisionUnfit, 1},
    {March(1), TestKind::ZeroSetting, 0, kNoDecision, 1},
    {March(3), TestKind::MaxSpeed, 1, kNoDecision, 1},
    {March(3), TestKind::FreeAcceleration, 7, QStringLiteral("что-то"), 1},
};

TEST_F(SummaryFiguresTest, CountsAreStackedByVerdictAsTheResultLineWordsIt) {
  const StackedCounts stacked = StackDays(kDays, QDate(), QDate(), StackBy::Verdict);
  ASSERT_EQ(stacked.periods.size(), 3);  // the empty 2nd included
  EXPECT_EQ(stacked.layers,
            QStringList({QStringLiteral("действителен"),
                         QStringLiteral("Результат недействителен,убывающая последовательность"),
                         QStringLiteral("Результат недействителен,превышение зоны"),
                         QStringLiteral("код 7"), QStringLiteral("Установка нуля")}));
  EXPECT_EQ(stacked.counts,
            (QVector<QVector<int>>{{2, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}}));
}

TEST_F(SummaryFiguresTest, CountsAreStackedByDecisionOverTheChosenPeriod) {
  const StackedCounts stacked = StackDays(kDays, QDate(2024, 2, 28), March(3), StackBy::Decision);
  ASSERT_EQ(stacked.periods.size(), 5);
  EXPECT_EQ(stacked.periods.first().label, QStringLiteral("28.02"));
  EXPECT_EQ(stacked.layers,
            QStringList({QStringLiteral("ГОДЕН"), QStringLiteral("НЕ ГОДЕН"),
                         QStringLiteral("без решения"), QStringLiteral("Установка нуля")}));
  EXPECT_EQ(
      stacked.counts,
      (QVector<QVector<int>>{{0, 0, 2, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 2}, {0, 0, 1, 0, 0}}));
  EXPECT_TRUE(StackDays({}, QDate(), QDate(), StackBy::Decision).periods.isEmpty());
}

TEST_F(SummaryFiguresTest, TheNormIsTheLastNumberOfTheNormsLine) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"    по ГОСТ без наддува:   2,5  м-1", 2.5},
      {"    по ГОСТ с наддувом:    3,0  м-1", 3.0},
      {"Евро-2: K не более 1.2", 1.2},
      {"K не более 2", 2.0},
      {"ГОСТ 33997-2016", std::nullopt},
      {"K не более 0", std::nullopt},
      {"без нормы", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, norm] : cases) {
    EXPECT_EQ(NormK(QString::fromUtf8(line)), norm) << line;
  }
}

TEST_F(SummaryFiguresTest, KBarsReachTheNormAndEndWithTheResultsOf100Percent) {
  KDistribution k;
  k.counts = {0, 2, 0, 1};
  k.beyondScale = 4;
  const KBars bars = KBarsOf(k, 1.5);
  // Steps 0,0 to 1,5 (the one the norm starts), then ">>".
  EXPECT_EQ(bars.labels, QStringList({"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8",
                                      "0,9", "1,0", "1,1", "1,2", "1,3", "1,4", "1,5", ">>"}));
  EXPECT_EQ(bars.counts, (QVector<int>{0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
  ASSERT_TRUE(bars.normPosition);
  EXPECT_DOUBLE_EQ(*bars.normPosition, 14.5);  // between the bars of 1,4 and 1,5

  const KBars noNorm = KBarsOf(k, std::nullopt);
  EXPECT_EQ(noNorm.counts, (QVector<int>{0, 2, 0, 1, 4}));
  EXPECT_FALSE(noNorm.normPosition);
}

TEST_F(SummaryFiguresTest, SharesAndMediansAreWrittenWithTheRegionalSeparator) {
  GroupFigures group{QStringLiteral("КАМАЗ"), 3, 1, MedianK{1299, false}};
  EXPECT_EQ(UnfitShareText(group), QStringLiteral("33,3"));
  EXPECT_EQ(MedianKText(group), QStringLiteral("1,299"));
  group.medianK = MedianK{0, true};
  EXPECT_EQ(MedianKText(group), QStringLiteral(">>"));
  group.medianK.reset();
  EXPECT_EQ(MedianKText(group), QString());
  EXPECT_EQ(UnfitShareText(GroupFigures{}), QString());
  EXPECT_EQ(MakeName(GroupFigures{}), QStringLiteral("(марка не указана)"));
}

}  // namespace
}  // namespace kestrova
