#include "archive/SqlStatement.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QtEndian>

#include "archive/ArchiveLog.h"

namespace kestrova {
namespace {

// PostgreSQL's advisory locks take a 64-bit key; the first eight bytes of the
// name's SHA-256 give every lane its own. A collision would only make two
// lanes wait for each other, never share a chain.
qint64 LockKey(const QString& lockName) {
  const QByteArray digest = QCryptographicHash::hash(lockName.toUtf8(), QCryptographicHash::Sha256);
  return qFromBigEndian<qint64>(digest.constData());
}

}  // namespace

std::optional<QSqlQuery> RunStatement(const QSqlDatabase& db, const QString& sql,
                                      const QVariantList& values, QSqlError* failure) {
  // PostgreSQL cannot prepare BEGIN or COMMIT; a statement without values
  // has nothing to bind and runs as it is.
  if (values.isEmpty()) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(sql)) return query;
    qCWarning(archiveLog) << "failed:" << sql << query.lastError().text();
    if (failure) *failure = query.lastError();
    return std::nullopt;
  }
  PreparedStatement statement(db, sql);
  if (statement.Run(values)) return statement.TakeQuery();
  if (failure) *failure = statement.LastError();
  return std::nullopt;
}

PreparedStatement::PreparedStatement(const QSqlDatabase& db, const QString& sql)
    : query_(db), sql_(sql) {
  query_.setForwardOnly(true);
  prepared_ = query_.prepare(sql);
  if (!prepared_) qCWarning(archiveLog) << "not prepared:" << sql << query_.lastError().text();
}

bool PreparedStatement::Run(const QVariantList& values) {
  if (!prepared_) return false;
  for (int i = 0; i < values.size(); ++i) query_.bindValue(i, values[i]);
  if (query_.exec()) return true;
  qCWarning(archiveLog) << "failed:" << sql_ << query_.lastError().text();
  return false;
}

bool HoldShared(ArchiveConnection& connection, const QString& lockName) {
  if (connection.Engine() == ArchiveEngine::SQLite) return true;
  return RunStatement(connection.Database(),
                      QStringLiteral("SELECT pg_advisory_xact_lock_shared(?)"), {LockKey(lockName)})
      .has_value();
}

WriteTransaction::WriteTransaction(ArchiveConnection& connection, const QString& lockName)
    : db_(connection.Database()) {
  if (connection.Engine() == ArchiveEngine::SQLite) {
    began_ = RunStatement(db_, QStringLiteral("BEGIN IMMEDIATE")).has_value();
    return;
  }
  // READ COMMITTED whatever the server's default: under REPEATABLE READ the
  // snapshot would be taken by the lock's own statement, before the lock is
  // granted, and the chain's head read after it would be stale.
  began_ = RunStatement(db_, QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED")).has_value();
  if (began_ &&
      !RunStatement(db_, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {LockKey(lockName)})) {
    RunStatement(db_, QStringLiteral("ROLLBACK"));
    began_ = false;
  }
}

WriteTransaction::~WriteTransaction() {
  if (began_) RunStatement(db_, QStringLiteral("ROLLBACK"));
}

bool WriteTransaction::Commit(QSqlError* failure) {
  if (!began_) return false;
  began_ = false;
  if (RunStatement(db_, QStringLiteral("COMMIT"), {}, failure)) return true;
  // SQLite keeps the transaction open after a failed COMMIT (a busy file);
  // PostgreSQL has already ended it and only notes the needless ROLLBACK.
  RunStatement(db_, QStringLiteral("ROLLBACK"));
  return false;
}

}  // namespace kestrova
