#include "archive/CsvExport.h"

#include <QStringList>
#include <cstdlib>

#include "documents/OpacityToK.h"

namespace kestrova {
namespace {

const QStringList kHeading = {
    QStringLiteral("Дата"),     QStringLiteral("№ автомобиля"), QStringLiteral("Марка"),
    QStringLiteral("Владелец"), QStringLiteral("Испытание"),    QStringLiteral("K, м-1"),
    QStringLiteral("N, %"),     QStringLiteral("Результат"),    QStringLiteral("Решение"),
};

const QString kSeparator = QStringLiteral(";");
const QString kLineEnd = QStringLiteral("\r\n");

// A field holding the separator, a quote, a line break or edge blanks is
// quoted, its quotes doubled; any other field stands as it is.
QString Field(const QString& text) {
  const bool needsQuotes = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                           text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                           text != text.trimmed();
  if (!needsQuotes) return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A spreadsheet takes a field that begins with one of these as a formula
// (a vehicle number "=HYPERLINK(...)" would run as one); the apostrophe that
// spreadsheets themselves put before such text makes it plain text.
const QString kFormulaStarts = QStringLiteral("=+-@\t\r");

}  // namespace

QString CsvTypedText(const QString& typed) {
  return !typed.isEmpty() && kFormulaStarts.contains(typed.front()) ? QLatin1Char('\'') + typed
                                                                    : typed;
}

// Fixed decimals from the integer itself: no binary fraction to round.
QString CsvDecimal(int scaled, int decimals, const QLocale& locale) {
  int divisor = 1;
  for (int i = 0; i < decimals; ++i) divisor *= 10;
  const int magnitude = std::abs(scaled);
  return (scaled < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / divisor) +
         locale.decimalPoint() +
         QStringLiteral("%1").arg(magnitude % divisor, decimals, 10, QLatin1Char('0'));
}

QString CsvLine(const QStringList& fields) {
  QStringList quoted;
  for (const QString& field : fields) quoted.append(Field(field));
  return quoted.join(kSeparator) + kLineEnd;
}

QByteArray CsvFile(const QString& lines) {
  return QByteArrayLiteral("\xEF\xBB\xBF") + lines.toUtf8();
}

namespace {

QStringList Fields(const ArchiveRow& row, const QLocale& locale) {
  const QString moment = locale.toString(row.endedAt.date(), QLocale::ShortFormat) +
                         QLatin1Char(' ') + row.endedAt.time().toString(QStringLiteral("HH:mm:ss"));
  QStringList fields = {moment, CsvTypedText(row.vehicleNumber), CsvTypedText(row.make),
                        CsvTypedText(row.owner), TestKindText(row.kind)};
  if (row.result) {
    fields << (row.result->kThousandths ? CsvDecimal(*row.result->kThousandths, 3, locale)
                                        : kNoKMark)
           << CsvDecimal(row.result->opacityTenths, 1, locale) << VerdictWord(*row.result);
  } else {
    fields << QString() << QString() << QString();
  }
  // Last, after the columns files of earlier releases had.
  fields << CsvTypedText(DecisionText(row));
  return fields;
}

}  // namespace

QByteArray RowsToCsv(const QVector<ArchiveRow>& rows, const QLocale& locale) {
  QString text = CsvLine(kHeading);
  for (const ArchiveRow& row : rows) text += CsvLine(Fields(row, locale));
  return CsvFile(text);
}

}  // namespace kestrova
