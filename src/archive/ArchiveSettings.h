// Where the archive is kept: the SQLite file in the program folder, or a
// PostgreSQL server shared by the lanes of a station. Its own text file
// beside Kestrova.dat; never a password.
#pragma once

#include <QString>
#include <optional>

#include "documents/WriteAside.h"

namespace kestrova {

inline const QString kArchiveSettingsFileName = QStringLiteral("KestrovaArchive.txt");
inline const QString kSqliteFileName = QStringLiteral("Kestrova.db");
inline constexpr int kDefaultPostgresPort = 5432;

enum class ArchiveEngine { SQLite, PostgreSQL };

// libpq's sslmode, the three we offer: no TLS, TLS without checking the
// server, TLS with the server's certificate and name checked.
enum class TlsMode { Disable, Require, VerifyFull };

struct ArchiveSettings {
  ArchiveEngine engine = ArchiveEngine::SQLite;
  // PostgreSQL only. The password is found by libpq itself, in the user's
  // password file (~/.pgpass, PGPASSFILE) or service file (PGSERVICEFILE).
  // An empty field, an unset port or mode is not passed on, so a service
  // supplies it; without a service the port is kDefaultPostgresPort.
  QString host;  // a name, an address, or a Unix socket folder
  std::optional<int> port;
  QString database;
  QString user;
  // A service of libpq's service file (pg_service.conf, PGSERVICEFILE).
  QString service;
  // Unset leaves the choice to the service or to libpq ("prefer": TLS when
  // the server offers it), which is how every lane connected before the
  // mode could be set.
  std::optional<TlsMode> tlsMode;
  // The file of the certificate authority that signed the server's
  // certificate; empty for libpq's own (~/.postgresql/root.crt, on Windows
  // %APPDATA%\postgresql\root.crt).
  QString rootCertificate;
};

// The word libpq and the settings file use for the mode.
QString TlsModeWord(TlsMode mode);

// The settings in the program folder (which ends with a separator): the
// defaults (SQLite) when the file is missing; unknown lines and bad values
// are passed over one by one.
ArchiveSettings LoadArchiveSettings(const QString& programFolder);

WriteOutcome SaveArchiveSettings(const QString& programFolder, const ArchiveSettings& settings);

}  // namespace kestrova
