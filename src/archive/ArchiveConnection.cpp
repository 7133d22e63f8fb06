// Every wait on the database is bounded: a locked SQLite file, a server that
// does not answer or a network that went away ends in an error within
// seconds, and the record stays in the spool for the next try.
#include "archive/ArchiveConnection.h"

#include <QSqlError>
#include <QSqlQuery>

#include "archive/ArchiveLog.h"

namespace kestrova {
namespace {

// How long a write waits for another program's lock on the SQLite file.
const QString kSqliteOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");

// libpq's own options: give up connecting after 3 s; notice a dead peer
// within about 5 s (keepalives while idle, a user timeout while sending).
// No password: libpq takes it from the password or service file.
const QString kPostgresOptions = QStringLiteral(
    "connect_timeout=3;keepalives=1;keepalives_idle=3;keepalives_interval=1;"
    "keepalives_count=2;tcp_user_timeout=5000;application_name=kestrova");

// Write-ahead logging lets the archive window read while a record is
// written; FULL makes every commit durable before it returns, not only safe
// against corruption.
const char* const kSqliteSetUp[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=FULL",
    "PRAGMA foreign_keys=ON",
};

}  // namespace

bool ArchiveEngineAvailable(ArchiveEngine engine) {
  return QSqlDatabase::isDriverAvailable(engine == ArchiveEngine::SQLite ? QStringLiteral("QSQLITE")
                                                                         : QStringLiteral("QPSQL"));
}

ArchiveConnection::ArchiveConnection(const ArchiveSettings& settings, const QString& programFolder)
    // Qt names connections process-wide; two live objects never share an address.
    : name_(QStringLiteral("kestrova-archive-%1").arg(reinterpret_cast<quintptr>(this))),
      engine_(settings.engine) {
  if (engine_ == ArchiveEngine::SQLite) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(programFolder + kSqliteFileName);
    db.setConnectOptions(kSqliteOptions);
  } else {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setConnectOptions(kPostgresOptions);
  }
}

ArchiveConnection::~ArchiveConnection() {
  QSqlDatabase::database(name_, false).close();
  QSqlDatabase::removeDatabase(name_);
}

bool ArchiveConnection::Open() {
  QSqlDatabase db = Database();
  if (!db.open()) {
    qCWarning(archiveLog) << "archive not opened:" << db.lastError().text();
    return false;
  }
  if (engine_ != ArchiveEngine::SQLite) return true;
  for (const char* statement : kSqliteSetUp) {
    QSqlQuery query(db);
    if (!query.exec(QLatin1String(statement))) {
      qCWarning(archiveLog) << statement << "failed:" << query.lastError().text();
      db.close();
      return false;
    }
  }
  return true;
}

QSqlDatabase ArchiveConnection::Database() const { return QSqlDatabase::database(name_, false); }

}  // namespace kestrova
