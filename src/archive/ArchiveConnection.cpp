// Every wait on the database is bounded: a locked SQLite file, a server that
// does not answer or a network that went away ends in an error within
// seconds, and the record stays in the spool for the next try.
#include "archive/ArchiveConnection.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <chrono>

#include "archive/ArchiveLog.h"

namespace kestrova {
namespace {

// How long a write waits for another program's lock on the SQLite file.
// How long a lock another connection holds is waited for, in SQLite's own
// busy handler and, for the one switch it does not wait on, by us.
constexpr std::chrono::milliseconds kSqliteBusyWait{2000};
constexpr std::chrono::milliseconds kSqliteBusyStep{20};
const QString kSqliteOptions =
    QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyWait.count());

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

// A lock another session holds (a lane's writer, an upgrade) is waited for
// this long, then the delivery fails and is tried again. A session of ours
// that a network fault orphaned on the server, still holding its lane's lock
// inside a transaction, is ended by the server after the idle time; our own
// transactions never stand idle between their statements.
const char* const kPostgresSetUp[] = {
    "SET lock_timeout = '5s'",
    "SET idle_in_transaction_session_timeout = '30s'",
};

// Every text the operator types must be storable: only a UTF-8 database
// holds every character, and any other would refuse records for what they
// say ("Иванов ≤ 🚚" in WIN1251).
const QString kUtf8 = QStringLiteral("UTF8");

const QString kServiceKey = QStringLiteral("service");
const QString kTlsModeKey = QStringLiteral("sslmode");
const QString kRootCertificateKey = QStringLiteral("sslrootcert");

}  // namespace

// Qt's driver replaces every ';' of the options with a blank, inside quotes
// too, and converts the whole string with toLocal8Bit() for PQconnectdb: a
// ';' would reach libpq as a blank, a NUL would cut the string short, and a
// character the local encoding lacks would become another. None of these can
// be passed as it is, so none is passed at all.
std::optional<QString> ConninfoValue(const QString& value) {
  if (value.contains(QLatin1Char(';')) || value.contains(QChar(u'\0'))) return std::nullopt;
  if (QString::fromLocal8Bit(value.toLocal8Bit()) != value) return std::nullopt;
  QString quoted = value;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

PostgresParameters PostgresParametersFor(const ArchiveSettings& settings) {
  PostgresParameters parameters;
  // Qt quotes these itself, and leaves an empty one out.
  parameters.host = settings.host;
  parameters.database = settings.database;
  parameters.user = settings.user;
  // A lane without a service always named a port, 5432 unless it chose
  // another; with a service, only a port chosen here overrides the service's.
  if (settings.port) {
    parameters.port = *settings.port;
  } else if (settings.service.isEmpty()) {
    parameters.port = kDefaultPostgresPort;
  }
  parameters.options = kPostgresOptions;
  const auto add = [&parameters](const QString& key, const QString& value) {
    if (value.isEmpty()) return;
    const std::optional<QString> quoted = ConninfoValue(value);
    if (!quoted) {
      parameters.refused.append(key);
      return;
    }
    parameters.options += QLatin1Char(';') + key + QLatin1Char('=') + *quoted;
  };
  if (settings.tlsMode) add(kTlsModeKey, TlsModeWord(*settings.tlsMode));
  add(kRootCertificateKey, settings.rootCertificate);
  add(kServiceKey, settings.service);
  return parameters;
}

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
    const PostgresParameters parameters = PostgresParametersFor(settings);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(parameters.host);
    db.setPort(parameters.port);
    db.setDatabaseName(parameters.database);
    db.setUserName(parameters.user);
    db.setConnectOptions(parameters.options);
    refused_ = parameters.refused;
  }
}

ArchiveConnection::~ArchiveConnection() {
  QSqlDatabase::database(name_, false).close();
  QSqlDatabase::removeDatabase(name_);
}

bool ArchiveConnection::Open() {
  // Without the value it was given, a connection could reach another server
  // or check less than it was told to: better none. Only the keys are logged.
  if (!refused_.isEmpty()) {
    qCWarning(archiveLog)
        << "archive not opened: the settings' values of" << refused_.join(QStringLiteral(", "))
        << "cannot be passed to libpq as they are (a ';', a NUL, or a character the "
           "local encoding lacks)";
    return false;
  }
  QSqlDatabase db = Database();
  if (!db.open()) {
    qCWarning(archiveLog) << "archive not opened:" << db.lastError().text();
    return false;
  }
  const bool ready = engine_ == ArchiveEngine::SQLite ? SetUpSqlite(db) : SetUpPostgres(db);
  if (!ready) db.close();
  return ready;
}

bool ArchiveConnection::SetUpSqlite(QSqlDatabase& db) {
  for (const char* statement : kSqliteSetUp) {
    QSqlQuery query(db);
    if (query.exec(QLatin1String(statement)) || AlreadyWriteAhead(db, statement)) continue;
    qCWarning(archiveLog) << statement << "failed:" << query.lastError().text();
    return false;
  }
  return true;
}

// Another connection opening a new file at the same moment (the spool's
// writer and the delivery, two programs of one folder) may hold it while it
// switches the file to write-ahead logging, and SQLite refuses the switch at
// once instead of waiting as for any other lock: asked again within the
// time a lock is waited for, it finds the file switched, or switches it.
bool ArchiveConnection::AlreadyWriteAhead(QSqlDatabase& db, const char* statement) {
  if (qstrcmp(statement, kSqliteSetUp[0]) != 0) return false;
  const QDeadlineTimer deadline(kSqliteBusyWait);
  while (!deadline.hasExpired()) {
    QThread::msleep(kSqliteBusyStep.count());
    QSqlQuery mode(db);
    if (mode.exec(QLatin1String(statement)) && mode.next() &&
        mode.value(0).toString() == QLatin1String("wal")) {
      return true;
    }
  }
  return false;
}

bool ArchiveConnection::SetUpPostgres(QSqlDatabase& db) {
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("SHOW server_encoding")) || !query.next()) {
    qCWarning(archiveLog) << "archive database's encoding not read:" << query.lastError().text();
    return false;
  }
  const QString encoding = query.value(0).toString();
  if (encoding.compare(kUtf8, Qt::CaseInsensitive) != 0) {
    qCWarning(archiveLog) << "archive database" << db.databaseName() << "is in" << encoding
                          << "; the archive writes only into a UTF8 database";
    refusedEncoding_ = encoding;
    return false;
  }
  for (const char* statement : kPostgresSetUp) {
    if (!query.exec(QLatin1String(statement))) {
      qCWarning(archiveLog) << statement << "failed:" << query.lastError().text();
      return false;
    }
  }
  return true;
}

QSqlDatabase ArchiveConnection::Database() const { return QSqlDatabase::database(name_, false); }

}  // namespace kestrova
