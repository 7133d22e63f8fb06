// Where the archive is kept: the SQLite file in the program folder, or a
// PostgreSQL server shared by the lanes of a station. Its own text file
// beside Kestrova.dat; never a password.
#pragma once

#include <QString>

#include "documents/WriteAside.h"

namespace kestrova {

inline const QString kArchiveSettingsFileName = QStringLiteral("KestrovaArchive.txt");
inline const QString kSqliteFileName = QStringLiteral("Kestrova.db");
inline constexpr int kDefaultPostgresPort = 5432;

enum class ArchiveEngine { SQLite, PostgreSQL };

struct ArchiveSettings {
  ArchiveEngine engine = ArchiveEngine::SQLite;
  // PostgreSQL only. The password is found by libpq itself, in the user's
  // password file (~/.pgpass, PGPASSFILE) or service file (PGSERVICEFILE).
  QString host;  // a name, an address, or a Unix socket folder
  int port = kDefaultPostgresPort;
  QString database;
  QString user;
};

// The settings in the program folder (which ends with a separator): the
// defaults (SQLite) when the file is missing; unknown lines and bad values
// are passed over one by one.
ArchiveSettings LoadArchiveSettings(const QString& programFolder);

WriteOutcome SaveArchiveSettings(const QString& programFolder, const ArchiveSettings& settings);

}  // namespace kestrova
