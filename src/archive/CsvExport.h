// The archive window's rows as a CSV file that Excel opens as a table under
// Russian regional settings.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QVector>

#include "archive/RecordQuery.h"

namespace kestrova {

// UTF-8 with a byte-order mark (without it Excel reads the file in the ANSI
// code page), ";" between fields, CR LF after each line, a heading line, and
// K and N with the locale's decimal separator. Dates and times in the
// locale's short date and a 24-hour time, which Excel takes as dates.
QByteArray RowsToCsv(const QVector<ArchiveRow>& rows, const QLocale& locale);

}  // namespace kestrova
