// The schema from every earlier version up to the latest, on both engines;
// a database from a newer program left alone, also one that became newer
// after connecting; SQLite set up for safe writes.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <map>

#include "archive/ArchiveFixtures.h"
#include "archive/RecordDelivery.h"
#include "archive/RecordQuery.h"
#include "archive/Schema.h"
#include "archive/SqlStatement.h"
#include "archive/Verification.h"
#include "support/BuildFolder.h"

namespace kestrova {
namespace {

using test::ArchiveDatabase;
using test::EngineName;

class SchemaTest : public ::testing::TestWithParam<ArchiveEngine> {
 protected:
  void SetUp() override {
    if (database.Skipped()) GTEST_SKIP() << database.Problem().toStdString();
    ASSERT_TRUE(database.Problem().isEmpty()) << database.Problem().toStdString();
  }

  ArchiveDatabase database{GetParam()};
};

TEST_P(SchemaTest, EmptyDatabaseIsBroughtToTheLatestVersionOnce) {
  const auto connection = database.Connect();
  ASSERT_TRUE(connection);
  EXPECT_EQ(SchemaVersion(connection->Database()), 0);
  ASSERT_TRUE(MigrateSchema(*connection));
  EXPECT_EQ(SchemaVersion(connection->Database()), kLatestSchemaVersion);
  // A second program starting on the same database finds nothing to do.
  const auto second = database.Connect();
  ASSERT_TRUE(MigrateSchema(*second));
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM schema_version"))[0][0], "1");
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM schema_additions"))[0][0],
            QString::number(kLatestAdditionLevel));
}

// Lanes upgrade one at a time: a lane of this program goes on delivering
// into an archive that a newer lane has given tables this one never reads.
TEST_P(SchemaTest, AnAdditiveLevelAboveOursLeavesTheLaneDelivering) {
  const auto connection = database.Connect();
  ASSERT_TRUE(MigrateSchema(*connection));
  ASSERT_TRUE(database.Execute(
      QStringLiteral("INSERT INTO schema_additions (level, name) VALUES (%1, 'later')")
          .arg(kLatestAdditionLevel + 1)));
  const auto later = database.Connect();
  ASSERT_TRUE(MigrateSchema(*later));
  EXPECT_EQ(
      DeliverRecord(*later, {QStringLiteral("after-a-newer-lane"),
                             test::SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"))}),
      DeliveryOutcome::Written);
  EXPECT_EQ(SchemaVersion(later->Database()), kLatestSchemaVersion);
}

// The archives that earlier versions of the program left: each version's
// fixture holds records that version wrote (version 0 is an empty file).
const std::map<int, QString> kFixtures = {
    {1, QString::fromStdString(test::InBuildFolder(ARCHIVE_FIXTURES "/archive-v1.sql"))},
};

// Statements of a fixture: each begins a line with INSERT INTO.
QStringList FixtureStatements(int version) {
  const auto fixture = kFixtures.find(version);
  if (fixture == kFixtures.end()) return {};
  const QString text = QString::fromUtf8(test::ReadBytes(fixture->second));
  QStringList statements;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("^(?=INSERT INTO)"),
                                                           QRegularExpression::MultilineOption))) {
    if (part.startsWith(QLatin1String("INSERT INTO"))) {
      statements.append(part.trimmed().chopped(1));  // without its ";"
    }
  }
  return statements;
}

TEST_P(SchemaTest, EveryEarlierVersionIsBroughtUpWithItsRecordsIntact) {
  ASSERT_FALSE(FixtureStatements(1).isEmpty());
  for (int version = 0; version < kLatestSchemaVersion; ++version) {
    SCOPED_TRACE(version);
    for (const QString& table : kAdditiveTables) {
      ASSERT_TRUE(database.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table));
    }
    ASSERT_TRUE(database.Execute(QStringLiteral("DROP TABLE IF EXISTS trace_points")));
    ASSERT_TRUE(database.Execute(QStringLiteral("DROP TABLE IF EXISTS canonical_forms")));
    ASSERT_TRUE(database.Execute(QStringLiteral("DROP TABLE IF EXISTS records")));
    ASSERT_TRUE(database.Execute(QStringLiteral("DROP TABLE IF EXISTS schema_version")));
    const auto connection = database.Connect();
    ASSERT_TRUE(MigrateSchema(*connection, version));
    const QStringList statements = FixtureStatements(version);
    for (const QString& statement : statements) ASSERT_TRUE(database.Execute(statement));

    ASSERT_TRUE(MigrateSchema(*connection));
    EXPECT_EQ(SchemaVersion(connection->Database()), kLatestSchemaVersion);
    EXPECT_EQ(AdditionLevel(connection->Database()), kLatestAdditionLevel);
    const std::optional<Verification> verification = VerifyArchive(connection->Database());
    ASSERT_TRUE(verification.has_value());
    EXPECT_TRUE(verification->Intact());
    const int earlier = verification->lanes.empty() ? 0 : verification->lanes[0].records;
    EXPECT_EQ(earlier, statements.isEmpty() ? 0 : 2);
    // The old records answer today's filter, and a new record chains on.
    RowFilter filter;
    filter.text = QStringLiteral("иванов");
    EXPECT_EQ(QueryRows(connection->Database(), filter)->rows.size(), earlier);
    ASSERT_EQ(DeliverRecord(*connection,
                            {QStringLiteral("new-%1").arg(version),
                             test::SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("NEW"))}),
              DeliveryOutcome::Written);
    const Verification after = *VerifyArchive(connection->Database());
    EXPECT_TRUE(after.Intact());
    EXPECT_EQ(after.lanes[0].records, earlier + 1);
  }
}

TEST_P(SchemaTest, DatabaseOfANewerProgramIsNotTouched) {
  const auto connection = database.Connect();
  ASSERT_TRUE(MigrateSchema(*connection));
  ASSERT_TRUE(database.Execute(
      QStringLiteral("UPDATE schema_version SET version = %1").arg(kLatestSchemaVersion + 1)));
  EXPECT_FALSE(MigrateSchema(*connection));
  EXPECT_EQ(SchemaVersion(connection->Database()), kLatestSchemaVersion + 1);
}

// Every connection of every lane checks the version: while the tables are
// current it must not queue behind a lane that holds the upgrade lock.
TEST_P(SchemaTest, CurrentTablesAreNotLockedForAnUpgrade) {
  const auto first = database.Connect();
  ASSERT_TRUE(MigrateSchema(*first));
  WriteTransaction upgrade(*first, kSchemaLockName);
  ASSERT_TRUE(upgrade.Began());
  const auto second = database.Connect();
  EXPECT_TRUE(MigrateSchema(*second));
}

// A lane connected before another program moved the tables on must not
// write its columns into tables it does not know.
TEST_P(SchemaTest, DeliveryIntoTablesUpgradedSinceConnectingWritesNothing) {
  const auto connection = database.Connect();
  ASSERT_TRUE(MigrateSchema(*connection));
  ASSERT_TRUE(database.Execute(
      QStringLiteral("UPDATE schema_version SET version = %1").arg(kLatestSchemaVersion + 1)));
  EXPECT_EQ(DeliverRecord(*connection,
                          {QStringLiteral("late"),
                           test::SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"))}),
            DeliveryOutcome::Failed);
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM records"))[0][0], "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) { return EngineName(info.param).toStdString(); });

// Every commit is on the disk before it returns, and readers never wait
// for the writer.
TEST(SqliteSetUpTest, ConnectionWritesAheadWithFullSync) {
  ArchiveDatabase database(ArchiveEngine::SQLite);
  const auto connection = database.Connect();
  ASSERT_TRUE(connection);
  QSqlQuery query(connection->Database());
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
  EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
  EXPECT_EQ(query.value(0).toInt(), 2);  // FULL
}

}  // namespace
}  // namespace kestrova
