// The archive window's rows as a CSV file that Excel opens as a table under
// Russian regional settings.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QStringList>
#include <QVector>

#include "archive/RecordQuery.h"

namespace kestrova {

// The conventions every CSV file of the archive keeps, for the window's rows
// and the station's summary alike.
// One line: fields holding ";", a quote, a line break or edge blanks quoted
// with their quotes doubled, ";" between, CR LF after.
QString CsvLine(const QStringList& fields);
// A typed text that a spreadsheet would run as a formula, made plain text.
QString CsvTypedText(const QString& typed);
// A number kept as an integer of `decimals` places, with the locale's separator.
QString CsvDecimal(int scaled, int decimals, const QLocale& locale);
// The lines as the file's bytes: UTF-8 with a byte-order mark.
QByteArray CsvFile(const QString& lines);

// UTF-8 with a byte-order mark (without it Excel reads the file in the ANSI
// code page), ";" between fields, CR LF after each line, a heading line, and
// K and N with the locale's decimal separator. Dates and times in the
// locale's short date and a 24-hour time, which Excel takes as dates.
QByteArray RowsToCsv(const QVector<ArchiveRow>& rows, const QLocale& locale);

}  // namespace kestrova
