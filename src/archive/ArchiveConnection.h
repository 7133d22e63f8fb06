// One connection to the archive database for the thread that made it (Qt SQL
// connections belong to one thread): opened with our timeouts, closed and
// removed with the object.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "archive/ArchiveSettings.h"

namespace kestrova {

// Whether this computer has Qt's database driver for the engine: a Windows
// desk carries SQLite's alone.
bool ArchiveEngineAvailable(ArchiveEngine engine);

// What Qt's PostgreSQL driver is handed for the settings. A field left empty
// is not passed, so that a service from libpq's service file supplies it
// (libpq lets an explicit parameter win over the service's).
struct PostgresParameters {
  QString host;
  int port = -1;  // Qt's "not passed"
  QString database;
  QString user;
  // For QSqlDatabase::setConnectOptions: our timeouts, then the TLS mode,
  // root certificate and service that are set.
  QString options;
  // The settings' keys whose values could not be passed unchanged; a
  // connection is then not even tried.
  QStringList refused;
};

PostgresParameters PostgresParametersFor(const ArchiveSettings& settings);

// A value in libpq's connection-string form, quoted so that no blank, quote
// or backslash in it can end it or start another option; nothing when
// Qt's driver would change it on the way (below).
std::optional<QString> ConninfoValue(const QString& value);

class ArchiveConnection {
 public:
  // The SQLite file is looked for in the program folder (ending with a separator).
  ArchiveConnection(const ArchiveSettings& settings, const QString& programFolder);
  ~ArchiveConnection();
  ArchiveConnection(const ArchiveConnection&) = delete;
  ArchiveConnection& operator=(const ArchiveConnection&) = delete;

  // Opens the database and sets it up for safe writing; false, with a line in
  // the log, when the database cannot be reached or is one we do not write.
  bool Open();
  QSqlDatabase Database() const;
  ArchiveEngine Engine() const { return engine_; }
  // After a failed Open: the encoding of a PostgreSQL database that is not
  // UTF-8, which the archive refuses to write into; empty otherwise.
  QString RefusedEncoding() const { return refusedEncoding_; }

 private:
  bool SetUpSqlite(QSqlDatabase& db);
  static bool AlreadyWriteAhead(QSqlDatabase& db, const char* statement);
  bool SetUpPostgres(QSqlDatabase& db);

  QString name_;
  ArchiveEngine engine_;
  QStringList refused_;
  QString refusedEncoding_;
};

}  // namespace kestrova
