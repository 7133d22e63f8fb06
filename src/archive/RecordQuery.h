// What the archive window reads: the table rows that match a filter, and one
// record whole, for its chart and report.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "archive/StoredRecord.h"

namespace kestrova {

// The window's columns, in its order; each can sort the rows.
enum class RowColumn { Date, VehicleNumber, Make, Owner, Kind, K, N, Verdict };

// Which records the window and the station's summary look at.
struct RecordSelection {
  // Found anywhere in the vehicle number, the make or the owner, whatever the
  // letter case; empty matches every record.
  QString text;
  // Local dates, both included; an invalid date leaves that end open.
  QDate from;
  QDate to;
  // One lane's records; empty for every lane.
  QString lane;
};

// The selection as a WHERE condition with its values, for any query on the
// records table. The date range reads the time index.
struct SelectionCondition {
  QString sql;
  QVariantList values;
};
SelectionCondition ConditionFor(const RecordSelection& selection);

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
};

struct ArchiveRows {
  QVector<ArchiveRow> rows;
  bool more = false;
};

// Nothing, with a line in the log, when the database cannot answer.
std::optional<ArchiveRows> QueryRows(const QSqlDatabase& db, const RowFilter& filter);

// The record with its trace points; nothing when there is no such record or
// the database cannot answer.
std::optional<StoredRecord> LoadRecord(const QSqlDatabase& db, const QString& id);

}  // namespace kestrova
