// A lane still running an earlier release keeps working on an archive that
// this release has upgraded and filled: its lane program delivers beside
// ours, and its verification and summary see every lane intact and exactly
// what they would see without the tables it does not know.
// KESTROVA_OLD_LANE names the folder of that release's programs, which
// oldlane/build-old-lane.sh fills; CMakeLists.txt sets it for ctest.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"
#include "archive/RecordDelivery.h"
#include "archive/Schema.h"
#include "archive/Verification.h"

namespace kestrova {
namespace {

using test::ArchiveDatabase;
using test::SampleRecord;
using test::TempFolder;

constexpr int kPatience = test::PrivatePostgres::kPatienceMs;
const QString kNewLane = QStringLiteral("NEW-LANE");
const QString kOldLane = QStringLiteral("OLD-LANE");
constexpr int kNewLaneRecords = 3;
constexpr int kOldLaneRecords = 3;
// The first of our records is the one whose header was carried over.
constexpr int kCarriedOverRecord = 0;

// The later statements of our records' headers: every cause once, two on
// one record.
struct LaterStatement {
  int record;
  AmendmentCause cause;
  QString owner;
};
const std::vector<LaterStatement> kLaterStatements = {
    {kCarriedOverRecord, AmendmentCause::HeaderConfirmed, QStringLiteral("Петров")},
    {1, AmendmentCause::ReportSaved, QStringLiteral("Сидоров")},
    {1, AmendmentCause::ReportPrinted, QStringLiteral("Сидоров")},
};

struct ProgramRun {
  bool finished = false;
  int exitCode = -1;
  QString output;
};

QString EngineWord(ArchiveEngine engine) {
  return engine == ArchiveEngine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
}

// What the lane programs take after the program folder.
QStringList DatabaseArguments(const ArchiveSettings& settings) {
  return {EngineWord(settings.engine), settings.host,
          QString::number(settings.port.value_or(kDefaultPostgresPort)), settings.database,
          settings.user};
}

class OldLaneTest : public ::testing::TestWithParam<ArchiveEngine> {
 protected:
  void SetUp() override {
    programs = QString::fromLocal8Bit(qgetenv("KESTROVA_OLD_LANE"));
    ASSERT_FALSE(programs.isEmpty())
        << "KESTROVA_OLD_LANE names the folder of the old lane's programs; ctest sets it";
    const QString skipped = programs + QStringLiteral("/SKIPPED");
    if (QFile::exists(skipped)) GTEST_SKIP() << test::ReadBytes(skipped).trimmed().toStdString();
    for (const char* program : {"archive_lane", "old_lane_report"}) {
      ASSERT_TRUE(QFile::exists(Program(program)))
          << Program(program).toStdString() << " is missing: the fixture archive.old_lane_build.* "
          << "builds it";
    }
    database = std::make_unique<ArchiveDatabase>(GetParam());
    if (database->Skipped()) GTEST_SKIP() << database->Problem().toStdString();
    ASSERT_TRUE(database->Problem().isEmpty()) << database->Problem().toStdString();
  }

  QString Program(const char* name) const { return programs + QLatin1Char('/') + name; }

  ProgramRun RunOld(const char* program, const QString& folder, const ArchiveSettings& settings,
                    const QStringList& more = {}) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(Program(program), QStringList{folder} + DatabaseArguments(settings) + more);
    ProgramRun run;
    run.finished =
        process.waitForFinished(kPatience) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
  }

  struct CurrentLane {
    // What the archive holds for the lane's amendments: the later
    // statements, and a mark for each record whose header was carried over.
    int amendments = 0;
    QString spool;
    bool delivered = false;
  };

  // Our lane's records, one with the header carried over, and the later
  // statements of some, all delivered.
  CurrentLane FillAsTheCurrentLane() const {
    Archive archive(database->Folder().Path(), database->Settings(),
                    {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
    CurrentLane lane{0, archive.SpoolFolder(), false};
    QSignalSpy delivered(&archive, &Archive::RecordDelivered);
    QStringList records;
    QSet<QString> handedOver;
    for (int i = 0; i < kNewLaneRecords; ++i) {
      TestRecord record = SampleRecord(kNewLane, QStringLiteral("NEW-%1").arg(i + 1));
      record.headerCarriedOver = i == kCarriedOverRecord;
      lane.amendments += record.headerCarriedOver ? 1 : 0;
      records.append(archive.Append(record));
      handedOver.insert(records.back());
    }
    for (std::size_t i = 0; i < kLaterStatements.size(); ++i) {
      const LaterStatement& statement = kLaterStatements[i];
      const TestRecord record = SampleRecord(kNewLane, QString());
      Amendment amendment;
      amendment.recordId = records[statement.record];
      amendment.madeAt =
          QDateTime(QDate(2024, 3, 15), QTime(11, 0, static_cast<int>(i)), QTimeZone(3 * 3600));
      amendment.cause = statement.cause;
      amendment.header = record.header;
      amendment.header.VehicleNumber = QStringLiteral("NEW-%1").arg(statement.record + 1);
      amendment.header.Owner = statement.owner;
      amendment.normsLine = record.normsLine;
      amendment.programVersion = record.programVersion;
      amendment.computer = kNewLane;
      handedOver.insert(archive.Amend(amendment));
      ++lane.amendments;
    }
    const auto allDelivered = [&] {
      QSet<QString> arrived;
      for (const QList<QVariant>& signal : delivered) arrived.insert(signal[0].toString());
      return arrived == handedOver;
    };
    lane.delivered = QTest::qWaitFor(allDelivered, kPatience);
    return lane;
  }

  // The database as the old lane would have it, had ours never written the
  // tables it does not know: a copy of it without them, in copyFolder for
  // SQLite. Nothing, with the failure added, when it cannot be made.
  std::optional<ArchiveSettings> CopyWithoutAdditions() {
    ArchiveSettings settings = database->Settings();
    if (GetParam() == ArchiveEngine::SQLite) {
      const QString original = database->Folder().File(kSqliteFileName);
      for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (QFile::exists(original + suffix) &&
            !QFile::copy(original + suffix, copyFolder.File(kSqliteFileName + suffix))) {
          ADD_FAILURE() << "could not copy " << (original + suffix).toStdString();
          return std::nullopt;
        }
      }
    } else {
      // The template may have no other connection; every one of ours and of
      // the old programs has ended by now.
      ArchiveSettings server = settings;
      server.database = QStringLiteral("template1");
      ArchiveConnection connection(server, copyFolder.Path());
      if (!connection.Open()) {
        ADD_FAILURE() << "the server's database template1 does not open";
        return std::nullopt;
      }
      QSqlQuery create(connection.Database());
      if (!create.exec(QStringLiteral("CREATE DATABASE old_lane_copy TEMPLATE \"%1\"")
                           .arg(settings.database))) {
        ADD_FAILURE() << "no copy of the database: " << create.lastError().text().toStdString();
        return std::nullopt;
      }
      settings.database = QStringLiteral("old_lane_copy");
    }
    ArchiveConnection connection(settings, copyFolder.Path());
    if (!connection.Open()) {
      ADD_FAILURE() << "the copy of the database does not open";
      return std::nullopt;
    }
    for (const QString& table : kAdditiveTables) {
      // Without IF EXISTS: a table our lane did not make fails here.
      QSqlQuery drop(connection.Database());
      if (!drop.exec(QStringLiteral("DROP TABLE ") + table)) {
        ADD_FAILURE() << table.toStdString() << ": " << drop.lastError().text().toStdString();
        return std::nullopt;
      }
    }
    return settings;
  }

  QString programs;
  std::unique_ptr<ArchiveDatabase> database;
  TempFolder copyFolder;
};

// Each lane of the old lane's verification text with its records; lanes
// that are not intact are left out.
std::map<QString, int> IntactLanes(const QString& report) {
  static const QRegularExpression lane(
      QStringLiteral("^lane \"([^\"]*)\": records (\\d+), last hash [0-9a-f]{64}, intact$"),
      QRegularExpression::MultilineOption);
  std::map<QString, int> lanes;
  for (auto match = lane.globalMatch(report); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    lanes[found.captured(1)] = found.captured(2).toInt();
  }
  return lanes;
}

TEST_P(OldLaneTest, KeepsDeliveringVerifyingAndSummarisingBesideTheCurrentLane) {
  const CurrentLane current = FillAsTheCurrentLane();
  ASSERT_TRUE(current.delivered) << "our lane's records and amendments were not all delivered";
  // Our lane's spool is empty, so the old program, started in the same
  // folder, meets only its own files there.
  ASSERT_TRUE(QDir(current.spool).entryList(QDir::Files).isEmpty());

  const ProgramRun lane = RunOld(
      "archive_lane", database->Folder().Path(), database->Settings(),
      {kOldLane, QString::number(kOldLaneRecords), QStringLiteral("OLD-"), QStringLiteral("wait")});
  ASSERT_TRUE(lane.finished);
  // 0: every record delivered and the archive never unavailable.
  EXPECT_EQ(lane.exitCode, 0);

  const ProgramRun upgraded =
      RunOld("old_lane_report", database->Folder().Path(), database->Settings());
  ASSERT_TRUE(upgraded.finished);
  ASSERT_EQ(upgraded.exitCode, 0);
  EXPECT_TRUE(upgraded.output.startsWith(QStringLiteral("verification intact\n")))
      << upgraded.output.toStdString();
  EXPECT_EQ(IntactLanes(upgraded.output),
            (std::map<QString, int>{{kNewLane, kNewLaneRecords}, {kOldLane, kOldLaneRecords}}))
      << upgraded.output.toStdString();

  const std::optional<ArchiveSettings> copy = CopyWithoutAdditions();
  ASSERT_TRUE(copy);
  const ProgramRun withoutAdditions = RunOld("old_lane_report", copyFolder.Path(), *copy);
  ASSERT_TRUE(withoutAdditions.finished);
  ASSERT_EQ(withoutAdditions.exitCode, 0);
  EXPECT_EQ(upgraded.output, withoutAdditions.output);

  // The current code sees the same lanes, and our amendments chained apart:
  // the carried-over mark is an amendment written with its record.
  const auto connection = database->Connect();
  ASSERT_TRUE(connection);
  const std::optional<Verification> verification = VerifyArchive(connection->Database());
  ASSERT_TRUE(verification);
  EXPECT_TRUE(verification->Intact());
  std::map<QString, std::pair<int, int>> lanes;
  for (const LaneVerification& found : verification->lanes) {
    lanes[found.computer] = {found.records, found.amendments};
  }
  EXPECT_EQ(lanes, (std::map<QString, std::pair<int, int>>{
                       {kNewLane, {kNewLaneRecords, current.amendments}},
                       {kOldLane, {kOldLaneRecords, 0}}}));
}

// The station's set-up the archive's README gives: the owner migrates, and
// lane roles may only read and append; a lane of the release before, which
// share-locks schema_version's row, also needs UPDATE there. Both deliver
// beside each other, and the owner's verification finds both intact.
// Roles are PostgreSQL's: this runs on that engine alone, and SQLite's run
// of the check skips nothing.
class OldLaneRolesTest : public OldLaneTest {};

TEST_P(OldLaneRolesTest, LanesThatMayOnlyReadAndAppendDeliverBesideALaneOfTheReleaseBefore) {
  ASSERT_TRUE(MigrateSchema(*database->Connect()));
  const QString dataTables =
      QStringLiteral("SELECT, INSERT ON records, canonical_forms, trace_points, amendments");
  const std::optional<ArchiveSettings> lane = database->LaneRole(
      QStringLiteral("lane"),
      {dataTables, QStringLiteral("SELECT ON schema_version, schema_additions")});
  const std::optional<ArchiveSettings> oldLane = database->LaneRole(
      QStringLiteral("old_lane"), {dataTables, QStringLiteral("SELECT, UPDATE ON schema_version")});
  ASSERT_TRUE(lane && oldLane);

  const ProgramRun old = RunOld(
      "archive_lane", copyFolder.Path(), *oldLane,
      {kOldLane, QString::number(kOldLaneRecords), QStringLiteral("OLD-"), QStringLiteral("wait")});
  {
    Archive archive(database->Folder().Path(), *lane,
                    {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
    QSignalSpy delivered(&archive, &Archive::RecordDelivered);
    QSignalSpy availability(&archive, &Archive::AvailabilityChanged);
    TestRecord record = SampleRecord(kNewLane, QStringLiteral("NEW-1"));
    record.headerCarriedOver = true;
    Amendment amendment = CarriedOverMark(archive.Append(record), record);
    amendment.cause = AmendmentCause::HeaderConfirmed;
    amendment.header = record.header;
    archive.Amend(amendment);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));
    EXPECT_TRUE(availability.isEmpty());
  }
  ASSERT_TRUE(old.finished);
  EXPECT_EQ(old.exitCode, 0);

  const auto owner = database->Connect();
  ASSERT_TRUE(owner);
  const std::optional<Verification> verification = VerifyArchive(owner->Database());
  ASSERT_TRUE(verification);
  EXPECT_TRUE(verification->Intact());
  std::map<QString, std::pair<int, int>> lanes;
  for (const LaneVerification& found : verification->lanes) {
    lanes[found.computer] = {found.records, found.amendments};
  }
  EXPECT_EQ(lanes, (std::map<QString, std::pair<int, int>>{{kNewLane, {1, 2}},
                                                           {kOldLane, {kOldLaneRecords, 0}}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, OldLaneRolesTest, ::testing::Values(ArchiveEngine::PostgreSQL),
                         [](const auto& info) {
                           return test::EngineName(info.param).toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(Engines, OldLaneTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) {
                           return test::EngineName(info.param).toStdString();
                         });

}  // namespace
}  // namespace kestrova
