// A test run on each engine against an archive database brought to the latest
// schema, with one open connection of the test's own. Skipped where the engine
// is not on this machine.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "archive/ArchiveFixtures.h"
#include "archive/Schema.h"

namespace kestrova::test {

class MigratedArchiveTest : public ::testing::TestWithParam<ArchiveEngine> {
 protected:
  void SetUp() override {
    if (database.Skipped()) GTEST_SKIP() << database.Problem().toStdString();
    ASSERT_TRUE(database.Problem().isEmpty()) << database.Problem().toStdString();
    connection = database.Connect();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(MigrateSchema(*connection));
  }

  ArchiveDatabase database{GetParam()};
  std::unique_ptr<ArchiveConnection> connection;
};

}  // namespace kestrova::test
