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
const QString kServiceKey = QStringLiteral("service");
const QString kTlsModeKey = QStringLiteral("sslmode");
const QString kRootCertificateKey = QStringLiteral("sslrootcert");
const QString kSqliteWord = QStringLiteral("sqlite");
const QString kPostgresWord = QStringLiteral("postgresql");

constexpr int kHighestPort = 65535;
// The modes a settings file may name. ApplyLine compares a word with TlsModeWord of each, so a
// mode left out here would be saved but not read back.
constexpr TlsMode kTlsModes[] = {TlsMode::Disable, TlsMode::Require, TlsMode::VerifyFull};

// Takes one key and value, compared case-sensitively. An unknown key or an unknown word changes
// nothing, and of repeated keys the last usable one wins: "port=5433" followed by "port=abc"
// leaves 5433.
void ApplyLine(ArchiveSettings& settings, const QString& key, const QString& value) {
  if (key == kEngineKey && value == kSqliteWord) settings.engine = ArchiveEngine::SQLite;
  if (key == kEngineKey && value == kPostgresWord) settings.engine = ArchiveEngine::PostgreSQL;
  if (key == kHostKey) settings.host = value;
  if (key == kDatabaseKey) settings.database = value;
  if (key == kUserKey) settings.user = value;
  if (key == kServiceKey) settings.service = value;
  if (key == kRootCertificateKey) settings.rootCertificate = value;
  for (const TlsMode mode : kTlsModes) {
    if (key == kTlsModeKey && value == TlsModeWord(mode)) settings.tlsMode = mode;
  }
  if (key == kPortKey) {
    bool isNumber = false;
    const int port = value.toInt(&isNumber);
    // Text that is no number, such as "54x", fails isNumber; "0" and "65536" fail the range. In
    // each case the port keeps its earlier value, or stays unset.
    if (isNumber && port > 0 && port <= kHighestPort) settings.port = port;
  }
}

}  // namespace

QString TlsModeWord(TlsMode mode) {
  switch (mode) {
    case TlsMode::Disable:
      return QStringLiteral("disable");
    case TlsMode::Require:
      return QStringLiteral("require");
    case TlsMode::VerifyFull:
      return QStringLiteral("verify-full");
  }
  // Reached only by a value outside the enumeration; the empty word makes PostgresParametersFor
  // leave the option out.
  return {};
}

ArchiveSettings LoadArchiveSettings(const QString& programFolder) {
  ArchiveSettings settings;
  const auto lines = ReadTextFile(programFolder + kArchiveSettingsFileName);
  if (!lines) return settings;
  for (const QString& line : *lines) {
    // Only the first '=' divides the line, so a value may hold more of them: "host = a=b" gives
    // the key "host" and the value "a=b". Blanks around either part are dropped.
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    ApplyLine(settings, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  return settings;
}

// What is unset leaves its line out, so a lane that never chose a port, a
// service or a TLS mode keeps the file it had.
WriteOutcome SaveArchiveSettings(const QString& programFolder, const ArchiveSettings& settings) {
  const auto line = [](const QString& key, const QString& value) {
    return key + QLatin1Char('=') + value;
  };
  // Engine, host, database and user are written even when empty; an empty value reads back as the
  // empty field it was. A value is written as it stands, and loading trims it, so edge blanks do
  // not survive the round trip.
  QStringList lines{
      line(kEngineKey, settings.engine == ArchiveEngine::PostgreSQL ? kPostgresWord : kSqliteWord),
      line(kHostKey, settings.host)};
  if (settings.port) lines.append(line(kPortKey, QString::number(*settings.port)));
  lines.append(line(kDatabaseKey, settings.database));
  lines.append(line(kUserKey, settings.user));
  if (!settings.service.isEmpty()) lines.append(line(kServiceKey, settings.service));
  if (settings.tlsMode) lines.append(line(kTlsModeKey, TlsModeWord(*settings.tlsMode)));
  if (!settings.rootCertificate.isEmpty()) {
    lines.append(line(kRootCertificateKey, settings.rootCertificate));
  }
  return WriteTextFile(programFolder + kArchiveSettingsFileName, lines);
}

}  // namespace kestrova
