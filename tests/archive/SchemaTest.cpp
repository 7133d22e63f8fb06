// The schema from every earlier version up to the latest, on both engines;
// a database from a newer program left alone; SQLite set up for safe writes.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "archive/ArchiveFixtures.h"
#include "archive/Schema.h"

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
}

TEST_P(SchemaTest, DatabaseOfANewerProgramIsNotTouched) {
  const auto connection = database.Connect();
  ASSERT_TRUE(MigrateSchema(*connection));
  ASSERT_TRUE(database.Execute(
      QStringLiteral("UPDATE schema_version SET version = %1").arg(kLatestSchemaVersion + 1)));
  EXPECT_FALSE(MigrateSchema(*connection));
  EXPECT_EQ(SchemaVersion(connection->Database()), kLatestSchemaVersion + 1);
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
