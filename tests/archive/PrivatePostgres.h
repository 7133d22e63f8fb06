// A PostgreSQL server of the tests' own: a fresh cluster in a temporary
// folder, reached through a Unix socket there (and, given a certificate,
// over TLS on 127.0.0.1), asking for a password that only a libpq password
// file (PGPASSFILE) supplies.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <optional>

#include "archive/ArchiveSettings.h"
#include "support/TempFolder.h"

namespace kestrova::test {

// What a server shows a TLS client: its certificate and private key, PEM.
struct ServerCertificate {
  QString certificate;
  QString key;
};

class PrivatePostgres {
 public:
  // The folder of initdb and pg_ctl: on the PATH, else Debian's
  // /usr/lib/postgresql/<version>/bin; empty when neither has them.
  static QString BinaryFolder();
  static inline const char* const kPackage = "postgresql";
  // How long a test waits for the server or a delivery to it: a start, a
  // restart after a crash, a lane program's run; only a fault waits this long.
  static constexpr int kPatienceMs = 60000;

  // Makes the cluster and starts the server; Started() says whether it
  // worked. With a certificate the server also listens on 127.0.0.1, on a
  // free port, and takes TCP connections over TLS alone.
  explicit PrivatePostgres(std::optional<ServerCertificate> tls = std::nullopt);
  // Stops the server.
  ~PrivatePostgres();
  PrivatePostgres(const PrivatePostgres&) = delete;
  PrivatePostgres& operator=(const PrivatePostgres&) = delete;

  bool Started() const { return started_; }
  // What went wrong, for a failed start.
  QString Log() const;

  // The archive settings that reach this server: socket folder, port,
  // database and user; no password.
  ArchiveSettings Settings() const;
  // The port of the socket, and on 127.0.0.1 of a server with a certificate.
  int Port() const { return port_; }
  // Sets PGPASSFILE for this process and the programs it starts.
  void UsePasswordFile() const;

  // "immediate" stops the server the way a crash does: no checkpoint, the
  // connections cut.
  bool Stop(bool immediate);
  bool Start();

 private:
  bool Run(const QStringList& arguments);
  QString PgCtl() const;
  bool ServeTls(const ServerCertificate& tls);

  TempFolder folder_;
  QString binaries_;
  int port_;
  bool tcp_ = false;
  bool started_ = false;
};

}  // namespace kestrova::test
