// The summary as a document: what it covers (period, search, lanes, norm, the
// moment it was made) and its figures as tables of texts, the one source of
// the window's tables, the printed page and the CSV file.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "archive/StationSummary.h"

namespace kestrova {

struct SummaryDocument {
  StationSummary summary;
  RecordSelection selection;
  QString normsLine;
  QDateTime made;
};

// One line of the heading: "Период" and "весь архив".
struct HeadingField {
  QString label;
  QString value;
};

// What a summary covers, each field by name.
struct SummaryHeading {
  HeadingField period;  // "Период"
  HeadingField search;  // "Поиск"
  HeadingField lanes;   // "Линии"
  HeadingField norm;    // "Норма"
  HeadingField made;    // "Составлена"
};

SummaryHeading HeadingOf(const SummaryDocument& document);
// Every field, in the order the page and the CSV file write them.
QVector<HeadingField> HeadingFields(const SummaryDocument& document);
// "Период: весь архив", as the page and the window write a field.
QString FieldText(const HeadingField& field);

struct SummaryTable {
  QString title;
  QStringList heading;
  QVector<QStringList> rows;
  // The columns of names rather than figures.
  QList<int> textColumns = {0};
};

// By period and verdict, by period and decision, the K steps, the makes, the
// lanes, and each lane's newest record (number and hash).
QVector<SummaryTable> SummaryTables(const SummaryDocument& document);

// Their places in the list.
inline constexpr int kVerdictTable = 0;
inline constexpr int kDecisionTable = 1;
inline constexpr int kKStepsTable = 2;
inline constexpr int kMakesTable = 3;
inline constexpr int kLanesTable = 4;
inline constexpr int kAnchorsTable = 5;

// The title of the table at that place, which a chart of the same figures
// carries too.
QString SummaryTableTitle(int table);

// The K steps' table without the steps that hold no test, for a reader
// rather than a spreadsheet.
SummaryTable StepsHoldingTests(const SummaryTable& kSteps);

// The heading and every table in the archive's CSV conventions.
QByteArray SummaryCsv(const SummaryDocument& document);

}  // namespace kestrova
