// "key=value" lines through the program's one text-file reader and writer, so
// a technician can also set up a lane with a text editor.
#include "archive/ArchiveSettings.h"

#include "documents/TextFile.h"

namespace kestrova {
namespace {

const QString kEngineKey = QStringLiteral("engine");
const QString kHostKey = QStringLiteral("host");
const QString kPortKey = QStringLiteral("port");
const QString kDatabaseKey = QStringLiteral("database");
const QString kUserKey = QStringLiteral("user");
const QString kSqliteWord = QStringLiteral("sqlite");
const QString kPostgresWord = QStringLiteral("postgresql");

constexpr int kHighestPort = 65535;

void ApplyLine(ArchiveSettings& settings, const QString& key, const QString& value) {
  if (key == kEngineKey && value == kSqliteWord) settings.engine = ArchiveEngine::SQLite;
  if (key == kEngineKey && value == kPostgresWord) settings.engine = ArchiveEngine::PostgreSQL;
  if (key == kHostKey) settings.host = value;
  if (key == kDatabaseKey) settings.database = value;
  if (key == kUserKey) settings.user = value;
  if (key == kPortKey) {
    bool isNumber = false;
    const int port = value.toInt(&isNumber);
    if (isNumber && port > 0 && port <= kHighestPort) settings.port = port;
  }
}

}  // namespace

ArchiveSettings LoadArchiveSettings(const QString& programFolder) {
  ArchiveSettings settings;
  const auto lines = ReadTextFile(programFolder + kArchiveSettingsFileName);
  if (!lines) return settings;
  for (const QString& line : *lines) {
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    ApplyLine(settings, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  return settings;
}

WriteOutcome SaveArchiveSettings(const QString& programFolder, const ArchiveSettings& settings) {
  const QString engine = settings.engine == ArchiveEngine::PostgreSQL ? kPostgresWord : kSqliteWord;
  return WriteTextFile(
      programFolder + kArchiveSettingsFileName,
      {kEngineKey + QLatin1Char('=') + engine, kHostKey + QLatin1Char('=') + settings.host,
       kPortKey + QLatin1Char('=') + QString::number(settings.port),
       kDatabaseKey + QLatin1Char('=') + settings.database,
       kUserKey + QLatin1Char('=') + settings.user});
}

}  // namespace kestrova
