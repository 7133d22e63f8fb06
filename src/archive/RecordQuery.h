// What the archive window reads: the table rows that match a filter, and one
// record whole, for its chart and report.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "archive/RecordSelection.h"
#include "archive/StoredRecord.h"

namespace kestrova {

// The window's columns, in its order; each can sort the rows.
enum class RowColumn { Date, VehicleNumber, Make, Owner, Kind, K, N, Verdict, Decision };

struct RowFilter : RecordSelection {
  RowColumn sortColumn = RowColumn::Date;
  Qt::SortOrder sortOrder = Qt::DescendingOrder;
  // The window shows this many at most; ArchiveRows::more says there are more.
  int limit = 1000;
};

struct ArchiveRow {
  QString id;
  QString computer;
  QDateTime endedAt;
  QString vehicleNumber;
  QString make;
  QString owner;
  TestKind kind = TestKind::ZeroSetting;
  std::optional<TestResult> result;
  // As the latest header says; a carried-over one says none.
  QString decision;
  bool headerCarriedOver = false;
};

// The decision as the window and its CSV file show it: a carried-over
// header's is "данные не подтверждены", a zero setting has none.
QString DecisionText(const ArchiveRow& row);

struct ArchiveRows {
  QVector<ArchiveRow> rows;
  bool more = false;
};

// The tests as the window, its CSV file and the summary read them: every
// record with the header of its latest amendment, or its own where nothing
// amended it, under the records table's column names (id, computer,
// sequence, local_time, utc_time, kind, opacity_tenths, k_thousandths,
// verdict, verdict_text, vehicle_number, make, owner, decision, search_text,
// and header_carried_over, 1 where the latest says the header is carried over),
// as the table "tests" of the SELECT this is put before. A carried-over
// header's vehicle fields are empty there, so no search finds the test by them.
QString TestsWithLatestHeader();

// Nothing, with a line in the log, when the database cannot answer.
std::optional<ArchiveRows> QueryRows(const QSqlDatabase& db, const RowFilter& filter);

// The record with its trace points and its amendments; nothing when there is no such record or
// the database cannot answer.
std::optional<StoredRecord> LoadRecord(const QSqlDatabase& db, const QString& id);

}  // namespace kestrova
