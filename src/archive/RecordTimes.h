// The two times of a record as the archive writes them: local time with the
// computer's offset from UTC, and UTC, both ISO 8601 to the second.
#pragma once

#include <QDateTime>
#include <QString>

namespace kestrova {

// "2024-03-15T10:20:30+03:00": the wall clock the operator saw, with its offset.
QString LocalTimeText(const QDateTime& moment);

// "2024-03-15T07:20:30Z": fixed width, so texts sort in time order.
QString UtcTimeText(const QDateTime& moment);

// The moment a LocalTimeText names, keeping its offset; invalid for any other text.
QDateTime MomentFromLocalText(const QString& text);

}  // namespace kestrova
