#include "summary/SummaryFigures.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "documents/OpacityToK.h"
#include "documents/Regional.h"
#include "documents/ReportHeader.h"
#include "documents/ResultText.h"

namespace kestrova {
namespace {

// Longest spans, both ends included, shown by day and by week: at most 31 daily bars, and at most
// 27 weekly ones, as 183 days are 26 weeks and a day. Both stay under a year, so a label of day
// and month cannot repeat within one chart.
constexpr int kDaysByDay = 31;
constexpr int kDaysByWeek = 183;
constexpr double kStepK = kKStepThousandths / 1000.0;

// The layers of the stacked periods beside the verdicts' and decisions' own
// words.
const QString kZeroSettingLayer = QStringLiteral("Установка нуля");
const QString kNoDecisionLayer = QStringLiteral("без решения");
const QString kValidLayer = QStringLiteral("действителен");
// A make left empty in the header.
const QString kEmptyMakeName = QStringLiteral("(марка не указана)");

QDate PeriodStart(const QDate& day, SummaryStep step) {
  switch (step) {
    case SummaryStep::Day:
      return day;
    case SummaryStep::Week:
      // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) moves back two days
      // to its Monday.
      return day.addDays(1 - day.dayOfWeek());
    case SummaryStep::Month:
      return QDate(day.year(), day.month(), 1);
  }
  return day;
}

// Expects a date from PeriodStart. Adding a month to the 1st gives the 1st again, while a later
// day could be cut to the end of a short month.
QDate NextStart(const QDate& start, SummaryStep step) {
  switch (step) {
    case SummaryStep::Day:
      return start.addDays(1);
    case SummaryStep::Week:
      return start.addDays(7);
    case SummaryStep::Month:
      return start.addMonths(1);
  }
  return start.addDays(1);
}

// A month cut short by the selection is named by its days, so that a bar of
// half a month is not read as the whole month's.
QString PeriodLabel(const QDate& first, const QDate& last, SummaryStep step, bool whole) {
  const QString dayMonth = QStringLiteral("dd.MM");
  if (step == SummaryStep::Month && whole) return first.toString(QStringLiteral("MM.yyyy"));
  if (first == last) return first.toString(dayMonth);
  return first.toString(dayMonth) + QChar(0x2013) + last.toString(dayMonth);
}

// The verdict's layer as the result line words it; the order of the layers
// is the order of these words.
QString VerdictLayer(const DayGroup& day) {
  // Tested before decoding, so a zero setting's verdict code is never read.
  if (day.kind == TestKind::ZeroSetting) return kZeroSettingLayer;
  const TestCycle cycle =
      day.kind == TestKind::MaxSpeed ? TestCycle::MaxSpeed : TestCycle::FreeAccel;
  const Verdict verdict = DecodeVerdict(cycle, day.verdict);
  if (verdict == Verdict::Valid) return kValidLayer;
  // The code stays in the name, so different unknown codes get layers of their own.
  if (verdict == Verdict::Unknown) return QStringLiteral("код %1").arg(day.verdict);
  return RejectionText(verdict).trimmed();
}

// Only the three known decisions match, apart from surrounding spaces; an empty or any other text
// counts as no decision.
QString DecisionLayer(const DayGroup& day) {
  if (day.kind == TestKind::ZeroSetting) return kZeroSettingLayer;
  for (const QString& decision : {kDecisionFit, kDecisionUnfit, kDecisionRework}) {
    if (day.decision.trimmed() == decision) return decision;
  }
  return kNoDecisionLayer;
}

QStringList LayerOrder(StackBy by) {
  if (by == StackBy::Decision) {
    return {kDecisionFit, kDecisionUnfit, kDecisionRework, kNoDecisionLayer, kZeroSettingLayer};
  }
  // Layers are matched by text, so these must be trimmed just as VerdictLayer trims them, or one
  // verdict would appear as two layers.
  return {kValidLayer, RejectionText(Verdict::DecreasingSequence).trimmed(),
          RejectionText(Verdict::ZoneExceeded).trimmed()};
}

}  // namespace

SummaryStep StepFor(const QDate& first, const QDate& last) {
  // daysTo() leaves out one end: dates 30 days apart span 31 days and are still shown by day, one
  // more day gives weeks.
  const qint64 days = first.daysTo(last) + 1;
  if (days <= kDaysByDay) return SummaryStep::Day;
  if (days <= kDaysByWeek) return SummaryStep::Week;
  return SummaryStep::Month;
}

QVector<SummaryPeriod> Periods(const QDate& first, const QDate& last, SummaryStep step) {
  QVector<SummaryPeriod> periods;
  if (!first.isValid() || !last.isValid() || last < first) return periods;
  for (QDate start = PeriodStart(first, step); start <= last; start = NextStart(start, step)) {
    const QDate end = NextStart(start, step).addDays(-1);
    // The first and the last period hold only the days chosen: a row
    // "01.01–31.01" for a selection from the 15th would claim a fortnight
    // that was never counted.
    const QDate shownFirst = std::max(start, first);
    const QDate shownLast = std::min(end, last);
    periods.append(
        {shownFirst, shownLast,
         PeriodLabel(shownFirst, shownLast, step, shownFirst == start && shownLast == end)});
  }
  return periods;
}

// A given bound is kept even where no tests lie near it, so empty periods still show. An open
// bound becomes the earliest or latest day in the data; with no data it stays invalid and the
// result is empty.
StackedCounts StackDays(const QVector<DayGroup>& days, const QDate& from, const QDate& to,
                        StackBy by) {
  StackedCounts stacked;
  QDate first = from;
  QDate last = to;
  for (const DayGroup& day : days) {
    if (!from.isValid() && (!first.isValid() || day.day < first)) first = day.day;
    if (!to.isValid() && (!last.isValid() || day.day > last)) last = day.day;
  }
  stacked.periods = Periods(first, last, StepFor(first, last));
  if (stacked.periods.isEmpty()) return stacked;

  // Layers in their fixed order, then any other verdict code as it comes,
  // and zero settings on top.
  const auto layerOf = by == StackBy::Verdict ? VerdictLayer : DecisionLayer;
  QStringList order = LayerOrder(by);
  for (const DayGroup& day : days) {
    const QString layer = layerOf(day);
    // The zero setting is held back here and added after the loop, so that a code met later cannot
    // land above it.
    if (!order.contains(layer) && layer != kZeroSettingLayer) order.append(layer);
  }
  if (!order.contains(kZeroSettingLayer)) order.append(kZeroSettingLayer);

  // Indexed by layer, then by period.
  QVector<QVector<int>> counts(order.size(), QVector<int>(stacked.periods.size(), 0));
  for (const DayGroup& day : days) {
    const auto period = std::find_if(
        stacked.periods.cbegin(), stacked.periods.cend(),
        [&](const SummaryPeriod& p) { return p.first <= day.day && day.day <= p.last; });
    // A day outside every period is left out of the counts.
    if (period == stacked.periods.cend()) continue;
    // indexOf() always finds the layer, because the first pass added every layer that layerOf
    // returns for these days.
    counts[order.indexOf(layerOf(day))][period - stacked.periods.cbegin()] += day.count;
  }
  // Layers and counts are appended together, so equal indices keep belonging together.
  for (int i = 0; i < order.size(); ++i) {
    if (std::any_of(counts[i].cbegin(), counts[i].cend(), [](int count) { return count > 0; })) {
      stacked.layers.append(order[i]);
      stacked.counts.append(counts[i]);
    }
  }
  return stacked;
}

// Takes the last number in the line: "K 1,5 м-1" loses its unit and leaves "1,5", read as 1.5. If
// that last number is out of range there is no norm; earlier numbers are not tried.
std::optional<double> NormK(const QString& normsLine) {
  static const QRegularExpression number(QStringLiteral("\\d+(?:[.,]\\d+)?"));
  // The unit's "-1" ("м-1", "m-1") is not a number of the norm.
  static const QRegularExpression unit(QStringLiteral("[мmМM]\\s*-\\s*1(?!\\d)"));
  // Without this the 1 of the unit would be the last number and be taken for the limit.
  const QString line = QString(normsLine).remove(unit);
  QString last;
  for (auto it = number.globalMatch(line); it.hasNext();) last = it.next().captured();
  if (last.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = QString(last).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  // A year or a standard's number ("ГОСТ 33997-2016") is no K limit.
  if (!ok || value <= 0 || value > kKSteps * kStepK) return std::nullopt;
  return value;
}

// Bar i covers K from i to i + 1 steps and is drawn centred on i, so its left edge is at i - 0.5.
// Labels and counts have equal length, and their last entry is always the results beyond the
// scale.
KBars KBarsOf(const KDistribution& k, std::optional<double> norm) {
  KBars bars;
  int steps = k.counts.size();
  if (norm) {
    // A norm of 10 steps lands at 9.5, the border between bars 9 and 10.
    bars.normPosition = *norm / kStepK - 0.5;
    // Adds empty steps so that a bar stands to the right of the norm: 10 steps need 11 bars. The
    // small subtraction keeps a quotient a hair above 10 from being rounded up to 11.
    steps = std::max(steps, static_cast<int>(std::ceil(*norm / kStepK - 1e-9)) + 1);
  }
  for (int i = 0; i < steps; ++i) {
    bars.labels.append(FormatFixed(i * kStepK, 1));
    bars.counts.append(i < k.counts.size() ? k.counts[i] : 0);
  }
  bars.labels.append(kNoKMark);
  bars.counts.append(k.beyondScale);
  return bars;
}

QString UnfitShareText(const GroupFigures& group) {
  // Avoids dividing by zero; an empty text also differs from a real share of 0.
  if (group.tests == 0) return QString();
  return FormatFixed(100.0 * group.unfit / group.tests, 1);
}

// Three cases: no median gives an empty text, one beyond the scale gives the mark, and 1234
// thousandths are written as 1.234 with three decimals.
QString MedianKText(const GroupFigures& group) {
  if (!group.medianK) return QString();
  if (group.medianK->beyondScale) return kNoKMark;
  return FormatFixed(group.medianK->thousandths / 1000.0, 3);
}

QString MakeName(const GroupFigures& make) {
  // Trimming only decides whether the name is blank; a name that is not blank is returned as it
  // was stored.
  return make.name.trimmed().isEmpty() ? kEmptyMakeName : make.name;
}

}  // namespace kestrova
