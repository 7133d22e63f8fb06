// The archive on a PostgreSQL server shared by lanes: several programs at
// once, a server killed while records stream in, and the password taken
// only from libpq's own password file.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"
#include "archive/Spool.h"
#include "archive/Verification.h"

namespace kestrova {
namespace {

using test::ArchiveDatabase;
using test::SampleRecord;
using test::TempFolder;

class PostgresArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (database.Skipped()) GTEST_SKIP() << database.Problem().toStdString();
    ASSERT_TRUE(database.Problem().isEmpty()) << database.Problem().toStdString();
  }

  Verification Verify() const {
    const auto connection = database.Connect();
    const std::optional<Verification> verification =
        connection ? VerifyArchive(connection->Database()) : std::nullopt;
    EXPECT_TRUE(verification.has_value());
    return verification.value_or(Verification{});
  }

  QStringList Column(const QString& sql) const {
    QStringList values;
    for (const QStringList& row : database.Rows(sql)) values.append(row[0]);
    return values;
  }

  ArchiveDatabase database{ArchiveEngine::PostgreSQL};
};

struct LaneCase {
  const char* name;
  QStringList computers;  // one program each, started together
};

class ConcurrentLanesTest : public PostgresArchiveTest,
                            public ::testing::WithParamInterface<LaneCase> {};

// Two programs write at once; on one computer they share one chain, which
// must not fork, on two computers each keeps its own.
TEST_P(ConcurrentLanesTest, NothingIsLostAndEveryChainHolds) {
  constexpr int kCount = 40;
  const ArchiveSettings settings = database.Settings();
  std::vector<std::unique_ptr<TempFolder>> folders;
  std::vector<std::unique_ptr<QProcess>> programs;
  for (int i = 0; i < GetParam().computers.size(); ++i) {
    folders.push_back(std::make_unique<TempFolder>());
    programs.push_back(std::make_unique<QProcess>());
    programs.back()->setProcessChannelMode(QProcess::ForwardedChannels);
    programs.back()->start(
        QStringLiteral(ARCHIVE_LANE_PROGRAM),
        {folders.back()->Path(), QStringLiteral("postgresql"), settings.host,
         QString::number(settings.port.value_or(kDefaultPostgresPort)), settings.database,
         settings.user, GetParam().computers[i], QString::number(kCount),
         QStringLiteral("P%1-").arg(i), QStringLiteral("wait")});
  }
  for (const auto& program : programs) {
    ASSERT_TRUE(program->waitForFinished(test::PrivatePostgres::kPatienceMs));
    EXPECT_EQ(program->exitCode(), 0);
  }
  const int total = kCount * GetParam().computers.size();
  EXPECT_EQ(Column(QStringLiteral("SELECT count(DISTINCT vehicle_number) FROM records")),
            QStringList{QString::number(total)});
  EXPECT_EQ(Column(QStringLiteral("SELECT count(*) FROM records")),
            QStringList{QString::number(total)});
  const Verification verification = Verify();
  EXPECT_TRUE(verification.Intact());
  int chained = 0;
  for (const LaneVerification& lane : verification.lanes) chained += lane.records;
  EXPECT_EQ(chained, total);
}

INSTANTIATE_TEST_SUITE_P(Lanes, ConcurrentLanesTest,
                         ::testing::Values(LaneCase{"TwoComputers", {"LANE-1", "LANE-2"}},
                                           LaneCase{"OneComputerTwoPrograms",
                                                    {"LANE-1", "LANE-1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server dies the way a crash kills it, while records stream in; after
// its restart the spool delivers the rest, each record once, in order.
TEST_F(PostgresArchiveTest, ServerKilledMidStreamLosesNothing) {
  constexpr int kCount = 60;
  Archive archive(database.Folder().Path(), database.Settings(),
                  {std::chrono::milliseconds(200), std::chrono::milliseconds(3000)});
  QSignalSpy delivered(&archive, &Archive::RecordDelivered);
  QSignalSpy availability(&archive, &Archive::AvailabilityChanged);
  QStringList numbers;
  for (int i = 1; i <= kCount; ++i) {
    numbers.append(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')));
    archive.Append(SampleRecord(QStringLiteral("LANE-1"), numbers.last(), 300));
  }
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return delivered.size() >= 5; }, test::PrivatePostgres::kPatienceMs));
  ASSERT_TRUE(database.Server()->Stop(true));
  ASSERT_TRUE(availability.wait(test::PrivatePostgres::kPatienceMs));
  const int deliveredBeforeRestart = delivered.size();
  ASSERT_TRUE(database.Server()->Start());
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == kCount; },
                              test::PrivatePostgres::kPatienceMs));

  EXPECT_LT(deliveredBeforeRestart, kCount);
  EXPECT_EQ(Column(QStringLiteral(
                "SELECT vehicle_number FROM records WHERE computer = 'LANE-1' ORDER BY sequence")),
            numbers);
  EXPECT_TRUE(Verify().Intact());
  EXPECT_TRUE(Spool(database.Folder().Path()).Waiting().isEmpty());
  ASSERT_EQ(availability.size(), 2);
  EXPECT_FALSE(availability[0][0].toBool());
  EXPECT_TRUE(availability[1][0].toBool());
}

// The archive passes no password; the server asks for one, and only the
// password file makes the connection work.
TEST_F(PostgresArchiveTest, PasswordComesOnlyFromLibpqsPasswordFile) {
  const QByteArray passwordFile = qgetenv("PGPASSFILE");
  qputenv("PGPASSFILE", database.Folder().File(QStringLiteral("no-such-file")).toUtf8());
  EXPECT_EQ(database.Connect(), nullptr);
  qputenv("PGPASSFILE", passwordFile);
  EXPECT_NE(database.Connect(), nullptr);
}

}  // namespace
}  // namespace kestrova
