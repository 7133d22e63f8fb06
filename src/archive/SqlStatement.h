// Running one statement with bound values, and the write transaction that
// serialises the writers of one lane: the only ways the archive talks SQL.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

#include "archive/ArchiveConnection.h"

namespace kestrova {

// Prepares `sql`, binds `values` to its "?" in order and runs it. Nothing,
// with a line in the log, when that fails. Values never enter the SQL text.
std::optional<QSqlQuery> RunStatement(const QSqlDatabase& db, const QString& sql,
                                      const QVariantList& values = {});

// A statement prepared once and run with several sets of values, for the
// rows of one record that go in by the hundred.
class PreparedStatement {
 public:
  PreparedStatement(const QSqlDatabase& db, const QString& sql);
  // False, with a line in the log, when preparing or running fails.
  bool Run(const QVariantList& values);
  // The query as the last Run left it, to read its rows; the statement is
  // spent after this.
  QSqlQuery TakeQuery() { return std::move(query_); }

 private:
  QSqlQuery query_;
  QString sql_;
  bool prepared_ = false;
};

// A transaction that holds the named lock until it ends: on PostgreSQL a
// transaction-scoped advisory lock, on SQLite the file's write lock, taken at
// the start (BEGIN IMMEDIATE) so two writers never both read the same chain
// head. Rolled back unless committed.
class WriteTransaction {
 public:
  WriteTransaction(ArchiveConnection& connection, const QString& lockName);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  bool Began() const { return began_; }
  bool Commit();

 private:
  QSqlDatabase db_;
  bool began_ = false;
};

}  // namespace kestrova
