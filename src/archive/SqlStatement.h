// Running one statement with bound values, and the write transaction that
// serialises the writers of one lane: the only ways the archive talks SQL.
#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

#include "archive/ArchiveConnection.h"

namespace kestrova {

// Prepares `sql`, binds `values` to its "?" in order and runs it. Nothing,
// with a line in the log, when that fails; `failure`, when given, then says
// why. Values never enter the SQL text.
std::optional<QSqlQuery> RunStatement(const QSqlDatabase& db, const QString& sql,
                                      const QVariantList& values = {},
                                      QSqlError* failure = nullptr);

// A statement prepared once and run with several sets of values, for the
// rows of one record that go in by the hundred.
class PreparedStatement {
 public:
  PreparedStatement(const QSqlDatabase& db, const QString& sql);
  // False, with a line in the log, when preparing or running fails.
  bool Run(const QVariantList& values);
  // Why the last Run failed.
  QSqlError LastError() const { return query_.lastError(); }
  // The query as the last Run left it, to read its rows; the statement is
  // spent after this.
  QSqlQuery TakeQuery() { return std::move(query_); }

 private:
  QSqlQuery query_;
  QString sql_;
  bool prepared_ = false;
};

// Inside a transaction on PostgreSQL: holds the named lock shared until the
// transaction ends, so that the one who takes it alone waits for every
// holder and is waited for. Nothing to do on SQLite, whose writers are one
// at a time anyway. False, with a line in the log, when it was not granted.
bool HoldShared(ArchiveConnection& connection, const QString& lockName);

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
  // `failure`, when given, says why a commit failed (a deferred constraint
  // refuses a record only here).
  bool Commit(QSqlError* failure = nullptr);

 private:
  QSqlDatabase db_;
  bool began_ = false;
};

}  // namespace kestrova
