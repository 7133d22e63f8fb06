// The lanes' role gets what the archive needs today to deliver and to read,
// and nothing to own: the tables are made before any lane connects, by the
// owner, through the same migration a lane would run.
#include "soak/SoakServer.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"

namespace kestrova::test {

namespace {

const QString kLanePassword = QStringLiteral("lane-only-in-the-password-file");

// What a lane does with the tables, and no more: connecting reads the
// version and the additive level; a delivery reads the chain's head and
// whether the record is there already, and puts in the record's row, its
// canonical form and its points, with a carried-over header's amendment
// beside it; the window reads them all. A delivery holds the upgrade's
// advisory lock shared, which takes no right on a table.
const char* const kLaneGrants[] = {
    "GRANT SELECT, INSERT ON records, canonical_forms, trace_points, amendments TO %1",
    "GRANT SELECT ON schema_version, schema_additions TO %1",
};

bool RunOwnerStatement(ArchiveConnection& connection, const QString& sql) {
  QSqlQuery query(connection.Database());
  if (query.exec(sql)) return true;
  qWarning("soak server: %s failed: %s", qPrintable(sql), qPrintable(query.lastError().text()));
  return false;
}

}  // namespace

SoakServer::SoakServer() {
  if (PrivatePostgres::BinaryFolder().isEmpty()) {
    skipped_ = QStringLiteral("the archive soak needs the Debian package %1 (initdb, pg_ctl)")
                   .arg(QLatin1String(PrivatePostgres::kPackage));
    return;
  }
  if (OpensslProgram().isEmpty()) {
    skipped_ = QStringLiteral("the archive soak needs the Debian package %1 (the openssl program)")
                   .arg(QLatin1String(kOpensslPackage));
    return;
  }
  // Only what the soak names takes part: no service or mode of the tester's.
  qunsetenv("PGSERVICE");
  qunsetenv("PGSSLMODE");
  certificates_ = MakeTestCertificates(files_, QStringLiteral("station-"));
  if (!certificates_) {
    problem_ = QStringLiteral("openssl did not make the station's certificates");
    return;
  }
  server_ = std::make_unique<PrivatePostgres>(certificates_->server);
  if (!server_->Started()) {
    problem_ = QStringLiteral("the private PostgreSQL server did not start:\n") + server_->Log();
    return;
  }
  server_->UsePasswordFile();
  ArchiveConnection owner(Owner(), files_.Path());
  if (!owner.Open() || !MigrateSchema(owner)) {
    problem_ = QStringLiteral("the tables' owner could not make the archive's tables");
    return;
  }
  if (!MakeLaneRole()) problem_ = QStringLiteral("the lanes' role could not be made");
}

bool SoakServer::MakeLaneRole() {
  // libpq takes the lanes' password from the file the server's own is in.
  QFile passwordFile(QFile::decodeName(qgetenv("PGPASSFILE")));
  if (!passwordFile.open(QIODevice::Append) ||
      passwordFile.write(QStringLiteral("*:*:*:%1:%2\n").arg(kLaneRole, kLanePassword).toUtf8()) <
          0) {
    return false;
  }
  passwordFile.close();
  ArchiveConnection owner(Owner(), files_.Path());
  if (!owner.Open() ||
      !RunOwnerStatement(
          owner,
          QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(kLaneRole, kLanePassword))) {
    return false;
  }
  for (const char* grant : kLaneGrants) {
    if (!RunOwnerStatement(owner, QString::fromLatin1(grant).arg(kLaneRole))) return false;
  }
  return true;
}

ArchiveSettings SoakServer::Owner() const {
  ArchiveSettings settings = server_->Settings();
  settings.host = QStringLiteral("127.0.0.1");
  settings.tlsMode = TlsMode::VerifyFull;
  settings.rootCertificate = certificates_->rootCertificate;
  return settings;
}

ArchiveSettings SoakServer::Lane() const {
  ArchiveSettings settings = Owner();
  settings.user = kLaneRole;
  return settings;
}

}  // namespace kestrova::test
