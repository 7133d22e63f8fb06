// The station's summary made ready to be drawn and written: the days folded
// into periods of a step that suits the span, the counts stacked by verdict
// or by decision, the K steps up to the norm, percentages and medians as text.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "archive/StationSummary.h"

namespace kestrova {

enum class SummaryStep { Day, Week, Month };

// By day up to a month, by week up to half a year, by month beyond.
SummaryStep StepFor(const QDate& first, const QDate& last);

struct SummaryPeriod {
  QDate first;
  QDate last;
  // "15.03" for a day, "11.03–17.03" for a week, "03.2024" for a month; a
  // month cut short by its days, "15.01–31.01".
  QString label;
};

// From the period holding `first` to the one holding `last`, none left out;
// a week starts on Monday. The first period starts on `first` and the last
// ends on `last`, shorter than their step where these fall inside one. Empty
// when either date is invalid or last < first.
QVector<SummaryPeriod> Periods(const QDate& first, const QDate& last, SummaryStep step);

enum class StackBy { Verdict, Decision };

struct StackedCounts {
  QVector<SummaryPeriod> periods;
  // The layers of each bar, bottom first; only those with a record.
  QStringList layers;
  // counts[layer][period].
  QVector<QVector<int>> counts;
};

// The tests of each period stacked by the instrument's verdict as the result
// line words it, or by the decision in the header; zero settings are a layer
// of their own, the top one, in both. The periods span `from` to `to`, or,
// where one is invalid (that end left open), the first or last day with
// records: an open end is clipped to the records' days as a whole archive is.
StackedCounts StackDays(const QVector<DayGroup>& days, const QDate& from, const QDate& to,
                        StackBy by);

// The K limit a norms line states: its last number, the unit "м-1" aside ("по ГОСТ с наддувом:
// 3,0  м-1" gives 3.0, a decimal point or comma alike); none without one,
// or when it is no K the scale holds (a standard's number or year).
std::optional<double> NormK(const QString& normsLine);

struct KBars {
  // The lower end of each 0,1 m-1 step ("1,2"), then kNoKMark for the
  // results of 100 %.
  QStringList labels;
  QVector<int> counts;
  // Where the norm falls on the bars' axis, a bar i standing at i: the step
  // it starts is norm / 0,1, so it stands at that minus a half. None without
  // a norm.
  std::optional<double> normPosition;
};

// The steps from 0 to the last with a result, or to the norm's when that is
// further, so the norm is always on the chart.
KBars KBarsOf(const KDistribution& k, std::optional<double> norm);

// Numbers with the regional decimal separator.
// "33,3" (per cent, one decimal); "" without tests.
QString UnfitShareText(const GroupFigures& group);
// "1,299" (m-1, three decimals), kNoKMark beyond the scale, "" without results.
QString MedianKText(const GroupFigures& group);
// The make as the summary names it, a make left empty in the header included.
QString MakeName(const GroupFigures& make);
// The makes not named one by one, as the summary calls them.
inline const QString kOtherMakesName = QStringLiteral("Остальные марки");

}  // namespace kestrova
