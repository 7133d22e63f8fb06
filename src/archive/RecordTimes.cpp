// Both texts are built field by field rather than by Qt's ISO output, whose
// spelling of a zero offset ("Z" or "+00:00") depends on how the QDateTime
// was made; a hashed text must not.
#include "archive/RecordTimes.h"

#include <cstdlib>

namespace kestrova {
namespace {

const QString kSecondsPattern = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString OffsetText(int offsetSeconds) {
  const int minutes = std::abs(offsetSeconds) / 60;
  return QStringLiteral("%1%2:%3")
      .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString LocalTimeText(const QDateTime& moment) {
  return moment.toString(kSecondsPattern) + OffsetText(moment.offsetFromUtc());
}

QString UtcTimeText(const QDateTime& moment) {
  return moment.toUTC().toString(kSecondsPattern) + QLatin1Char('Z');
}

QDateTime MomentFromLocalText(const QString& text) {
  QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
  // Only our own spelling counts: a text that reads back differently would
  // give a different hash.
  if (!moment.isValid() || LocalTimeText(moment) != text) return {};
  return moment;
}

}  // namespace kestrova
