// Elliptic-curve keys: made at once, where RSA keys take the loaded test
// machine seconds. Valid for two days, which no test run outlasts.
#include "archive/TestCertificates.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace kestrova::test {
namespace {

// In milliseconds, for one run of openssl. The three runs that make a set of certificates can take
// up to 90 seconds together.
constexpr int kOpensslPatience = 30000;
const QString kValidDays = QStringLiteral("2");

// openssl chatters on stderr when all is well; its words are shown only
// when it failed.
bool RunOpenssl(const QStringList& arguments) {
  QProcess process;
  // Merged, so that readAll() below returns the error messages along with the ordinary output.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(OpensslProgram(), arguments);
  // The wait has to come first, because exit status and code mean something only once the process
  // has finished. A program that did not start or ran out of time counts as failed.
  const bool succeeded = process.waitForFinished(kOpensslPatience) &&
                         process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!succeeded) std::fputs(process.readAll().constData(), stderr);
  return succeeded;
}

// The arguments that make "openssl req" create a new key and write it to the given file. With
// -nodes the key has no passphrase, so nothing stops to ask for one.
QStringList NewKey(const QString& key) {
  return {QStringLiteral("-newkey"),
          QStringLiteral("ec"),
          QStringLiteral("-pkeyopt"),
          QStringLiteral("ec_paramgen_curve:prime256v1"),
          QStringLiteral("-nodes"),
          QStringLiteral("-keyout"),
          key};
}

}  // namespace

QString OpensslProgram() { return QStandardPaths::findExecutable(QStringLiteral("openssl")); }

std::optional<TestCertificates> MakeTestCertificates(const TempFolder& folder,
                                                     const QString& prefix) {
  // Checked before anything is written, so a machine without openssl gets no half-made files.
  if (OpensslProgram().isEmpty()) return std::nullopt;
  const auto file = [&](const char* name) { return folder.File(prefix + QLatin1String(name)); };
  TestCertificates made{file("root.crt"), {file("server.crt"), file("server.key")}};
  const QString rootKey = file("root.key");
  const QString request = file("server.csr");
  const QString extensions = file("server.ext");
  // "openssl x509 -req" does not take extensions over from the request by default, so the server's
  // are given in a file. Clients compare the host they connect to with subjectAltName, so both the
  // name and the address are listed.
  WriteBytes(extensions,
             "basicConstraints = CA:FALSE\n"
             "keyUsage = critical, digitalSignature, keyEncipherment\n"
             "extendedKeyUsage = serverAuth\n"
             "subjectAltName = DNS:localhost, IP:127.0.0.1\n");
  // The order matters: the first run makes the authority's key and certificate, the second the
  // server's key and request, and the third signs that request with the authority's key. The chain
  // stops at the first failure, since each later step needs the files made before it.
  const bool madeAll =
      RunOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + NewKey(rootKey) +
                 QStringList{QStringLiteral("-out"), made.rootCertificate, QStringLiteral("-days"),
                             kValidDays, QStringLiteral("-subj"),
                             QStringLiteral("/CN=Kestrova test authority ") + prefix,
                             QStringLiteral("-addext"),
                             QStringLiteral("basicConstraints=critical,CA:TRUE"),
                             QStringLiteral("-addext"),
                             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
      RunOpenssl(QStringList{QStringLiteral("req")} + NewKey(made.server.key) +
                 QStringList{QStringLiteral("-out"), request, QStringLiteral("-subj"),
                             QStringLiteral("/CN=localhost")}) &&
      RunOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                  QStringLiteral("-CA"), made.rootCertificate, QStringLiteral("-CAkey"), rootKey,
                  QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                  made.server.certificate, QStringLiteral("-days"), kValidDays,
                  QStringLiteral("-extfile"), extensions});
  if (!madeAll) return std::nullopt;
  return made;
}

}  // namespace kestrova::test
