#include "archive/RecordSelection.h"

#include <QTimeZone>

#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

// The furthest a lane's clock can be from UTC, either way: a lane's day
// starts as early as 14 hours before the UTC midnight of its date and ends as
// late as 12 hours after the next.
constexpr qint64 kLargestOffsetAheadSeconds = 14 * 3600;
constexpr qint64 kLargestOffsetBehindSeconds = 12 * 3600;

const QString kDatePattern = QStringLiteral("yyyy-MM-dd");

QDateTime UtcMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()); }

// UTC texts, which sort in time order, around every moment of the dates in
// any lane's zone: they let the time index serve the range, and the local
// dates then decide.
QString UtcStart(const QDate& from) {
  return from.isValid() ? UtcTimeText(UtcMidnight(from).addSecs(-kLargestOffsetAheadSeconds))
                        : QStringLiteral("0000");
}

QString UtcEnd(const QDate& to) {
  return to.isValid() ? UtcTimeText(UtcMidnight(to.addDays(1)).addSecs(kLargestOffsetBehindSeconds))
                      : QStringLiteral("9999");
}

// The dates as local_time begins with them, "2024-03-15"; an open end
// before or after every one.
QString LocalFrom(const QDate& from) {
  return from.isValid() ? from.toString(kDatePattern) : QStringLiteral("0000");
}

QString LocalTo(const QDate& to) {
  return to.isValid() ? to.toString(kDatePattern) : QStringLiteral("9999");
}

// LIKE's own wildcards in the operator's text are taken literally.
QString ContainsPattern(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace

SelectionCondition ConditionFor(const RecordSelection& selection) {
  // The dates are the lane's own, as the summary's days and the window's
  // times are: a record ended on the lane's 15th is in a selection from the
  // 15th whatever zone this computer is in.
  SelectionCondition condition{
      QStringLiteral("utc_time >= ? AND utc_time < ? AND substr(local_time, 1, 10) >= ?"
                     " AND substr(local_time, 1, 10) <= ? AND search_text LIKE ? ESCAPE '\\'"),
      {UtcStart(selection.from), UtcEnd(selection.to), LocalFrom(selection.from),
       LocalTo(selection.to), ContainsPattern(selection.text.toLower())}};
  if (!selection.lane.isEmpty()) {
    // Written so that no index can serve it: given "computer = ?", SQLite
    // reads the lane's whole chain through the (computer, sequence) key
    // rather than the period through the time index, six times slower for a
    // month. A lane's share of a period is read off the time index instead.
    condition.sql += QStringLiteral(" AND (computer || '') = ?");
    condition.values.append(selection.lane);
  }
  return condition;
}

}  // namespace kestrova
