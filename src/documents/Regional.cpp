// Regional formats through QLocale. The pinned locale is process-wide on
// purpose: every text of the program must agree on one separator.
#include "documents/Regional.h"

#include <algorithm>
#include <optional>

namespace kestrova {
namespace {

std::optional<QLocale> pinnedLocale;

constexpr QChar kQuote = u'\'';
constexpr QChar kTimeZoneLetter = u't';

// The long time format minus its time-zone fields ("t", "tt", ...), keeping
// quoted literal text as it is.
QString WithoutTimeZone(const QString& format) {
  QString result;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == kQuote) quoted = !quoted;
    if (!quoted && c == kTimeZoneLetter) continue;
    result.append(c);
  }
  return result.trimmed();
}

bool HasNonZeroDigit(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.digitValue() > 0; });
}

}  // namespace

QLocale RegionalLocale() { return pinnedLocale.value_or(QLocale::system()); }

void PinRegionalLocale(const QLocale& locale) { pinnedLocale = locale; }

QString FormatFixed(double value, int decimals) {
  QLocale locale = RegionalLocale();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  const QString text = locale.toString(value, 'f', decimals);
  // Judged on the rounded text itself, so "-0,0" cannot slip through however
  // close to a rounding boundary the value lies.
  return HasNonZeroDigit(text) ? text : locale.toString(0.0, 'f', decimals);
}

QString FormatShortDate(const QDate& date) {
  return RegionalLocale().toString(date, QLocale::ShortFormat);
}

QString FormatLongTime(const QTime& time) {
  const QLocale locale = RegionalLocale();
  return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

}  // namespace kestrova
