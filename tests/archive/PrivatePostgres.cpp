// PostgreSQL will not run as root, and the tests do in CI: as root the
// server's programs run as "nobody", in a folder open to every user.
#include "archive/PrivatePostgres.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QVersionNumber>
#include <algorithm>

namespace kestrova::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kPort = 5432;  // alone in its private socket folder, so never taken
const QString kUser = QStringLiteral("kestrova");
const QString kPassword = QStringLiteral("only-in-the-password-file");
const QString kDatabase = QStringLiteral("postgres");
constexpr int kCommandPatience = 60000;

void DropRootForServer() {
  if (geteuid() != 0) return;
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
}

}  // namespace

QString PrivatePostgres::BinaryFolder() {
  const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
  if (!onPath.isEmpty()) return QFileInfo(onPath).absolutePath();
  QDir debian(QStringLiteral("/usr/lib/postgresql"));
  QStringList versions = debian.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
    return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
  });
  for (const QString& version : versions) {
    const QString bin = debian.filePath(version + QStringLiteral("/bin"));
    if (QFileInfo::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
  }
  return {};
}

PrivatePostgres::PrivatePostgres() : binaries_(BinaryFolder()) {
  if (binaries_.isEmpty()) return;
  const QString passwordForInitdb = folder_.File(QStringLiteral("initdb-password"));
  WriteBytes(passwordForInitdb, kPassword.toUtf8() + '\n');
  // Password authentication on the socket too: connecting proves that libpq
  // found the password in its file, since the archive never passes one.
  started_ = Run({binaries_ + QStringLiteral("/initdb"), QStringLiteral("-D"),
                  folder_.File(QStringLiteral("data")), QStringLiteral("-U"), kUser,
                  QStringLiteral("--pwfile=") + passwordForInitdb,
                  QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--no-locale"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")}) &&
             Start();
  const QString passwordFile = folder_.File(QStringLiteral("pgpass"));
  WriteBytes(passwordFile, QStringLiteral("*:*:*:%1:%2\n").arg(kUser, kPassword).toUtf8());
  // libpq ignores a password file that others may read.
  chmod(QFile::encodeName(passwordFile).constData(), S_IRUSR | S_IWUSR);
}

PrivatePostgres::~PrivatePostgres() {
  if (started_) Stop(false);
}

QString PrivatePostgres::Log() const {
  return QString::fromUtf8(ReadBytes(folder_.File(QStringLiteral("server.log"))));
}

ArchiveSettings PrivatePostgres::Settings() const {
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.host = folder_.Path().chopped(1);
  settings.port = kPort;
  settings.database = kDatabase;
  settings.user = kUser;
  return settings;
}

void PrivatePostgres::UsePasswordFile() const {
  qputenv("PGPASSFILE", QFile::encodeName(folder_.File(QStringLiteral("pgpass"))));
}

bool PrivatePostgres::Stop(bool immediate) {
  return Run({PgCtl(), QStringLiteral("stop"), QStringLiteral("-D"),
              folder_.File(QStringLiteral("data")), QStringLiteral("-w"), QStringLiteral("-m"),
              immediate ? QStringLiteral("immediate") : QStringLiteral("fast")});
}

bool PrivatePostgres::Start() {
  // No TCP at all; fsync off, since no test outlives the machine's power.
  const QString serverOptions = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -F")
                                    .arg(folder_.Path().chopped(1))
                                    .arg(kPort);
  return Run({PgCtl(), QStringLiteral("start"), QStringLiteral("-D"),
              folder_.File(QStringLiteral("data")), QStringLiteral("-w"), QStringLiteral("-l"),
              folder_.File(QStringLiteral("server.log")), QStringLiteral("-o"), serverOptions});
}

bool PrivatePostgres::Run(const QStringList& arguments) {
  QProcess process;
  process.setChildProcessModifier(DropRootForServer);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  // The server's programs refuse a working folder they cannot enter.
  process.setWorkingDirectory(folder_.Path());
  process.start(arguments.first(), arguments.mid(1));
  return process.waitForFinished(kCommandPatience) &&
         process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString PrivatePostgres::PgCtl() const { return binaries_ + QStringLiteral("/pg_ctl"); }

}  // namespace kestrova::test
