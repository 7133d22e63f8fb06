/*
 * Turns a SummaryDocument into texts in two parts, the heading fields and a list of tables, which
 * the PDF page and the CSV file then write out. Counting and rounding mostly come from StackDays,
 * KBarsOf and the text helpers of SummaryFigures; here their results are put into rows and
 * columns. The document is only read, so each call builds its result anew. A table is known to
 * callers by its place in the list, so the order in which SummaryTables appends must agree with
 * the k...Table constants.
 */
#include "summary/SummaryDocument.h"

#include <algorithm>

#include "archive/CsvExport.h"
#include "documents/Regional.h"
#include "summary/SummaryFigures.h"

namespace kestrova {
namespace {

const QString kTotal = QStringLiteral("Всего");

// An invalid date stands for an open end, as in StackDays; with both ends open the text is "весь
// архив".
QString PeriodText(const RecordSelection& selection) {
  if (!selection.from.isValid() && !selection.to.isValid()) return QStringLiteral("весь архив");
  const QString from = selection.from.isValid() ? FormatShortDate(selection.from) : QString();
  const QString to = selection.to.isValid() ? FormatShortDate(selection.to) : QString();
  return QStringLiteral("%1 %2 %3 %4")
      .arg(QStringLiteral("с"), from, QStringLiteral("по"), to)
      .simplified();
}

// A chosen lane is named alone. Otherwise the names come from the anchors, so anchors of lanes A
// and B give "все (A, B)", and no anchors give plain "все".
QString LanesText(const SummaryDocument& document) {
  if (!document.selection.lane.isEmpty()) return document.selection.lane;
  QStringList lanes;
  for (const LaneAnchor& anchor : document.summary.anchors) lanes.append(anchor.computer);
  return lanes.isEmpty() ? QStringLiteral("все")
                         : QStringLiteral("все (%1)").arg(lanes.join(QStringLiteral(", ")));
}

// Turns counts[layer][period] on its side: a row for each period, with its two dates, one column
// per layer and the total. Without periods the table keeps its heading and has no rows.
SummaryTable Stacked(const SummaryDocument& document, StackBy by, const QString& title) {
  const StackedCounts stacked =
      StackDays(document.summary.days, document.selection.from, document.selection.to, by);
  // Each period by its first and last day in full: a spreadsheet would read
  // a label such as "01.03" as a date of the current year.
  SummaryTable table{
      title, QStringList{QStringLiteral("с"), QStringLiteral("по")} + stacked.layers, {}, {0, 1}};
  // The total's heading follows the layers, the same order in which each row is filled below.
  table.heading.append(kTotal);
  for (int period = 0; period < stacked.periods.size(); ++period) {
    QStringList row{FormatShortDate(stacked.periods[period].first),
                    FormatShortDate(stacked.periods[period].last)};
    // StackDays puts a day group into one layer only, so the sum counts no test twice: layers of
    // 5, 2 and 1 give 8. Zero settings are included.
    int total = 0;
    for (const QVector<int>& counts : stacked.counts) {
      row.append(QString::number(counts[period]));
      total += counts[period];
    }
    row.append(QString::number(total));
    table.rows.append(row);
  }
  return table;
}

SummaryTable KSteps(const SummaryDocument& document) {
  // Without a norm no empty steps are added to reach it; the rows end with the last step in the
  // distribution.
  const KBars bars = KBarsOf(document.summary.k, std::nullopt);
  SummaryTable table{
      SummaryTableTitle(kKStepsTable),
      {QStringLiteral("K, м-1 от"), QStringLiteral("K, м-1 до"), QStringLiteral("Испытаний")},
      {},
      // Every column a figure.
      {}};
  // KBarsOf always appends the results beyond the scale as its last bar, so this is never negative
  // and last() below has an element even for an empty distribution.
  const int steps = bars.counts.size() - 1;
  for (int i = 0; i < steps; ++i) {
    // The upper end is the next step's lower end: i = 12 gives "1,2" and "1,3". Dividing by 1000.0
    // keeps the fraction that integer division would drop.
    table.rows.append({bars.labels[i], FormatFixed((i + 1) * kKStepThousandths / 1000.0, 1),
                       QString::number(bars.counts[i])});
  }
  // Results beyond the scale have no upper end, so that cell stays empty to keep the count in the
  // third column.
  table.rows.append({bars.labels.last(), QString(), QString::number(bars.counts.last())});
  return table;
}

// The cells after the name must keep the order of kGroupHeading. One unfit of three tests gives
// "33,3"; a group without tests has an empty share, and one without a median an empty last cell.
QStringList GroupRow(const QString& name, const GroupFigures& group) {
  return {name, QString::number(group.tests), UnfitShareText(group), MedianKText(group)};
}

const QStringList kGroupHeading = {QStringLiteral("Испытаний"), QStringLiteral("НЕ ГОДЕН, %"),
                                   QStringLiteral("Медиана K, м-1")};

}  // namespace

// The braces fill SummaryHeading by position, and all its fields have one type, so a swapped pair
// would compile and put a value under the wrong name.
SummaryHeading HeadingOf(const SummaryDocument& document) {
  const QString text = document.selection.text.trimmed();
  return {
      {QStringLiteral("Период"), PeriodText(document.selection)},
      {QStringLiteral("Поиск"), text.isEmpty() ? QStringLiteral("нет") : text},
      {QStringLiteral("Линии"), LanesText(document)},
      {QStringLiteral("Норма"), document.normsLine.trimmed()},
      {QStringLiteral("Составлена"), FormatShortDate(document.made.date()) + QLatin1Char(' ') +
                                         FormatLongTime(document.made.time())},
  };
}

QVector<HeadingField> HeadingFields(const SummaryDocument& document) {
  const SummaryHeading heading = HeadingOf(document);
  return {heading.period, heading.search, heading.lanes, heading.norm, heading.made};
}

QString FieldText(const HeadingField& field) {
  return field.label + QStringLiteral(": ") + field.value;
}

// A number outside the list gives an empty title.
QString SummaryTableTitle(int table) {
  switch (table) {
    case kVerdictTable:
      return QStringLiteral("Испытания: результат");
    case kDecisionTable:
      return QStringLiteral("Испытания: решение");
    case kKStepsTable:
      return QStringLiteral("Распределение K (свободное ускорение)");
    case kMakesTable:
      return QStringLiteral("Марки");
    case kLanesTable:
      return QStringLiteral("Линии");
    case kAnchorsTable:
      return QStringLiteral("Последние записи линий");
  }
  return QString();
}

QVector<SummaryTable> SummaryTables(const SummaryDocument& document) {
  QVector<SummaryTable> tables;
  tables.append(Stacked(document, StackBy::Verdict, SummaryTableTitle(kVerdictTable)));
  tables.append(Stacked(document, StackBy::Decision, SummaryTableTitle(kDecisionTable)));
  tables.append(KSteps(document));

  // With textColumns left out, its default {0} applies: the names stand to the left and the
  // figures to the right.
  SummaryTable makes{
      SummaryTableTitle(kMakesTable), QStringList{QStringLiteral("Марка")} + kGroupHeading, {}};
  for (const GroupFigures& make : document.summary.makes) {
    makes.rows.append(GroupRow(MakeName(make), make));
  }
  // The makes not named one by one share a last row, left out when it would hold no test.
  if (document.summary.otherMakes.tests > 0) {
    makes.rows.append(GroupRow(kOtherMakesName, document.summary.otherMakes));
  }
  tables.append(makes);

  SummaryTable lanes{
      SummaryTableTitle(kLanesTable), QStringList{QStringLiteral("Линия")} + kGroupHeading, {}};
  for (const GroupFigures& lane : document.summary.lanes)
    lanes.rows.append(GroupRow(lane.name, lane));
  tables.append(lanes);

  SummaryTable anchors{SummaryTableTitle(kAnchorsTable),
                       {QStringLiteral("Линия"), QStringLiteral("Запись №"), QStringLiteral("Хэш")},
                       {},
                       {0, 2}};
  for (const LaneAnchor& anchor : document.summary.anchors) {
    // With a lane chosen only its own newest record is listed, matched by the exact name;
    // otherwise every anchor is.
    if (!document.selection.lane.isEmpty() && anchor.computer != document.selection.lane) continue;
    anchors.rows.append({anchor.computer, QString::number(anchor.sequence), anchor.hash});
  }
  tables.append(anchors);
  return tables;
}

// Works on a copy, so the caller's table keeps its empty steps. The count is compared as text in
// the last cell: "0" goes, "10" stays. The row beyond the scale goes too when its count is "0".
// Each row needs at least one cell for last().
SummaryTable StepsHoldingTests(const SummaryTable& kSteps) {
  SummaryTable holding = kSteps;
  holding.rows.erase(
      std::remove_if(holding.rows.begin(), holding.rows.end(),
                     [](const QStringList& row) { return row.last() == QLatin1String("0"); }),
      holding.rows.end());
  return holding;
}

QByteArray SummaryCsv(const SummaryDocument& document) {
  // Every text that came from a keyboard (search, makes, lanes, the norm)
  // goes through CsvTypedText; the program's own words and numbers do not need it.
  QString text = CsvLine({QStringLiteral("Сводка испытаний")});
  for (const HeadingField& field : HeadingFields(document)) {
    text += CsvLine({field.label, CsvTypedText(field.value)});
  }
  for (const SummaryTable& table : SummaryTables(document)) {
    text += CsvLine({}) + CsvLine({table.title}) + CsvLine(table.heading);
    // Taken by value, since the first cell is rewritten before the row is written.
    for (QStringList row : table.rows) {
      // Makes and lanes have their typed names in the first column, so that is the cell passed
      // through CsvTypedText, in every table alike.
      row[0] = CsvTypedText(row[0]);
      text += CsvLine(row);
    }
  }
  return CsvFile(text);
}

}  // namespace kestrova
