// PostgreSQL will not run as root, and the tests do in CI: as root the
// server's programs run as "nobody", in a folder open to every user.
#include "archive/PrivatePostgres.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

// A port on 127.0.0.1 that nothing listens on now: the system's pick for a
// socket bound to port 0. 0 when there is none.
int FreeTcpPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(probe);
  return bound ? ntohs(address.sin_port) : 0;
}

// The server refuses a key that others may read, or that is not its own
// user's (it runs as "nobody" under root).
bool GiveKeyToServer(const QString& key) {
  const QByteArray name = QFile::encodeName(key);
  if (geteuid() == 0 && chown(name.constData(), kNobody, kNobody) != 0) return false;
  return chmod(name.constData(), S_IRUSR | S_IWUSR) == 0;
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

PrivatePostgres::PrivatePostgres(std::optional<ServerCertificate> tls)
    : binaries_(BinaryFolder()), port_(tls ? FreeTcpPort() : kPort), tcp_(tls.has_value()) {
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
             (!tls || ServeTls(*tls)) && Start();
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
  settings.port = port_;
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
  // TCP only for a server with a certificate; fsync off, since no test
  // outlives the machine's power.
  const QString serverOptions = QStringLiteral("-k %1 -p %2 -c listen_addresses=%3 -F")
                                    .arg(folder_.Path().chopped(1))
                                    .arg(port_)
                                    .arg(tcp_ ? QStringLiteral("127.0.0.1") : QStringLiteral("''"));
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

// TLS on, and TCP connections taken only over TLS, so a client that does
// not ask for it is refused; the socket keeps password authentication.
bool PrivatePostgres::ServeTls(const ServerCertificate& tls) {
  const QString certificate = folder_.File(QStringLiteral("server.crt"));
  const QString key = folder_.File(QStringLiteral("server.key"));
  if (!QFile::copy(tls.certificate, certificate) || !QFile::copy(tls.key, key) ||
      !GiveKeyToServer(key)) {
    return false;
  }
  const QString data = folder_.File(QStringLiteral("data/"));
  QFile configuration(data + QStringLiteral("postgresql.conf"));
  if (!configuration.open(QIODevice::Append)) return false;
  configuration.write(QStringLiteral("ssl = on\nssl_cert_file = '%1'\nssl_key_file = '%2'\n")
                          .arg(certificate, key)
                          .toUtf8());
  configuration.close();
  QFile access(data + QStringLiteral("pg_hba.conf"));
  if (!access.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  access.write(
      "local all all scram-sha-256\n"
      "hostssl all all 127.0.0.1/32 scram-sha-256\n");
  return true;
}

QString PrivatePostgres::PgCtl() const { return binaries_ + QStringLiteral("/pg_ctl"); }

}  // namespace kestrova::test
