// The archive as the window uses it, on its real threads and a real SQLite
// file: records arrive in order and once, wait in the spool while the
// database is locked or gone, across a restart too, and the window hears of
// it once each way.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <algorithm>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"
#include "archive/RecordDelivery.h"
#include "archive/Schema.h"
#include "archive/Spool.h"
#include "support/BuildFolder.h"
#include "support/CapturedQtMessages.h"

namespace kestrova {
namespace {

using test::ArchiveDatabase;
using test::SampleRecord;
using test::WriteBytes;

// How long a test waits for something that should happen at once; only a
// fault ever makes it wait that long.
constexpr int kPatience = 30000;
constexpr ArchiveTimings kQuickRetries{std::chrono::milliseconds(100),
                                       std::chrono::milliseconds(3000)};

class ArchiveTest : public ::testing::Test {
 protected:
  std::unique_ptr<Archive> Open() {
    return std::make_unique<Archive>(database.Folder().Path(), database.Settings(), kQuickRetries);
  }

  void Append(Archive& archive, const QStringList& vehicleNumbers) {
    for (const QString& number : vehicleNumbers) {
      archive.Append(SampleRecord(QStringLiteral("LANE-1"), number));
    }
  }

  QStringList VehicleNumbersInChain() const {
    QStringList numbers;
    for (const QStringList& row : database.Rows(QStringLiteral(
             "SELECT vehicle_number FROM records WHERE computer = 'LANE-1' ORDER BY sequence"))) {
      numbers.append(row[0]);
    }
    return numbers;
  }

  int Waiting() const { return Spool(database.Folder().Path()).Waiting().size(); }

  // A trigger of the station's that refuses the records whose vehicle number
  // meets `condition` ("= 'REFUSED'", "LIKE 'R%'"), as a constraint would.
  bool RefuseRecordsWhoseVehicle(const QString& condition) const {
    return database.Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.vehicle_number %1"
                       " BEGIN SELECT RAISE(ABORT, 'refused by the station'); END")
            .arg(condition));
  }

  ArchiveDatabase database{ArchiveEngine::SQLite};
};

// Another program's write transaction holds the SQLite file.
class HeldLock {
 public:
  explicit HeldLock(const ArchiveDatabase& database) : connection_(database.Connect()) {
    QSqlQuery(connection_->Database()).exec(QStringLiteral("BEGIN IMMEDIATE"));
  }
  void Release() { QSqlQuery(connection_->Database()).exec(QStringLiteral("COMMIT")); }

 private:
  std::unique_ptr<ArchiveConnection> connection_;
};

TEST_F(ArchiveTest, RecordsArriveInTheOrderHandedOverAndTheSpoolEmpties) {
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy availability(archive.get(), &Archive::AvailabilityChanged);
  const QStringList numbers = {"A1", "A2", "A3", "A4", "A5"};
  Append(*archive, numbers);
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == numbers.size(); }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), numbers);
  EXPECT_EQ(Waiting(), 0);
  EXPECT_TRUE(availability.isEmpty());
}

// The id handed back is the one the record is delivered and read back by.
TEST_F(ArchiveTest, AppendHandsBackTheIdTheRecordIsKeptUnder) {
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  const QString first = archive->Append(SampleRecord(QStringLiteral("LANE-1"), "B1"));
  const QString second = archive->Append(SampleRecord(QStringLiteral("LANE-1"), "B2"));
  EXPECT_NE(first, second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));
  EXPECT_EQ(delivered[0][0].toString(), first);
  EXPECT_EQ(delivered[1][0].toString(), second);

  QSignalSpy read(archive.get(), &Archive::RecordReady);
  const quint64 ticket = archive->RequestRecord(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty(); }, kPatience));
  EXPECT_EQ(read[0][0].toULongLong(), ticket);
  const auto stored = read[0][1].value<std::optional<StoredRecord>>();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->record.header.VehicleNumber, QStringLiteral("B2"));
}

TEST_F(ArchiveTest, LockedDatabaseKeepsRecordsSpooledAndSaysSoOnceEachWay) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  HeldLock lock(database);
  test::CapturedQtMessages log;
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy availability(archive.get(), &Archive::AvailabilityChanged);
  Append(*archive, {"A1", "A2", "A3"});
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Waiting() == 3 && !availability.isEmpty(); }, kPatience));
  // Each delivery the lock turns away leaves one line. A retry fails
  // meanwhile; the window still hears it once.
  const auto turnedAway = [&] {
    return log.In("kestrova.archive").filter(QStringLiteral("failed: \"BEGIN IMMEDIATE\"")).size();
  };
  const qsizetype turnedAwayBefore = turnedAway();
  ASSERT_TRUE(QTest::qWaitFor([&] { return turnedAway() > turnedAwayBefore; }, kPatience));
  EXPECT_TRUE(delivered.isEmpty());
  EXPECT_EQ(availability.size(), 1);

  lock.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 3; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A2", "A3"}));
  ASSERT_EQ(availability.size(), 2);
  EXPECT_EQ(availability[0][0].toBool(), false);
  EXPECT_EQ(availability[1][0].toBool(), true);
}

// While the archive is unavailable, records handed over wait for the next
// retry instead of each knocking on the database at once (against a host
// that drops packets, every knock would hold the delivery for the connect
// timeout). A read asked after the last of them comes back after every
// delivery they scheduled, so it shows that none was tried.
TEST_F(ArchiveTest, RecordsHandedOverDuringAnOutageWaitForTheRetry) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  HeldLock lock(database);
  test::CapturedQtMessages log;
  Archive archive(database.Folder().Path(), database.Settings(),
                  {std::chrono::milliseconds(60000), std::chrono::milliseconds(3000)});
  QSignalSpy availability(&archive, &Archive::AvailabilityChanged);
  QSignalSpy rows(&archive, &Archive::RowsReady);
  Append(archive, {"A1"});
  ASSERT_TRUE(availability.wait(kPatience));
  const auto tries = [&] {
    return log.In("kestrova.archive").filter(QStringLiteral("failed: \"BEGIN IMMEDIATE\"")).size();
  };
  const qsizetype triesAtTheOutage = tries();
  Append(archive, {"A2", "A3", "A4"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Waiting() == 4; }, kPatience));
  archive.RequestRows(RowFilter{});
  ASSERT_TRUE(rows.wait(kPatience));
  EXPECT_EQ(tries(), triesAtTheOutage);
  lock.Release();
}

// The program closed while the archive could not take the records: the
// next start delivers them, before the records of its own run.
TEST_F(ArchiveTest, SpoolLeftByAnEarlierRunIsDeliveredFirst) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  {
    HeldLock lock(database);
    auto archive = Open();
    Append(*archive, {"A1", "A2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Waiting() == 2; }, kPatience));
    lock.Release();
    archive.reset();
  }
  // Whatever the last run still delivered within its exit wait is gone from
  // the spool; the rest comes now.
  auto archive = Open();
  Append(*archive, {"B1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return VehicleNumbersInChain().size() == 3; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A2", "B1"}));
  EXPECT_EQ(Waiting(), 0);
}

// The crash after the commit, before the spool file was removed.
TEST_F(ArchiveTest, RecordDeliveredBeforeACrashIsNotWrittenAgain) {
  const SpooledRecord spooled{QStringLiteral("c0ffee00-0000-0000-0000-000000000001"),
                              SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"))};
  ASSERT_TRUE(Spool(database.Folder().Path()).Put(spooled));
  const auto connection = database.Connect();
  ASSERT_TRUE(MigrateSchema(*connection));
  ASSERT_EQ(DeliverRecord(*connection, spooled), DeliveryOutcome::Written);

  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  ASSERT_TRUE(delivered.wait(kPatience));
  EXPECT_EQ(delivered[0][0].toString(), spooled.id);
  EXPECT_EQ(VehicleNumbersInChain(), QStringList{"A1"});
  EXPECT_EQ(Waiting(), 0);
}

// A record the spool cannot take (here a file stands where its folder should
// be) goes straight into the database, in the order handed over.
TEST_F(ArchiveTest, ARecordTheSpoolCannotTakeGoesStraightIntoTheDatabase) {
  WriteBytes(database.Folder().File(kSpoolFolderName), "not a folder");
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy atRisk(archive.get(), &Archive::RecordsAtRiskChanged);
  Append(*archive, {"A1", "A2"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A2"}));
  EXPECT_TRUE(atRisk.isEmpty());
}

// When neither the spool nor the database can take a record (here another
// program holds the database's write lock), the archive says so at once,
// naming the records, and keeps trying: once the database is free they go
// in, in order, and the records are no longer at risk.
TEST_F(ArchiveTest, RecordsNeitherTheSpoolNorTheDatabaseTakeAreSaidAtRiskUntilKept) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  WriteBytes(database.Folder().File(kSpoolFolderName), "not a folder");
  HeldLock lock(database);
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy atRisk(archive.get(), &Archive::RecordsAtRiskChanged);
  const QString first = archive->Append(SampleRecord(QStringLiteral("LANE-1"), "A1"));
  const QString second = archive->Append(SampleRecord(QStringLiteral("LANE-1"), "A2"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return archive->RecordsAtRisk() == QStringList{first, second};
      },
      kPatience));
  EXPECT_TRUE(delivered.isEmpty());
  lock.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A2"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return archive->RecordsAtRisk().isEmpty(); }, kPatience));
  EXPECT_TRUE(atRisk.last()[0].toStringList().isEmpty());
}

// A disk too full for the database but not for the small spool files (here
// a program whose files may not grow beyond 64 kB): the records wait in the
// spool, and the next start with room delivers them in order.
TEST_F(ArchiveTest, FullDiskKeepsRecordsSpooledUntilThereIsRoom) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  QProcess lane;
  lane.setChildProcessModifier([] {
    constexpr rlim_t kMaxFileBytes = 64 * 1024;
    const rlimit cap{kMaxFileBytes, kMaxFileBytes};
    // Past the limit a write fails with EFBIG instead of killing the program.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &cap);
  });
  lane.setProcessChannelMode(QProcess::ForwardedChannels);
  lane.start(QString::fromStdString(test::InBuildFolder(ARCHIVE_LANE_PROGRAM)),
             {database.Folder().Path(), QStringLiteral("sqlite"), QString(), QStringLiteral("0"),
              QString(), QString(), QStringLiteral("LANE-1"), QStringLiteral("8"),
              QStringLiteral("D"), QStringLiteral("exit")});
  ASSERT_TRUE(lane.waitForFinished(kPatience));
  ASSERT_EQ(lane.exitCode(), 0);
  ASSERT_GT(Waiting(), 0);

  auto archive = Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Waiting() == 0; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"}));
}

TEST_F(ArchiveTest, WindowReadsComeBackWithTheirTickets) {
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  Append(*archive, {"A1", "A2"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));

  QSignalSpy rows(archive.get(), &Archive::RowsReady);
  QSignalSpy record(archive.get(), &Archive::RecordReady);
  QSignalSpy verification(archive.get(), &Archive::VerificationReady);
  RowFilter filter;
  filter.text = QStringLiteral("a2");
  const quint64 rowsTicket = archive->RequestRows(filter);
  const quint64 recordTicket = archive->RequestRecord(delivered[0][0].toString());
  const quint64 verificationTicket = archive->RequestVerification();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !verification.isEmpty(); }, kPatience));
  ASSERT_EQ(rows.size(), 1);
  ASSERT_EQ(record.size(), 1);
  EXPECT_EQ(rows[0][0].toULongLong(), rowsTicket);
  const auto found = rows[0][1].value<std::optional<ArchiveRows>>();
  ASSERT_TRUE(found && found->rows.size() == 1);
  EXPECT_EQ(found->rows[0].vehicleNumber, QStringLiteral("A2"));
  EXPECT_EQ(record[0][0].toULongLong(), recordTicket);
  const auto stored = record[0][1].value<std::optional<StoredRecord>>();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->record.header.VehicleNumber, QStringLiteral("A1"));
  EXPECT_EQ(verification[0][0].toULongLong(), verificationTicket);
  EXPECT_TRUE(verification[0][1].value<std::optional<Verification>>()->Intact());
}

// A record the database refuses for what it holds (here a trigger of the
// station's) is set aside and kept, the records behind it are delivered, and
// the window hears of it once; the archive itself never counted as down.
TEST_F(ArchiveTest, RefusedRecordIsSetAsideAndTheRecordsBehindItGoOn) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  ASSERT_TRUE(RefuseRecordsWhoseVehicle(QStringLiteral("= 'REFUSED'")));
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy refused(archive.get(), &Archive::RecordRefused);
  QSignalSpy availability(archive.get(), &Archive::AvailabilityChanged);
  Append(*archive, {"A1", "REFUSED", "A3"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));
  ASSERT_TRUE(QTest::qWaitFor([&] { return archive->SetAsideCount() == 1; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A3"}));
  ASSERT_EQ(refused.size(), 1);
  const QString kept = refused[0][0].toString();
  EXPECT_TRUE(kept.startsWith(archive->SpoolFolder()));
  EXPECT_TRUE(kept.endsWith(QStringLiteral(".rejected")));
  const std::optional<SpooledRecord> record = SpooledRecordFromBytes(test::ReadBytes(kept));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->record.header.VehicleNumber, QStringLiteral("REFUSED"));
  EXPECT_EQ(Waiting(), 0);
  EXPECT_TRUE(availability.isEmpty());
}

// Once the station has put right what refused them, the set-aside records go
// back into the spool and in, in the order they were made; none is left
// aside.
TEST_F(ArchiveTest, SetAsideRecordsSentAgainGoInInTheOrderTheyWereMade) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  ASSERT_TRUE(RefuseRecordsWhoseVehicle(QStringLiteral("LIKE 'R%'")));
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy resent(archive.get(), &Archive::SetAsideResent);
  Append(*archive, {"A1", "R2", "R3", "A4"});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return delivered.size() == 2 && archive->SetAsideCount() == 2; }, kPatience));
  ASSERT_TRUE(database.Execute(QStringLiteral("DROP TRIGGER refuse")));
  archive->ResendSetAside();
  ASSERT_TRUE(resent.wait(kPatience));
  EXPECT_EQ(resent[0][0].toInt(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 4; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A4", "R2", "R3"}));
  EXPECT_EQ(archive->SetAsideCount(), 0);
  EXPECT_EQ(Waiting(), 0);
}

// An amendment follows its record through the spool: of a record delivered it
// is delivered after it; of a record refused it is set aside beside it, kept,
// and the amendments behind it go on.
TEST_F(ArchiveTest, AnAmendmentFollowsItsRecordAndIsSetAsideWithARefusedOne) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  ASSERT_TRUE(RefuseRecordsWhoseVehicle(QStringLiteral("= 'REFUSED'")));
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy refused(archive.get(), &Archive::RecordRefused);
  const auto amendmentOf = [](const QString& recordId) {
    TestRecord record = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"));
    record.header.Decision = kDecisionUnfit;
    return Amendment{recordId,       record.endedAt.addSecs(60), AmendmentCause::ReportPrinted,
                     record.header,  record.normsLine,           record.programVersion,
                     record.computer};
  };
  const QString refusedId =
      archive->Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("REFUSED")));
  archive->Amend(amendmentOf(refusedId));
  const QString acceptedId =
      archive->Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1")));
  const QString amendmentId = archive->Amend(amendmentOf(acceptedId));
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, kPatience));
  ASSERT_TRUE(QTest::qWaitFor([&] { return archive->SetAsideCount() == 2; }, kPatience));
  EXPECT_EQ(delivered[0][0].toString(), acceptedId);
  EXPECT_EQ(delivered[1][0].toString(), amendmentId);
  ASSERT_EQ(refused.size(), 2);
  const std::optional<SpooledAmendment> kept =
      SpooledAmendmentFromBytes(test::ReadBytes(refused[1][0].toString()));
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->amendment.recordId, refusedId);
  EXPECT_EQ(kept->amendment.cause, AmendmentCause::ReportPrinted);
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT record_id, decision FROM amendments")),
            (QList<QStringList>{{acceptedId, kDecisionUnfit}}));
  EXPECT_EQ(Waiting(), 0);
}

// With writes failing and reads working (another program holds the write
// lock), a read from the window says nothing about writes: the archive stays
// unavailable, and its retry delivers the waiting record once it can.
TEST_F(ArchiveTest, ReadDuringAnOutageNeitherSaysTheArchiveIsBackNorStopsTheRetry) {
  ASSERT_TRUE(MigrateSchema(*database.Connect()));
  HeldLock lock(database);
  auto archive = Open();
  QSignalSpy delivered(archive.get(), &Archive::RecordDelivered);
  QSignalSpy availability(archive.get(), &Archive::AvailabilityChanged);
  Append(*archive, {"A1"});
  ASSERT_TRUE(availability.wait(kPatience));
  QSignalSpy rows(archive.get(), &Archive::RowsReady);
  archive->RequestRows(RowFilter{});
  ASSERT_TRUE(rows.wait(kPatience));
  EXPECT_TRUE(rows[0][1].value<std::optional<ArchiveRows>>().has_value());
  EXPECT_EQ(availability.size(), 1);

  lock.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, kPatience));
  ASSERT_EQ(availability.size(), 2);
  EXPECT_FALSE(availability[0][0].toBool());
  EXPECT_TRUE(availability[1][0].toBool());
}

class SpoolFileFaultTest : public ArchiveTest {
 protected:
  // The database is made by the child, so that its user may write it.
  void SetUp() override {
    if (!test::AloneInProcess()) GTEST_SKIP() << "other threads run in this process: no safe fork";
    Spool spool(database.Folder().Path());
    for (const char* number : {"A1", "A2", "A3"}) {
      ASSERT_TRUE(spool.Put({QUuid::createUuid().toString(QUuid::WithoutBraces),
                             SampleRecord(QStringLiteral("LANE-1"), QLatin1String(number))}));
    }
    paths = spool.Waiting();
  }

  void SetSpoolFolderPermissions(QFileDevice::Permissions permissions) const {
    ASSERT_TRUE(QFile::setPermissions(database.Folder().File(kSpoolFolderName), permissions));
  }

  // Runs an archive on the folder in a child process that is not root (root
  // opens and removes any file) until it has delivered `expected` records and
  // then tried `leftAlone` again three times, each retry leaving one line that
  // names it; a loop would deliver over and over meanwhile. Its exit code is
  // the number of deliveries heard of, or kRetriesNotSeen.
  int DeliveriesInAChild(int expected, const QString& leftAlone) const {
    return test::RunInChild([&] {
      test::CapturedQtMessages log;
      Archive archive(database.Folder().Path(), database.Settings(), kQuickRetries);
      QSignalSpy delivered(&archive, &Archive::RecordDelivered);
      if (!QTest::qWaitFor([&] { return delivered.size() >= expected; }, kPatience)) {
        return static_cast<int>(delivered.size());
      }
      const auto triesOfTheFileLeftAlone = [&] {
        return log.In("kestrova.archive").filter(leftAlone).size();
      };
      const qsizetype triesBefore = triesOfTheFileLeftAlone();
      if (!QTest::qWaitFor([&] { return triesOfTheFileLeftAlone() >= triesBefore + 3; },
                           kPatience)) {
        return kRetriesNotSeen;
      }
      return static_cast<int>(std::min<qsizetype>(delivered.size(), 100));
    });
  }

  static constexpr int kRetriesNotSeen = 200;

  static constexpr QFileDevice::Permissions kOpen =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  static constexpr QFileDevice::Permissions kReadOnly =
      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  QStringList paths;
};

// On Windows an antivirus or backup program holds a file for a moment; here
// the file's permission bits stop the archive's user. The file is not
// damaged: it waits, the others go on, and it follows when it can be read.
TEST_F(SpoolFileFaultTest, FileThatCannotBeOpenedNowIsTriedAgainNotSetAside) {
  SetSpoolFolderPermissions(kOpen);
  ASSERT_TRUE(QFile::setPermissions(paths[1], {}));
  EXPECT_EQ(DeliveriesInAChild(2, paths[1]), 2);
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A3"}));
  EXPECT_EQ(Spool(database.Folder().Path()).Waiting(), QStringList{paths[1]});
  EXPECT_EQ(Spool(database.Folder().Path()).SetAsideCount(), 0);

  ASSERT_TRUE(QFile::setPermissions(paths[1], QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  auto archive = Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Waiting() == 0; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A3", "A2"}));
}

// A delivered record whose file cannot be removed is archived once, and the
// archive does not spin on finding it archived again; a later start, able to
// remove it, only removes it.
TEST_F(SpoolFileFaultTest, DeliveredFileThatCannotBeRemovedIsNotDeliveredOverAndOver) {
  SetSpoolFolderPermissions(kReadOnly);
  EXPECT_EQ(DeliveriesInAChild(3, paths[2]), 3);
  SetSpoolFolderPermissions(kOpen);
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(Waiting(), 3);

  auto archive = Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Waiting() == 0; }, kPatience));
  EXPECT_EQ(VehicleNumbersInChain(), (QStringList{"A1", "A2", "A3"}));
}

// A port that takes the connection and never answers, like a server that
// hangs: connecting waits until libpq's connect timeout.
class SilentServer {
 public:
  SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(socket_, 4);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(socket_); }
  int Port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

// The exit never waits on a server that does not answer, and keeps the record.
TEST(ArchiveExitTest, HangingServerLeavesTheRecordInTheSpool) {
  test::TempFolder folder;
  SilentServer server;
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.host = QStringLiteral("127.0.0.1");
  settings.port = server.Port();
  settings.database = QStringLiteral("kestrova");
  settings.user = QStringLiteral("lane");
  {
    Archive archive(folder.Path(), settings, kQuickRetries);
    archive.Append(SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1")));
  }
  EXPECT_EQ(Spool(folder.Path()).Waiting().size(), 1);
}

}  // namespace
}  // namespace kestrova
