// Numbers, dates and times as the operator's regional settings write them: the
// one place that knows the locale, the decimal separator and the date formats.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace kestrova {

// The locale every formatting call uses: the user's own (QLocale::system())
// unless one was pinned, as the tests do to check Russian and English output.
QLocale RegionalLocale();
void PinRegionalLocale(const QLocale& locale);

// Fixed-point with exactly `decimals` digits, rounded to nearest, with the
// regional decimal separator and no digit grouping. A value that rounds to
// zero carries no minus sign.
QString FormatFixed(double value, int decimals);

// The regional short date, e.g. 15.03.2024 under Russian settings.
QString FormatShortDate(const QDate& date);

// The regional long time: hours, minutes and seconds, without the time-zone
// name that some locales append.
QString FormatLongTime(const QTime& time);

}  // namespace kestrova
