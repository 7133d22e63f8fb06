// The summary's figures made ready to draw: the step chosen for a span, the
// periods with none left out and the first and last cut to the selection
// wherever they are shown, the counts stacked by verdict and by decision
// with zero settings on top, the norm read from a norms line, the K bars up
// to the norm with the results of 100 % as their own bar, and the texts.
#include <gtest/gtest.h>

#include "documents/Regional.h"
#include "documents/ReportHeader.h"
#include "summary/SummaryDocument.h"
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
    EXPECT_EQ(periods.first().first, c.first);
    EXPECT_EQ(periods.last().last, c.last);
    for (int i = 1; i < periods.size(); ++i) {
      EXPECT_EQ(periods[i - 1].last.addDays(1), periods[i].first);
    }
    if (!c.labels.isEmpty()) {
      QStringList labels;
      for (const SummaryPeriod& period : periods) labels.append(period.label);
      EXPECT_EQ(labels, c.labels);
    }
  }
  // A week ends on Sunday (10 March 2024) and the next starts on Monday.
  const QVector<SummaryPeriod> weeks = Periods(March(10), March(18), SummaryStep::Week);
  ASSERT_EQ(weeks.size(), 3);
  EXPECT_EQ(weeks[1].label, QStringLiteral("11.03–17.03"));
  EXPECT_EQ(Periods(QDate(2023, 12, 1), QDate(2024, 1, 31), SummaryStep::Month)[1].label,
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

struct ClippedCase {
  const char* name;
  QDate from;
  QDate to;
  // The days with records, one test each.
  QVector<QDate> days;
  // The first and the last period: first day, last day, label.
  SummaryPeriod first;
  SummaryPeriod last;
};

std::string PeriodLine(const SummaryPeriod& period) {
  return (period.first.toString(Qt::ISODate) + QLatin1Char(' ') +
          period.last.toString(Qt::ISODate) + QLatin1Char(' ') + period.label)
      .toStdString();
}

// Wherever a period's bounds are shown (the chart's labels, the tables' rows
// and so the pages and the CSV file), the first period starts on the
// selection's first day and the last ends on its last; an open end on the
// first or last day with records.
TEST_F(SummaryFiguresTest, TheFirstAndLastPeriodsAreClippedToTheSelection) {
  const auto date = [](int year, int month, int day) { return QDate(year, month, day); };
  const ClippedCase cases[] = {
      {"from the 15th, by week",
       date(2024, 2, 15),
       QDate(),
       {date(2024, 2, 15), date(2024, 4, 20)},
       {date(2024, 2, 15), date(2024, 2, 18), "15.02–18.02"},
       {date(2024, 4, 15), date(2024, 4, 20), "15.04–20.04"}},
      {"to the 20th, by week",
       QDate(),
       date(2024, 3, 20),
       {date(2024, 1, 5), date(2024, 3, 20)},
       {date(2024, 1, 5), date(2024, 1, 7), "05.01–07.01"},
       {date(2024, 3, 18), date(2024, 3, 20), "18.03–20.03"}},
      {"from the 15th to the 20th, by month",
       date(2024, 1, 15),
       date(2024, 9, 20),
       {date(2024, 1, 15), date(2024, 9, 20)},
       {date(2024, 1, 15), date(2024, 1, 31), "15.01–31.01"},
       {date(2024, 9, 1), date(2024, 9, 20), "01.09–20.09"}},
      {"whole months",
       date(2024, 1, 1),
       date(2024, 7, 31),
       {date(2024, 1, 1), date(2024, 7, 31)},
       {date(2024, 1, 1), date(2024, 1, 31), "01.2024"},
       {date(2024, 7, 1), date(2024, 7, 31), "07.2024"}},
      {"weeks across a month end",
       date(2024, 2, 28),
       date(2024, 4, 3),
       {date(2024, 2, 28), date(2024, 4, 3)},
       {date(2024, 2, 28), date(2024, 3, 3), "28.02–03.03"},
       {date(2024, 4, 1), date(2024, 4, 3), "01.04–03.04"}},
      {"a week cut to its Sunday",
       date(2024, 3, 31),
       date(2024, 5, 15),
       {date(2024, 3, 31), date(2024, 5, 15)},
       {date(2024, 3, 31), date(2024, 3, 31), "31.03"},
       {date(2024, 5, 13), date(2024, 5, 15), "13.05–15.05"}},
      {"the whole archive, across a year end",
       QDate(),
       QDate(),
       {date(2023, 12, 15), date(2024, 9, 20)},
       {date(2023, 12, 15), date(2023, 12, 31), "15.12–31.12"},
       {date(2024, 9, 1), date(2024, 9, 20), "01.09–20.09"}},
  };
  for (const ClippedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SummaryDocument document;
    document.selection.from = c.from;
    document.selection.to = c.to;
    for (const QDate& day : c.days) {
      document.summary.days.append({day, TestKind::FreeAcceleration, 0, kDecisionFit, 1});
    }

    const StackedCounts stacked = StackDays(document.summary.days, c.from, c.to, StackBy::Decision);
    ASSERT_GE(stacked.periods.size(), 2);
    EXPECT_EQ(PeriodLine(stacked.periods.first()), PeriodLine(c.first));
    EXPECT_EQ(PeriodLine(stacked.periods.last()), PeriodLine(c.last));
    for (int i = 1; i < stacked.periods.size(); ++i) {
      EXPECT_EQ(stacked.periods[i - 1].last.addDays(1), stacked.periods[i].first);
    }
    // The tests of the first and the last day are in the first and the last row.
    ASSERT_EQ(stacked.counts.size(), 1);
    EXPECT_EQ(stacked.counts[0].first(), 1);
    EXPECT_EQ(stacked.counts[0].last(), 1);

    const SummaryTable table = SummaryTables(document)[kVerdictTable];
    ASSERT_EQ(table.rows.size(), stacked.periods.size());
    const QStringList firstRow = {FormatShortDate(c.first.first), FormatShortDate(c.first.last)};
    const QStringList lastRow = {FormatShortDate(c.last.first), FormatShortDate(c.last.last)};
    EXPECT_EQ(table.rows.first().mid(0, 2), firstRow);
    EXPECT_EQ(table.rows.last().mid(0, 2), lastRow);
    const QString csv = QString::fromUtf8(SummaryCsv(document));
    EXPECT_TRUE(
        csv.contains(QStringLiteral("\r\n") + firstRow.join(QLatin1Char(';')) + QLatin1Char(';')));
    EXPECT_TRUE(
        csv.contains(QStringLiteral("\r\n") + lastRow.join(QLatin1Char(';')) + QLatin1Char(';')));
  }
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
