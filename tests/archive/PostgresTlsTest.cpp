// The archive on a server that takes TCP connections over TLS alone, its
// certificate signed by an authority the test made: each TLS mode with the
// right root certificate, another one and none, and a lane set up by a
// service of libpq's service file (PGSERVICEFILE).
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <functional>

#include "archive/Archive.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveFixtures.h"
#include "archive/Spool.h"
#include "archive/TestCertificates.h"
#include "archive/Verification.h"

namespace kestrova {
namespace {

using test::PrivatePostgres;
using test::SampleRecord;
using test::TempFolder;
using test::TestCertificates;

constexpr ArchiveTimings kTlsRetries{std::chrono::milliseconds(200),
                                     std::chrono::milliseconds(500)};
const QString kServiceName = QStringLiteral("kestrova-station");

// One variable of the environment set, or unset, for a while; what was
// there before comes back with the object's end.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<QByteArray> value)
      : name_(name),
        before_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
    Put(value);
  }
  ~ScopedEnvironment() { Put(before_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Put(const std::optional<QByteArray>& value) const {
    if (value) {
      qputenv(name_, *value);
    } else {
      qunsetenv(name_);
    }
  }

  const char* name_;
  std::optional<QByteArray> before_;
};

// What became of one record handed to an archive.
struct Outcome {
  bool delivered = false;
  int spooled = 0;   // records left in the program folder's spool
  int archived = 0;  // records of the lane in the database
};

// One server and its certificates for the whole suite: a cluster takes
// seconds to make.
class PostgresTlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skipped_.clear();
    problem_.clear();
    if (PrivatePostgres::BinaryFolder().isEmpty()) {
      skipped_ = QStringLiteral("PostgreSQL tests need the Debian package %1 (initdb, pg_ctl)")
                     .arg(QLatin1String(PrivatePostgres::kPackage));
      return;
    }
    if (test::OpensslProgram().isEmpty()) {
      skipped_ = QStringLiteral("TLS tests need the Debian package %1 (the openssl program)")
                     .arg(QLatin1String(test::kOpensslPackage));
      return;
    }
    files_ = std::make_unique<TempFolder>();
    // Only what a test names takes part: no mode, root certificate or
    // service from the tester's environment, and no root.crt from his home
    // (libpq's default root file).
    environment_.push_back(std::make_unique<ScopedEnvironment>("PGSSLMODE", std::nullopt));
    environment_.push_back(std::make_unique<ScopedEnvironment>("PGSERVICE", std::nullopt));
    environment_.push_back(std::make_unique<ScopedEnvironment>(
        "PGSSLROOTCERT", QFile::encodeName(files_->File(QStringLiteral("no-root.crt")))));
    station_ = test::MakeTestCertificates(*files_, QStringLiteral("station-"));
    other_ = test::MakeTestCertificates(*files_, QStringLiteral("other-"));
    if (!station_ || !other_) {
      problem_ = QStringLiteral("openssl did not make the test's certificates");
      return;
    }
    server_ = std::make_unique<PrivatePostgres>(station_->server);
    if (!server_->Started()) {
      problem_ = QStringLiteral("the private PostgreSQL server did not start:\n") + server_->Log();
      return;
    }
    server_->UsePasswordFile();
  }

  static void TearDownTestSuite() {
    server_.reset();
    station_.reset();
    other_.reset();
    environment_.clear();
    files_.reset();
  }

  void SetUp() override {
    if (!skipped_.isEmpty()) GTEST_SKIP() << skipped_.toStdString();
    ASSERT_TRUE(problem_.isEmpty()) << problem_.toStdString();
  }

  // The server over TCP on 127.0.0.1, never through its socket.
  static ArchiveSettings OverTcp() {
    ArchiveSettings settings = server_->Settings();
    settings.host = QStringLiteral("127.0.0.1");
    return settings;
  }

  // Hands one record of `lane` to an archive in a fresh program folder and
  // waits until it is delivered or the archive has given up on the server.
  static Outcome Hand(const ArchiveSettings& settings, const QString& lane) {
    Outcome outcome;
    TempFolder folder;
    {
      Archive archive(folder.Path(), settings, kTlsRetries);
      QSignalSpy delivered(&archive, &Archive::RecordDelivered);
      QSignalSpy availability(&archive, &Archive::AvailabilityChanged);
      archive.Append(SampleRecord(lane, QStringLiteral("А001АА77")));
      EXPECT_TRUE(QTest::qWaitFor([&] { return !delivered.isEmpty() || !availability.isEmpty(); },
                                  test::PrivatePostgres::kPatienceMs));
      outcome.delivered = !delivered.isEmpty();
    }
    // The archive has ended: its spool holds whatever was not delivered.
    outcome.spooled = Spool(folder.Path()).Waiting().size();
    outcome.archived = ArchivedRecords(lane);
    return outcome;
  }

  // Counted over a connection of the suite's own, checked in full.
  static int ArchivedRecords(const QString& lane) {
    ArchiveSettings checked = OverTcp();
    checked.tlsMode = TlsMode::VerifyFull;
    checked.rootCertificate = station_->rootCertificate;
    TempFolder folder;
    ArchiveConnection connection(checked, folder.Path());
    if (!connection.Open()) {
      ADD_FAILURE() << "the suite's own connection failed";
      return -1;
    }
    QSqlQuery query(connection.Database());
    query.prepare(QStringLiteral("SELECT count(*) FROM records WHERE computer = ?"));
    query.addBindValue(lane);
    // No table yet: no archive has reached the server so far.
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
  }

  static inline std::unique_ptr<TempFolder> files_;
  static inline std::vector<std::unique_ptr<ScopedEnvironment>> environment_;
  static inline std::optional<TestCertificates> station_;
  static inline std::optional<TestCertificates> other_;
  static inline std::unique_ptr<PrivatePostgres> server_;
  static inline QString skipped_;
  static inline QString problem_;
};

enum class Root { None, Station, Other };

struct TlsCase {
  const char* name;
  std::optional<TlsMode> mode;
  Root root;
  bool delivered;
};

void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class PostgresTlsModeTest : public PostgresTlsTest,
                            public ::testing::WithParamInterface<TlsCase> {};

// The server demands TLS and shows a certificate for 127.0.0.1 from the
// station's authority. A record is delivered only over TLS, and only when a
// root certificate the lane was given (or the mode) does not reject the
// server's; otherwise it stays in the spool.
TEST_P(PostgresTlsModeTest, DeliversOnlyWhenTheModeAndRootAcceptTheServer) {
  const TlsCase& c = GetParam();
  ArchiveSettings settings = OverTcp();
  settings.tlsMode = c.mode;
  if (c.root == Root::Station) settings.rootCertificate = station_->rootCertificate;
  if (c.root == Root::Other) settings.rootCertificate = other_->rootCertificate;
  const QString lane = QStringLiteral("TLS-") + QLatin1String(c.name);

  const Outcome outcome = Hand(settings, lane);
  EXPECT_EQ(outcome.delivered, c.delivered);
  EXPECT_EQ(outcome.spooled, c.delivered ? 0 : 1);
  EXPECT_EQ(outcome.archived, c.delivered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    PostgresModes, PostgresTlsModeTest,
    ::testing::Values(
        TlsCase{"VerifyFullWithTheStationsRoot", TlsMode::VerifyFull, Root::Station, true},
        TlsCase{"VerifyFullWithAnotherRoot", TlsMode::VerifyFull, Root::Other, false},
        TlsCase{"VerifyFullWithoutARoot", TlsMode::VerifyFull, Root::None, false},
        // libpq checks the signature against a root it was given.
        TlsCase{"RequireWithAnotherRoot", TlsMode::Require, Root::Other, false},
        TlsCase{"RequireWithoutARoot", TlsMode::Require, Root::None, true},
        TlsCase{"DisableToAServerThatDemandsTls", TlsMode::Disable, Root::None, false},
        // The mode a file without the line has: TLS when offered.
        TlsCase{"NotSetWithoutARoot", std::nullopt, Root::None, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A record delivered over verify-full is whole and in its chain.
TEST_F(PostgresTlsTest, RecordDeliveredOverVerifiedTlsIsIntact) {
  ArchiveSettings settings = OverTcp();
  settings.tlsMode = TlsMode::VerifyFull;
  settings.rootCertificate = station_->rootCertificate;
  const QString lane = QStringLiteral("TLS-INTACT");
  ASSERT_TRUE(Hand(settings, lane).delivered);

  TempFolder folder;
  ArchiveConnection connection(settings, folder.Path());
  ASSERT_TRUE(connection.Open());
  const std::optional<Verification> verification = VerifyArchive(connection.Database());
  ASSERT_TRUE(verification.has_value());
  EXPECT_TRUE(verification->Intact());
  const auto checked = std::find_if(verification->lanes.begin(), verification->lanes.end(),
                                    [&](const LaneVerification& l) { return l.computer == lane; });
  ASSERT_NE(checked, verification->lanes.end());
  EXPECT_EQ(checked->records, 1);
}

struct ServiceCase {
  const char* name;
  // What the lane's own file adds; given a root certificate the server's
  // authority did not make.
  std::function<void(ArchiveSettings&, const QString& otherRoot)> lane;
  bool delivered;
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class PostgresServiceTest : public PostgresTlsTest,
                            public ::testing::WithParamInterface<ServiceCase> {};

// The service names the server's port (not 5432), its address, database,
// user, verify-full and the station's root. A lane that names only the
// service reaches the server through it; a field the lane sets wins over the
// service's.
TEST_P(PostgresServiceTest, ServiceFileSuppliesWhatTheLaneLeavesEmpty) {
  const ArchiveSettings server = server_->Settings();
  const QString serviceFile = files_->File(QStringLiteral("pg_service.conf"));
  test::WriteBytes(serviceFile, QStringLiteral("# the station's archive\n"
                                               "[%1]\nhost=127.0.0.1\nport=%2\ndbname=%3\n"
                                               "user=%4\nsslmode=verify-full\nsslrootcert=%5\n")
                                    .arg(kServiceName)
                                    .arg(server_->Port())
                                    .arg(server.database, server.user, station_->rootCertificate)
                                    .toUtf8());
  const ScopedEnvironment serviceFileVariable("PGSERVICEFILE", QFile::encodeName(serviceFile));

  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.service = kServiceName;
  GetParam().lane(settings, other_->rootCertificate);
  const QString lane = QStringLiteral("SERVICE-") + QLatin1String(GetParam().name);

  const Outcome outcome = Hand(settings, lane);
  EXPECT_EQ(outcome.delivered, GetParam().delivered);
  EXPECT_EQ(outcome.archived, GetParam().delivered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    PostgresServices, PostgresServiceTest,
    ::testing::Values(
        ServiceCase{"ServiceAlone", [](ArchiveSettings&, const QString&) {}, true},
        ServiceCase{"LaneChoosesVerifyFullToo",
                    [](ArchiveSettings& s, const QString&) { s.tlsMode = TlsMode::VerifyFull; },
                    true},
        ServiceCase{"LaneDisablesTls",
                    [](ArchiveSettings& s, const QString&) { s.tlsMode = TlsMode::Disable; },
                    false},
        ServiceCase{
            "LaneNamesAnotherRoot",
            [](ArchiveSettings& s, const QString& otherRoot) { s.rootCertificate = otherRoot; },
            false},
        ServiceCase{"LaneNamesAnotherPort",
                    [](ArchiveSettings& s, const QString&) { s.port = kDefaultPostgresPort; },
                    false},
        ServiceCase{"ServiceNotInTheFile",
                    [](ArchiveSettings& s, const QString&) { s.service += QLatin1Char('x'); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
