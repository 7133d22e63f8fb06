// Certificates made for one test with the openssl program: an authority of
// the test's own and a server certificate it signed for localhost and
// 127.0.0.1, so a client can check both the signature and the name.
#pragma once

#include <QString>
#include <optional>

#include "archive/PrivatePostgres.h"
#include "support/TempFolder.h"

namespace kestrova::test {

struct TestCertificates {
  QString rootCertificate;  // the authority's certificate, PEM
  ServerCertificate server;
};

// The openssl program on the PATH; empty when it is not installed.
QString OpensslProgram();
inline const char* const kOpensslPackage = "openssl";

// Makes the files in `folder`, their names starting with `prefix`; nothing
// when openssl is missing or failed.
std::optional<TestCertificates> MakeTestCertificates(const TempFolder& folder,
                                                     const QString& prefix);

}  // namespace kestrova::test
