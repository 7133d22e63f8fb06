// The archive on a PostgreSQL server shared by lanes: several programs at
// once, a server killed while records stream in, a lock left behind, a
// station's own schema, a database in another encoding, and the password
// taken only from libpq's own password file.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"
#include "archive/RecordDelivery.h"
#include "archive/Refusal.h"
#include "archive/Schema.h"
#include "archive/Spool.h"
#include "archive/SqlStatement.h"
#include "archive/StoredRecord.h"
#include "archive/Verification.h"
#include "support/BuildFolder.h"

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
  // The server's default isolation for new sessions; empty leaves its own.
  const char* defaultIsolation = "";
};

class ConcurrentLanesTest : public PostgresArchiveTest,
                            public ::testing::WithParamInterface<LaneCase> {};

// Two programs write at once; on one computer they share one chain, which
// must not fork, on two computers each keeps its own.
TEST_P(ConcurrentLanesTest, NothingIsLostAndEveryChainHolds) {
  constexpr int kCount = 40;
  const ArchiveSettings settings = database.Settings();
  if (*GetParam().defaultIsolation != '\0') {
    ASSERT_TRUE(database.Execute(
        QStringLiteral("ALTER DATABASE %1 SET default_transaction_isolation = '%2'")
            .arg(settings.database, QLatin1String(GetParam().defaultIsolation))));
  }
  std::vector<std::unique_ptr<TempFolder>> folders;
  std::vector<std::unique_ptr<QProcess>> programs;
  for (int i = 0; i < GetParam().computers.size(); ++i) {
    folders.push_back(std::make_unique<TempFolder>());
    programs.push_back(std::make_unique<QProcess>());
    programs.back()->setProcessChannelMode(QProcess::ForwardedChannels);
    programs.back()->start(
        QString::fromStdString(test::InBuildFolder(ARCHIVE_LANE_PROGRAM)),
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
                                           LaneCase{"OneComputerTwoPrograms", {"LANE-1", "LANE-1"}},
                                           // The snapshot taken before the lane's lock
                                           // was granted once read a stale chain head.
                                           LaneCase{"OneComputerTwoProgramsUnderRepeatableRead",
                                                    {"LANE-1", "LANE-1"},
                                                    "repeatable read"}),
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

// A right taken from the lane's role refuses every record alike: that is the
// station's set-up, not the record, so the archive counts as unavailable, the
// records wait in the spool, and once the right is back they go in, in the
// order they were made, none set aside and no place of the chain skipped.
TEST_F(PostgresArchiveTest, ARevokedRightIsAnOutageAndTheRecordsFollowOnceItIsBack) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  const std::optional<ArchiveSettings> lane = database.LaneRole(
      QStringLiteral("lane"),
      {QStringLiteral("SELECT, INSERT ON records, canonical_forms, trace_points, amendments"),
       QStringLiteral("SELECT ON schema_additions"),
       QStringLiteral("SELECT, UPDATE ON schema_version")});
  ASSERT_TRUE(lane.has_value());
  Archive archive(database.Folder().Path(), *lane,
                  {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
  QSignalSpy delivered(&archive, &Archive::RecordDelivered);
  QSignalSpy availability(&archive, &Archive::AvailabilityChanged);
  QSignalSpy refused(&archive, &Archive::RecordRefused);
  archive.Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1")));
  ASSERT_TRUE(delivered.wait(test::PrivatePostgres::kPatienceMs));

  ASSERT_TRUE(database.Execute(QStringLiteral("REVOKE INSERT ON records FROM lane")));
  archive.Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A2")));
  archive.Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A3")));
  ASSERT_TRUE(availability.wait(test::PrivatePostgres::kPatienceMs));
  EXPECT_FALSE(availability[0][0].toBool());
  ASSERT_TRUE(database.Execute(QStringLiteral("GRANT INSERT ON records TO lane")));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return delivered.size() == 3; }, test::PrivatePostgres::kPatienceMs));

  EXPECT_TRUE(refused.isEmpty());
  EXPECT_EQ(archive.SetAsideCount(), 0);
  EXPECT_EQ(Column(QStringLiteral("SELECT vehicle_number || ':' || sequence FROM records"
                                  " ORDER BY sequence")),
            (QStringList{"A1:1", "A2:2", "A3:3"}));
  EXPECT_TRUE(Verify().Intact());
  ASSERT_EQ(availability.size(), 2);
  EXPECT_TRUE(availability[1][0].toBool());
}

// A lane whose role may not create tables, on an archive the owner has not
// upgraded yet: it delivers its tests in the form the tables have, keeps the
// carried-over mark and the amendment in its spool, and says the owner must
// upgrade; once the owner has, they follow, in their order.
TEST_F(PostgresArchiveTest,
       ALaneThatMayNotUpgradeKeepsWhatTheTablesHaveNoPlaceForUntilTheOwnerDoes) {
  {
    const auto owner = database.Connect();
    ASSERT_TRUE(owner && MigrateSchema(*owner));
  }
  for (const QString& table : kAdditiveTables) {
    ASSERT_TRUE(database.Execute(QStringLiteral("DROP TABLE ") + table));
  }
  const std::optional<ArchiveSettings> lane =
      database.LaneRole(QStringLiteral("lane"),
                        {QStringLiteral("SELECT, INSERT ON records, canonical_forms, trace_points"),
                         QStringLiteral("SELECT ON schema_version")});
  ASSERT_TRUE(lane.has_value());
  Archive archive(database.Folder().Path(), *lane,
                  {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
  QSignalSpy delivered(&archive, &Archive::RecordDelivered);
  QSignalSpy upgrade(&archive, &Archive::UpgradeNeeded);
  TestRecord record = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"));
  record.headerCarriedOver = true;
  const QString recordId = archive.Append(record);
  Amendment confirmed = CarriedOverMark(recordId, record);
  confirmed.cause = AmendmentCause::HeaderConfirmed;
  confirmed.header = record.header;
  confirmed.madeAt = record.endedAt.addSecs(60);
  const QString amendmentId = archive.Amend(confirmed);
  archive.Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A2")));

  ASSERT_TRUE(
      QTest::qWaitFor([&] { return delivered.size() == 2; }, test::PrivatePostgres::kPatienceMs));
  ASSERT_FALSE(upgrade.isEmpty());
  EXPECT_TRUE(upgrade[0][0].toBool());
  EXPECT_EQ(Column(QStringLiteral("SELECT vehicle_number FROM records ORDER BY sequence")),
            (QStringList{"A1", "A2"}));
  EXPECT_EQ(Spool(database.Folder().Path()).Waiting().size(), 2);

  {
    const auto owner = database.Connect();
    ASSERT_TRUE(owner && MigrateSchema(*owner));
  }
  ASSERT_TRUE(database.Execute(QStringLiteral("GRANT SELECT, INSERT ON amendments TO lane")) &&
              database.Execute(QStringLiteral("GRANT SELECT ON schema_additions TO lane")));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return delivered.size() == 4; }, test::PrivatePostgres::kPatienceMs));
  EXPECT_EQ(delivered.last()[0].toString(), amendmentId);
  EXPECT_FALSE(upgrade.last()[0].toBool());
  EXPECT_EQ(Column(QStringLiteral("SELECT cause FROM amendments ORDER BY sequence")),
            (QStringList{"carried-over", "header-confirmed"}));
  EXPECT_TRUE(Spool(database.Folder().Path()).Waiting().isEmpty());
  EXPECT_TRUE(Verify().Intact());
}

// A second writer that took the lane's next place (whatever the isolation)
// loses the race on the chain's unique key: told apart from a duplicate id,
// which is a refusal of that record, by the key the server names.
TEST_F(PostgresArchiveTest, ALostRaceForTheLanesNextPlaceIsToldApartFromARefusal) {
  const auto connection = database.Connect();
  ASSERT_TRUE(connection && MigrateSchema(*connection));
  ASSERT_EQ(
      DeliverRecord(*connection, {QStringLiteral("first"),
                                  SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"))}),
      DeliveryOutcome::Written);
  // The first record again under another id or sequence, or both.
  const auto copyOfTheRecord = [&](const QString& id, int sequence) {
    const QStringList columns = RecordColumnList().split(QStringLiteral(", "));
    QSqlQuery query(connection->Database());
    EXPECT_FALSE(query.exec(QStringLiteral("INSERT INTO records (%1) SELECT '%2', computer, %3, %4"
                                           " FROM records WHERE id = 'first'")
                                .arg(columns.join(QStringLiteral(", ")), id)
                                .arg(sequence)
                                .arg(columns.mid(kSequenceColumn + 1).join(QStringLiteral(", ")))));
    return query.lastError();
  };
  const QSqlError sameSequence = copyOfTheRecord(QStringLiteral("second"), 1);
  EXPECT_EQ(sameSequence.nativeErrorCode(), QStringLiteral("23505"));
  EXPECT_TRUE(IsLostSequenceRace(sameSequence, ArchiveEngine::PostgreSQL));
  const QSqlError sameId = copyOfTheRecord(QStringLiteral("first"), 2);
  EXPECT_EQ(sameId.nativeErrorCode(), QStringLiteral("23505"));
  EXPECT_FALSE(IsLostSequenceRace(sameId, ArchiveEngine::PostgreSQL));
  EXPECT_TRUE(IsPermanentRefusal(sameId, ArchiveEngine::PostgreSQL));
}

// A lock a session of ours left behind (a network fault orphaned it on the
// server, inside its transaction) fails a delivery within a bounded wait,
// counted as an outage, never a refusal; the server ends such a session.
TEST_F(PostgresArchiveTest, LaneLockHeldElsewhereFailsTheDeliveryInABoundedWait) {
  const auto holder = database.Connect();
  ASSERT_TRUE(holder && MigrateSchema(*holder));
  auto held = std::make_unique<WriteTransaction>(*holder, LaneLockName(QStringLiteral("LANE-1")));
  ASSERT_TRUE(held->Began());
  const auto writer = database.Connect();
  const SpooledRecord spooled{QStringLiteral("held"),
                              SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"))};
  EXPECT_EQ(DeliverRecord(*writer, spooled), DeliveryOutcome::Failed);
  held.reset();
  EXPECT_EQ(DeliverRecord(*writer, spooled), DeliveryOutcome::Written);
  QSqlQuery idle(writer->Database());
  ASSERT_TRUE(idle.exec(QStringLiteral("SHOW idle_in_transaction_session_timeout")) && idle.next());
  EXPECT_EQ(idle.value(0).toString(), QStringLiteral("30s"));
}

// A careful administrator gives each station a schema of its own (PostgreSQL
// 15 lets ordinary users create nothing in "public"): the tables made there
// are found by every later connection, and records go in beside them.
TEST_F(PostgresArchiveTest, TablesInTheStationsOwnSchemaAreFoundAgain) {
  ASSERT_TRUE(database.Execute(QStringLiteral("CREATE SCHEMA station")));
  ASSERT_TRUE(
      database.Execute(QStringLiteral("ALTER ROLE CURRENT_USER SET search_path = station")));
  for (int lane = 1; lane <= 2; ++lane) {
    SCOPED_TRACE(lane);
    const auto connection = database.Connect();
    ASSERT_TRUE(connection && MigrateSchema(*connection));
    EXPECT_EQ(DeliverRecord(*connection, {QStringLiteral("r%1").arg(lane),
                                          SampleRecord(QStringLiteral("LANE-%1").arg(lane),
                                                       QStringLiteral("A1"))}),
              DeliveryOutcome::Written);
  }
  EXPECT_EQ(Column(QStringLiteral("SELECT schemaname FROM pg_tables WHERE tablename = 'records'")),
            QStringList{"station"});
  EXPECT_EQ(Column(QStringLiteral("SELECT version FROM schema_version")),
            QStringList{QString::number(kLatestSchemaVersion)});
  EXPECT_TRUE(Verify().Intact());
}

// Only a UTF-8 database holds every character an operator types: another
// encoding would refuse records for what they say. It is not written into
// at all, and the window hears why, once.
TEST_F(PostgresArchiveTest, DatabaseInAnotherEncodingIsNotWrittenInto) {
  ASSERT_TRUE(database.Execute(
      QStringLiteral("CREATE DATABASE legacy ENCODING 'WIN1251' LC_COLLATE 'C' LC_CTYPE 'C'"
                     " TEMPLATE template0")));
  ArchiveSettings settings = database.Settings();
  settings.database = QStringLiteral("legacy");
  ArchiveConnection connection(settings, database.Folder().Path());
  EXPECT_FALSE(connection.Open());
  EXPECT_EQ(connection.RefusedEncoding(), QStringLiteral("WIN1251"));

  Archive archive(database.Folder().Path(), settings,
                  {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
  QSignalSpy availability(&archive, &Archive::AvailabilityChanged);
  QSignalSpy encoding(&archive, &Archive::EncodingRefused);
  archive.Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("Иванов ≤ 🚚")));
  ASSERT_TRUE(encoding.wait(test::PrivatePostgres::kPatienceMs));
  QTest::qWait(500);  // several retries, each refused again
  EXPECT_EQ(encoding.size(), 1);
  EXPECT_EQ(encoding[0][0].toString(), QStringLiteral("WIN1251"));
  ASSERT_EQ(availability.size(), 1);
  EXPECT_FALSE(availability[0][0].toBool());
  EXPECT_EQ(Spool(database.Folder().Path()).Waiting().size(), 1);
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
