// Which database errors set a record aside and which are retried: a record
// set aside for an outage would wait for a person needlessly, and one retried
// for a refusal would hold up every record behind it for ever.
#include <gtest/gtest.h>

#include "archive/Refusal.h"

namespace kestrova {
namespace {

struct RefusalCase {
  const char* name;
  ArchiveEngine engine;
  const char* code;
  bool permanent;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ErrorCodeSaysWhetherTheRecordWouldBeRefusedAgain) {
  const QSqlError error(QStringLiteral("driver"), QStringLiteral("database"),
                        QSqlError::StatementError, QLatin1String(GetParam().code));
  EXPECT_EQ(IsPermanentRefusal(error, GetParam().engine), GetParam().permanent);
}

constexpr ArchiveEngine kPostgres = ArchiveEngine::PostgreSQL;
constexpr ArchiveEngine kSqlite = ArchiveEngine::SQLite;

INSTANTIATE_TEST_SUITE_P(
    Codes, RefusalTest,
    ::testing::Values(
        RefusalCase{"UntranslatableCharacter", kPostgres, "22P05", true},
        RefusalCase{"CheckViolation", kPostgres, "23514", true},
        // Who the lane is and how the server is set up, not the record.
        RefusalCase{"InsufficientPrivilege", kPostgres, "42501", false},
        RefusalCase{"UndefinedTable", kPostgres, "42P01", false},
        RefusalCase{"UndefinedColumn", kPostgres, "42703", false},
        RefusalCase{"RaisedByATrigger", kPostgres, "P0001", true},
        RefusalCase{"RowTooBig", kPostgres, "54000", true},
        RefusalCase{"LockTimeout", kPostgres, "55P03", false},
        RefusalCase{"Deadlock", kPostgres, "40P01", false},
        RefusalCase{"IdleSessionEnded", kPostgres, "25P03", false},
        RefusalCase{"ConnectionLost", kPostgres, "08006", false},
        RefusalCase{"ServerShuttingDown", kPostgres, "57P01", false},
        RefusalCase{"DiskFull", kPostgres, "53100", false},
        RefusalCase{"NoCode", kPostgres, "", false}, RefusalCase{"Constraint", kSqlite, "19", true},
        RefusalCase{"TriggerExtendedCode", kSqlite, "1811", true},
        RefusalCase{"TooBig", kSqlite, "18", true}, RefusalCase{"Busy", kSqlite, "5", false},
        RefusalCase{"ReadOnly", kSqlite, "8", false}, RefusalCase{"Full", kSqlite, "13", false},
        RefusalCase{"SqliteNoCode", kSqlite, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
