/*
 * Makes records with fixed content and, for one engine, a database that tests can query directly.
 * The ArchiveDatabase constructor either leaves usable settings behind or records a problem, so a
 * test checks that first. Rows and Execute each go through Connect and drop their connection on
 * return, so no transaction or session setting carries over between calls. LaneRole builds on
 * Execute and needs the PostgreSQL server running.
 */
#include "archive/ArchiveFixtures.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>

#include "archive/CanonicalForm.h"

namespace kestrova::test {

TestRecord SampleRecord(const QString& computer, const QString& vehicleNumber,
                        int pointsPerMeasurement) {
  TestRecord record;
  record.kind = TestKind::FreeAcceleration;
  // The offset is fixed at 10800 seconds, so this is 07:20:30 UTC whatever time zone the machine
  // is in.
  record.endedAt = QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30), QTimeZone(3 * 3600));
  record.result = TestResult{523, ShownKThousandths(523), 0, QStringLiteral("K = 1,721 м-1 ,")};
  record.instrument = {1, 2, 3};
  record.port = QStringLiteral("COM1");
  record.header.OrgLine1 = QStringLiteral("ООО \"Станция\"");
  record.header.OrgLine2 = QStringLiteral("www.example.com");
  record.header.VehicleNumber = vehicleNumber;
  record.header.Make = QStringLiteral("КАМАЗ");
  record.header.Owner = QStringLiteral("Иванов");
  record.header.Extra = QStringLiteral("цех 2");
  record.header.Vin = QStringLiteral("XTC53215");
  record.header.Decision = QStringLiteral("ГОДЕН");
  record.normsLine = QStringLiteral("K не более 1,5");
  for (int measurement = 1; measurement <= 2; ++measurement) {
    for (int x = 0; x < pointsPerMeasurement; ++x) {
      // With 4 points, measurement 1 gets 100 to 103 and measurement 2 gets 200 to 203, so a point
      // stored under the wrong measurement shows.
      record.tracePoints.push_back({measurement, x, 100 * measurement + x});
    }
  }
  record.programVersion = QStringLiteral("1.0.2");
  record.computer = computer;
  return record;
}

QByteArray Content(const TestRecord& record) {
  // The id and the number are the same on each call, so two results can differ only through the
  // record.
  return CanonicalForm(QStringLiteral("id"), 1, record);
}

QString EngineName(ArchiveEngine engine) {
  return engine == ArchiveEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

ArchiveDatabase::ArchiveDatabase(ArchiveEngine engine) {
  if (engine == ArchiveEngine::SQLite) return;
  if (PrivatePostgres::BinaryFolder().isEmpty()) {
    // Set only here: a server that fails to start leaves a problem without the skip, so that test
    // can fail instead.
    skipped_ = true;
    problem_ = QStringLiteral("PostgreSQL tests need the Debian package %1 (initdb, pg_ctl)")
                   .arg(QLatin1String(PrivatePostgres::kPackage));
    return;
  }
  server_ = std::make_unique<PrivatePostgres>();
  if (!server_->Started()) {
    problem_ = QStringLiteral("the private PostgreSQL server did not start:\n") + server_->Log();
    return;
  }
  server_->UsePasswordFile();
  settings_ = server_->Settings();
}

std::unique_ptr<ArchiveConnection> ArchiveDatabase::Connect() const {
  auto connection = std::make_unique<ArchiveConnection>(settings_, folder_.Path());
  if (!connection->Open()) return nullptr;
  return connection;
}

QList<QStringList> ArchiveDatabase::Rows(const QString& sql) const {
  QList<QStringList> rows;
  const std::unique_ptr<ArchiveConnection> connection = Connect();
  if (!connection) return rows;
  QSqlQuery query(connection->Database());
  // A failed connection or statement gives the same empty list as a query without rows.
  if (!query.exec(sql)) return rows;
  while (query.next()) {
    QStringList row;
    for (int i = 0; i < query.record().count(); ++i) row.append(query.value(i).toString());
    rows.append(row);
  }
  return rows;
}

std::optional<ArchiveSettings> ArchiveDatabase::LaneRole(const QString& role,
                                                         const QStringList& grants) const {
  const QString password = role + QStringLiteral("-password");
  QFile passwordFile(QFile::decodeName(qgetenv("PGPASSFILE")));
  // The role goes into the SQL unquoted, where PostgreSQL folds it to lower case, so it must be
  // lower case already to match the password line and the user below. Appending keeps the lines of
  // earlier roles.
  if (!passwordFile.open(QIODevice::Append) ||
      passwordFile.write(QStringLiteral("*:*:*:%1:%2\n").arg(role, password).toUtf8()) < 0 ||
      !Execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password))) {
    return std::nullopt;
  }
  for (const QString& grant : grants) {
    // A failed grant leaves the role and its password line in place.
    if (!Execute(QStringLiteral("GRANT %1 TO %2").arg(grant, role))) return std::nullopt;
  }
  ArchiveSettings lane = settings_;
  lane.user = role;
  return lane;
}

bool ArchiveDatabase::Execute(const QString& sql) const {
  const std::unique_ptr<ArchiveConnection> connection = Connect();
  if (!connection) return false;
  QSqlQuery query(connection->Database());
  return query.exec(sql);
}

}  // namespace kestrova::test
