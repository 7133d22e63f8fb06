// What the archive hands Qt's PostgreSQL driver, read back the way libpq
// reads it: fields left empty are not passed, the port only where no service
// may name it, and no value can end itself early or add an option of its own.
#include <gtest/gtest.h>

#include <QLibrary>
#include <functional>
#include <map>

#include "archive/ArchiveConnection.h"
#include "support/CapturedQtMessages.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using Options = std::map<QString, QString>;

// libpq's own reader of connection strings, loaded at run time: the program
// reaches libpq only through Qt's driver, which is what installs it.
class Libpq {
 public:
  Libpq() : library_(QStringLiteral("pq"), 5) {
    parse_ = reinterpret_cast<Parse>(library_.resolve("PQconninfoParse"));
    free_ = reinterpret_cast<Free>(library_.resolve("PQconninfoFree"));
    freeMemory_ = reinterpret_cast<FreeMemory>(library_.resolve("PQfreemem"));
  }
  bool Loaded() const { return parse_ && free_ && freeMemory_; }

  // The keywords the string sets, with their values; nothing when libpq
  // refuses the string.
  std::optional<Options> Read(const QByteArray& conninfo) const {
    char* error = nullptr;
    Option* options = parse_(conninfo.constData(), &error);
    if (options == nullptr) {
      if (error != nullptr) freeMemory_(error);
      return std::nullopt;
    }
    Options set;
    for (const Option* option = options; option->keyword != nullptr; ++option) {
      if (option->val != nullptr) set[option->keyword] = QString::fromLocal8Bit(option->val);
    }
    free_(options);
    return set;
  }

 private:
  // libpq-fe.h's PQconninfoOption.
  struct Option {
    char* keyword;
    char* envvar;
    char* compiled;
    char* val;
    char* label;
    char* dispchar;
    int dispsize;
  };
  using Parse = Option* (*)(const char*, char**);
  using Free = void (*)(Option*);
  using FreeMemory = void (*)(void*);

  QLibrary library_;
  Parse parse_ = nullptr;
  Free free_ = nullptr;
  FreeMemory freeMemory_ = nullptr;
};

// Qt 6's QPSQL driver turns every ';' of the options into a blank and hands
// the string to PQconnectdb in the local 8-bit encoding.
QByteArray AsQtHandsThemOver(QString options) {
  return options.replace(QLatin1Char(';'), QLatin1Char(' ')).toLocal8Bit();
}

// The options the archive always passes: its bounded waits and its name.
const Options kFixed{{QStringLiteral("connect_timeout"), QStringLiteral("3")},
                     {QStringLiteral("keepalives"), QStringLiteral("1")},
                     {QStringLiteral("keepalives_idle"), QStringLiteral("3")},
                     {QStringLiteral("keepalives_interval"), QStringLiteral("1")},
                     {QStringLiteral("keepalives_count"), QStringLiteral("2")},
                     {QStringLiteral("tcp_user_timeout"), QStringLiteral("5000")},
                     {QStringLiteral("application_name"), QStringLiteral("kestrova")}};

struct ParametersCase {
  const char* name;
  ArchiveSettings settings;
  QString host;
  int port;
  Options added;  // beyond kFixed
  QStringList refused;
};

void PrintTo(const ParametersCase& c, std::ostream* os) { *os << c.name; }

ArchiveSettings Server(std::function<void(ArchiveSettings&)> set) {
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  set(settings);
  return settings;
}

const QString kStation = QStringLiteral("station");
const QString kSslMode = QStringLiteral("sslmode");
const QString kRoot = QStringLiteral("sslrootcert");
const QString kService = QStringLiteral("service");

class ConnectParametersTest : public ::testing::TestWithParam<ParametersCase> {
 protected:
  void SetUp() override {
    if (!libpq_.Loaded()) GTEST_SKIP() << "needs libpq (the Debian package libpq5)";
  }
  Libpq libpq_;
};

TEST_P(ConnectParametersTest, LibpqReadsExactlyWhatWasSet) {
  const ParametersCase& c = GetParam();
  const PostgresParameters parameters = PostgresParametersFor(c.settings);
  EXPECT_EQ(parameters.host, c.host);
  EXPECT_EQ(parameters.port, c.port);
  EXPECT_EQ(parameters.database, c.settings.database);
  EXPECT_EQ(parameters.user, c.settings.user);
  EXPECT_EQ(parameters.refused, c.refused);

  const std::optional<Options> read = libpq_.Read(AsQtHandsThemOver(parameters.options));
  ASSERT_TRUE(read.has_value()) << parameters.options.toStdString();
  Options expected = kFixed;
  expected.insert(c.added.begin(), c.added.end());
  EXPECT_EQ(*read, expected) << parameters.options.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ConnectParametersTest,
    ::testing::Values(
        // A lane as every lane was before: the port is always named.
        ParametersCase{"HostAlone",
                       Server([](ArchiveSettings& s) { s.host = QStringLiteral("db.station"); }),
                       QStringLiteral("db.station"),
                       kDefaultPostgresPort,
                       {},
                       {}},
        ParametersCase{"HostAndMode",
                       Server([](ArchiveSettings& s) {
                         s.host = QStringLiteral("db.station");
                         s.tlsMode = TlsMode::Require;
                       }),
                       QStringLiteral("db.station"),
                       kDefaultPostgresPort,
                       {{kSslMode, QStringLiteral("require")}},
                       {}},
        // The service's host, port and mode must not be overridden by defaults.
        ParametersCase{"ServiceAlone",
                       Server([](ArchiveSettings& s) { s.service = kStation; }),
                       {},
                       -1,
                       {{kService, kStation}},
                       {}},
        ParametersCase{"ServiceWithPortModeAndRoot",
                       Server([](ArchiveSettings& s) {
                         s.service = kStation;
                         s.port = 5433;
                         s.tlsMode = TlsMode::VerifyFull;
                         s.rootCertificate = QStringLiteral("/etc/kestrova/root.crt");
                       }),
                       {},
                       5433,
                       {{kService, kStation},
                        {kSslMode, QStringLiteral("verify-full")},
                        {kRoot, QStringLiteral("/etc/kestrova/root.crt")}},
                       {}},
        ParametersCase{
            "WindowsPathWithBlanksAndAQuote",
            Server([](ArchiveSettings& s) {
              s.tlsMode = TlsMode::Disable;
              s.rootCertificate =
                  QStringLiteral(R"(C:\Program Files\Kestrova\d'Artagnan\root.crt)");
            }),
            {},
            kDefaultPostgresPort,
            {{kSslMode, QStringLiteral("disable")},
             {kRoot, QStringLiteral(R"(C:\Program Files\Kestrova\d'Artagnan\root.crt)")}},
            {}},
        // A backslash last must not escape the closing quote.
        ParametersCase{
            "BackslashLast",
            Server([](ArchiveSettings& s) { s.rootCertificate = QStringLiteral(R"(C:\certs\)"); }),
            {},
            kDefaultPostgresPort,
            {{kRoot, QStringLiteral(R"(C:\certs\)")}},
            {}},
        ParametersCase{"CyrillicPath",
                       Server([](ArchiveSettings& s) {
                         s.rootCertificate = QStringLiteral("/srv/Сертификаты станции/root.crt");
                       }),
                       {},
                       kDefaultPostgresPort,
                       {{kRoot, QStringLiteral("/srv/Сертификаты станции/root.crt")}},
                       {}},
        // A hand-edited line trying to weaken the mode stays one value.
        ParametersCase{"ValueThatTriesToAddAnOption",
                       Server([](ArchiveSettings& s) {
                         s.tlsMode = TlsMode::VerifyFull;
                         s.rootCertificate = QStringLiteral("/tmp/a.crt' sslmode='disable");
                       }),
                       {},
                       kDefaultPostgresPort,
                       {{kSslMode, QStringLiteral("verify-full")},
                        {kRoot, QStringLiteral("/tmp/a.crt' sslmode='disable")}},
                       {}},
        // Qt's driver would turn the ';' into a blank: not passed at all.
        ParametersCase{"SemicolonIsRefused",
                       Server([](ArchiveSettings& s) {
                         s.service = QStringLiteral("station;host=elsewhere");
                         s.tlsMode = TlsMode::Require;
                       }),
                       {},
                       -1,
                       {{kSslMode, QStringLiteral("require")}},
                       {kService}},
        ParametersCase{"NulIsRefused",
                       Server([](ArchiveSettings& s) {
                         s.rootCertificate =
                             QStringLiteral("/tmp/a.crt") + QChar(u'\0') + QStringLiteral("x");
                       }),
                       {},
                       kDefaultPostgresPort,
                       {},
                       {kRoot}}),
    [](const auto& info) { return std::string(info.param.name); });

// A value that cannot be passed keeps the connection from being tried: the
// lane would otherwise reach another server or check less than it was told.
// The log names the key, never the value.
TEST(ArchiveConnectionTest, RefusedValueIsNotTriedAndNotLogged) {
  test::TempFolder folder;
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.host = folder.Path().chopped(1);  // no server there either way
  settings.service = QStringLiteral("secret-station;sslmode=disable");
  test::CapturedQtMessages log;
  ArchiveConnection connection(settings, folder.Path());
  EXPECT_FALSE(connection.Open());
  const QStringList lines = log.In("kestrova.archive");
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(QStringLiteral("service"))) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(QStringLiteral("secret"))) << lines[0].toStdString();
}

}  // namespace
}  // namespace kestrova
