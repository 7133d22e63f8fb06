// The station's archive server in the archive soak: a private PostgreSQL
// server that the lanes reach over TCP with TLS, its tables made by their
// owner, and a role of the lanes' own that may add records but owns nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "archive/ArchiveSettings.h"
#include "archive/PrivatePostgres.h"
#include "archive/TestCertificates.h"
#include "support/TempFolder.h"

namespace kestrova::test {

class SoakServer {
 public:
  // The role every lane of the soak connects as; REVOKE and GRANT name it.
  static inline const QString kLaneRole = QStringLiteral("kestrova_lane");

  // Makes the certificates, starts the server, has the owner make the
  // tables through the archive's own migration, and makes the lanes' role.
  SoakServer();

  // Why the soak cannot run here at all (a package missing), or why its
  // set-up failed; both empty when the server is ready.
  QString Skipped() const { return skipped_; }
  QString Problem() const { return problem_; }

  // Over TCP to 127.0.0.1, the server's certificate checked in full.
  ArchiveSettings Owner() const;
  ArchiveSettings Lane() const;

  PrivatePostgres& Server() { return *server_; }
  QString Log() const { return server_ ? server_->Log() : QString(); }

 private:
  bool MakeLaneRole();

  TempFolder files_;
  std::optional<TestCertificates> certificates_;
  std::unique_ptr<PrivatePostgres> server_;
  QString skipped_;
  QString problem_;
};

}  // namespace kestrova::test
