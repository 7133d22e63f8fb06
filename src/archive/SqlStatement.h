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
