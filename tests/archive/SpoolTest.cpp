// The spool folder: records kept whole and in order, files that are not
// records kept out of the way, and the settings file beside Kestrova.dat.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "archive/ArchiveFixtures.h"
#include "archive/ArchiveSettings.h"
#include "archive/Spool.h"

namespace kestrova {
namespace {

using test::Content;
using test::ReadBytes;
using test::SampleRecord;
using test::TempFolder;
using test::WriteBytes;

// Builds its record from its arguments and the fixed lane alone, so a test can call it again with
// the same arguments to get the content it expects back. An empty vehicle number will do where the
// test looks at ids or files.
SpooledRecord Spooled(const QString& id, const QString& vehicleNumber) {
  return {id, SampleRecord(QStringLiteral("LANE-1"), vehicleNumber)};
}

// Lists ids in the order Waiting() gives the paths. The record is dereferenced unchecked, so call
// this only while everything waiting is a readable test record: an amendment or a damaged file has
// no record to take an id from.
QStringList IdsOf(const Spool& spool) {
  QStringList ids;
  for (const QString& path : spool.Waiting()) ids.append(spool.Read(path).record->id);
  return ids;
}

TEST(SpoolTest, RecordsComeBackWholeInTheOrderPut) {
  TempFolder folder;
  Spool spool(folder.Path());
  // Out of sorted order on purpose: the ids end in 3, 1, 2, so a spool that ordered by id would
  // give 1, 2, 3 and fail.
  const QStringList ids = {QStringLiteral("c0ffee00-0000-0000-0000-000000000003"),
                           QStringLiteral("c0ffee00-0000-0000-0000-000000000001"),
                           QStringLiteral("c0ffee00-0000-0000-0000-000000000002")};
  // The last digit of the id doubles as the vehicle number, so the records differ in content too.
  // The first gets "3", which the content check further down relies on.
  for (const QString& id : ids) ASSERT_TRUE(spool.Put(Spooled(id, id.right(1))));
  EXPECT_EQ(IdsOf(spool), ids);

  // A zero setting has neither result nor trace. Both must come back absent, not as a result of
  // zeros.
  SpooledRecord zeroSetting = Spooled(QStringLiteral("c0ffee00-0000-0000-0000-000000000004"), {});
  zeroSetting.record.kind = TestKind::ZeroSetting;
  zeroSetting.record.result.reset();
  zeroSetting.record.tracePoints.clear();
  ASSERT_TRUE(spool.Put(zeroSetting));
  // 1000 tenths is an opacity of 100 %, for which there is no K. The missing value has to survive
  // the file as missing, since a 0 would read as clean air.
  SpooledRecord densest = Spooled(QStringLiteral("c0ffee00-0000-0000-0000-000000000005"), {});
  densest.record.result->opacityTenths = 1000;
  densest.record.result->kThousandths.reset();
  ASSERT_TRUE(spool.Put(densest));
  // Five files wait now: places 0 to 2 hold the first three ids, 3 the zero setting and 4 the
  // densest smoke.
  const QStringList waiting = spool.Waiting();
  EXPECT_EQ(Content(spool.Read(waiting.first()).record->record),
            Content(Spooled(ids.first(), QStringLiteral("3")).record));
  EXPECT_EQ(Content(spool.Read(waiting.at(3)).record->record), Content(zeroSetting.record));
  // Kept in a variable so that the assertion can stop the test before an absent record or result
  // is dereferenced.
  const std::optional<SpooledRecord> densestBack = spool.Read(waiting.last()).record;
  ASSERT_TRUE(densestBack && densestBack->record.result);
  EXPECT_EQ(densestBack->record.result->kThousandths, std::nullopt);
}

// A record put after others were delivered still goes behind the ones waiting.
// An amendment waits in the same spool, in the order handed over, and comes
// back whole; a record spooled by an earlier program, which said nothing of a
// carried-over header, reads as its own.
TEST(SpoolTest, AmendmentsWaitBesideRecordsAndComeBackWhole) {
  TempFolder folder;
  Spool spool(folder.Path());
  SpooledRecord record = Spooled(QStringLiteral("c0ffee00-0000-0000-0000-000000000001"), "A1");
  // Set to true because a file without this field reads as false; leaving it false would not show
  // that it was written at all.
  record.record.headerCarriedOver = true;
  ASSERT_TRUE(spool.Put(record));
  const TestRecord sample = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"));
  // The amendment has an id of its own and names the record it amends by that record's id. It is
  // dated 90 seconds after the test ended, and its Cyrillic text must survive the file as well.
  const SpooledAmendment amendment{
      QStringLiteral("c0ffee00-0000-0000-0000-0000000000a1"),
      {record.id, sample.endedAt.addSecs(90), AmendmentCause::HeaderConfirmed, sample.header,
       QStringLiteral("K не более 2,5"), sample.programVersion, sample.computer}};
  ASSERT_TRUE(spool.Put(amendment));
  EXPECT_TRUE(spool.Holds(record.id));
  EXPECT_TRUE(spool.Holds(amendment.id));

  const QStringList waiting = spool.Waiting();
  ASSERT_EQ(waiting.size(), 2);
  // A reading fills one of two optionals, record or amendment, and the other stays empty.
  const Spool::Reading first = spool.Read(waiting[0]);
  ASSERT_TRUE(first.record.has_value());
  EXPECT_FALSE(first.amendment.has_value());
  EXPECT_TRUE(first.record->record.headerCarriedOver);
  const Spool::Reading second = spool.Read(waiting[1]);
  // The status is Record for an amendment too: it says that the file was understood, not which
  // kind it holds. Callers tell the kinds apart by the optional that is set.
  ASSERT_EQ(second.status, Spool::Reading::Record);
  ASSERT_TRUE(second.amendment.has_value());
  EXPECT_FALSE(second.record.has_value());
  // Comparing the written bytes checks all the fields that reach the file at once.
  EXPECT_EQ(SpoolFileBytes(*second.amendment), SpoolFileBytes(amendment));

  // An earlier program's file is made by cutting the field out of today's bytes. The text to cut
  // must match exactly, comma included; if the written form changes, nothing is cut and the
  // assertion after it says so at once.
  QByteArray earlier = SpoolFileBytes(record);
  earlier.replace("\"headerCarriedOver\":true,", "");
  ASSERT_FALSE(earlier.contains("headerCarriedOver"));
  const std::optional<SpooledRecord> earlierRecord = SpooledRecordFromBytes(earlier);
  ASSERT_TRUE(earlierRecord.has_value());
  EXPECT_FALSE(earlierRecord->record.headerCarriedOver);
  // Each parser refuses the other's file, so one file can never be taken for both a record and an
  // amendment.
  EXPECT_FALSE(SpooledAmendmentFromBytes(earlier).has_value());
  EXPECT_FALSE(SpooledRecordFromBytes(SpoolFileBytes(amendment)).has_value());
}

TEST(SpoolTest, NumberingContinuesAfterTheLastWaitingFile) {
  TempFolder folder;
  Spool spool(folder.Path());
  const QString first = QStringLiteral("c0ffee00-0000-0000-0000-00000000000a");
  const QString second = QStringLiteral("c0ffee00-0000-0000-0000-00000000000b");
  const QString third = QStringLiteral("c0ffee00-0000-0000-0000-00000000000c");
  ASSERT_TRUE(spool.Put(Spooled(first, {})));
  ASSERT_TRUE(spool.Put(Spooled(second, {})));
  // Frees the place at the front while the second record still waits. A third record given that
  // freed place would come back before the second, and the order of delivery would be lost.
  spool.Remove(spool.Waiting().first());
  ASSERT_TRUE(spool.Put(Spooled(third, {})));
  EXPECT_EQ(IdsOf(spool), (QStringList{second, third}));
}

TEST(SpoolTest, FilesThatAreNotWaitingRecordsAreLeftOut) {
  TempFolder folder;
  Spool spool(folder.Path());
  // One real record goes in first, so the final count of 1 shows that the two other files are
  // skipped and that they do not hide the good one.
  ASSERT_TRUE(spool.Put(Spooled(QStringLiteral("c0ffee00-0000-0000-0000-000000000001"), {})));
  const QString spoolFolder = folder.File(kSpoolFolderName) + QLatin1Char('/');
  // A write-aside file a crash left behind, and a stranger's file.
  WriteBytes(spoolFolder + QStringLiteral("000000000002-c0ffee00.json.Ab12Cd"), "{");
  WriteBytes(spoolFolder + QStringLiteral("notes.txt"), "x");
  EXPECT_EQ(spool.Waiting().size(), 1);
}

// Only a file that was read whole and is not a record is damaged; one that
// cannot be opened now (an antivirus holding it) is only unreadable, and is
// tried again later.
TEST(SpoolTest, ReadTellsADamagedFileFromOneThatCannotBeOpenedNow) {
  TempFolder folder;
  Spool spool(folder.Path());
  // One file for each outcome: the first stays whole, the second is cut short, the third is made
  // impossible to open.
  for (const char* id :
       {"c0ffee00-0000-0000-0000-000000000001", "c0ffee00-0000-0000-0000-000000000002",
        "c0ffee00-0000-0000-0000-000000000003"}) {
    ASSERT_TRUE(spool.Put(Spooled(QLatin1String(id), {})));
  }
  // Taken before the files are tampered with, so the indexes keep the order of putting.
  const QStringList paths = spool.Waiting();
  // The file still opens and reads to its end, but 40 bytes cannot hold a record: the id alone
  // takes 36.
  WriteBytes(paths[1], ReadBytes(paths[1]).left(40));
  // With no permission bits left the file stays in place but will not open, much like one held by
  // another program.
  QFile::setPermissions(paths[2], {});
  EXPECT_EQ(spool.Read(paths[0]).status, Spool::Reading::Record);
  EXPECT_EQ(spool.Read(paths[1]).status, Spool::Reading::Damaged);
  // Permission bits stop every user but root.
  EXPECT_EQ(test::RunInChild([&] { return static_cast<int>(spool.Read(paths[2]).status); }),
            Spool::Reading::Unreadable);
  // A path with no file behind it has its own answer, apart from a file that exists and will not
  // open.
  EXPECT_EQ(spool.Read(folder.File(QStringLiteral("gone.json"))).status, Spool::Reading::Gone);
}

TEST(SpoolTest, FileSetAsideIsKeptUnderItsReasonAndCounted) {
  TempFolder folder;
  Spool spool(folder.Path());
  for (const char* id :
       {"c0ffee00-0000-0000-0000-000000000001", "c0ffee00-0000-0000-0000-000000000002"}) {
    ASSERT_TRUE(spool.Put(Spooled(QLatin1String(id), {})));
  }
  // Setting aside renames the files, so their old paths are noted while both still wait. The new
  // names are these plus a suffix.
  const QStringList paths = spool.Waiting();
  // Read before the move, to show later that the refused file was kept byte for byte.
  const QByteArray refused = ReadBytes(paths[1]);
  EXPECT_EQ(spool.SetAside(paths[0], Spool::SetAsideReason::Damaged),
            paths[0] + QStringLiteral(".bad"));
  EXPECT_EQ(spool.SetAside(paths[1], Spool::SetAsideReason::Refused),
            paths[1] + QStringLiteral(".rejected"));
  EXPECT_TRUE(spool.Waiting().isEmpty());
  EXPECT_EQ(ReadBytes(paths[1] + QStringLiteral(".rejected")), refused);
  // The count takes in both suffixes, .bad and .rejected.
  EXPECT_EQ(spool.SetAsideCount(), 2);
  // The first call already moved this file, so nothing is left under the old name. An empty path
  // is how SetAside says that it moved nothing.
  EXPECT_TRUE(spool.SetAside(paths[0], Spool::SetAsideReason::Damaged).isEmpty());
}

TEST(SpoolTest, PutFailsWhereTheFolderCannotBeMade) {
  TempFolder folder;
  // A plain file under the folder's name stops the folder being made even for root, whom
  // permission bits would not stop. Put must answer false, so that the caller knows the record was
  // not kept.
  WriteBytes(folder.File(kSpoolFolderName), "a file where the folder should be");
  EXPECT_FALSE(Spool(folder.Path())
                   .Put(Spooled(QStringLiteral("c0ffee00-0000-0000-0000-0000000000ff"), {})));
}

TEST(ArchiveSettingsTest, MissingFileMeansSqliteInTheProgramFolder) {
  TempFolder folder;
  EXPECT_EQ(LoadArchiveSettings(folder.Path()).engine, ArchiveEngine::SQLite);
}

TEST(ArchiveSettingsTest, ServerSettingsReadBackAndNoPasswordIsEverWritten) {
  TempFolder folder;
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.host = QStringLiteral("archive.station.local");
  // Not PostgreSQL's usual 5432, so a load that fell back on that port would be noticed.
  settings.port = 6543;
  settings.database = QStringLiteral("kestrova");
  settings.user = QStringLiteral("lane1");
  ASSERT_EQ(SaveArchiveSettings(folder.Path(), settings), WriteOutcome::Written);
  const QByteArray bytes = ReadBytes(folder.File(kArchiveSettingsFileName));
  // The whole file is compared, which fixes the order of the lines and their CRLF ends, and makes
  // any extra line, a password included, fail the test.
  EXPECT_EQ(bytes,
            "engine=postgresql\r\nhost=archive.station.local\r\nport=6543\r\n"
            "database=kestrova\r\nuser=lane1\r\n");
  const ArchiveSettings read = LoadArchiveSettings(folder.Path());
  EXPECT_EQ(read.engine, settings.engine);
  EXPECT_EQ(read.host, settings.host);
  EXPECT_EQ(read.port, settings.port);
  EXPECT_EQ(read.database, settings.database);
  EXPECT_EQ(read.user, settings.user);
}

// A hand-edited file: a password line is not ours to read, a bad port and an
// unknown engine keep their defaults, the good lines still count.
TEST(ArchiveSettingsTest, HandEditedLinesAreTakenOneByOne) {
  TempFolder folder;
  // Also shows that bare LF line ends are accepted, though saving writes CRLF, and that blanks
  // around a key and its value are dropped: "host = server1 " gives "server1".
  WriteBytes(folder.File(kArchiveSettingsFileName),
             "engine=oracle\nhost = server1 \npassword=secret\nport=70000\nuser=lane2\n");
  const ArchiveSettings read = LoadArchiveSettings(folder.Path());
  EXPECT_EQ(read.engine, ArchiveEngine::SQLite);
  EXPECT_EQ(read.host, QStringLiteral("server1"));
  // 70000 is above 65535, the highest port there is. It is left unset, neither cut down to fit nor
  // replaced by a usual port.
  EXPECT_EQ(read.port, std::nullopt);
  EXPECT_EQ(read.user, QStringLiteral("lane2"));
  // Saving writes the file anew from the settings, which have no place for a password, so the line
  // typed by hand does not outlive it.
  ASSERT_EQ(SaveArchiveSettings(folder.Path(), read), WriteOutcome::Written);
  EXPECT_FALSE(ReadBytes(folder.File(kArchiveSettingsFileName)).contains("secret"));
}

// One row of the table below: the lines to read and the values they must give. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct TlsLinesCase {
  const char* name;
  // Follows the engine line that the test writes first, so it must not repeat it.
  const char* file;
  std::optional<TlsMode> tlsMode;
  QString rootCertificate;
  QString service;
  std::optional<int> port;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it a failure would print the row as raw bytes.
void PrintTo(const TlsLinesCase& c, std::ostream* os) { *os << c.name; }

// A suite name of its own is needed: GoogleTest does not let plain tests and parameterized ones
// share a suite.
class ArchiveSettingsLinesTest : public ::testing::TestWithParam<TlsLinesCase> {};

// The TLS mode, root certificate, service and port lines one by one: only
// disable, require and verify-full are modes of ours; a bad value is passed
// over and leaves what an earlier line or the default set.
TEST_P(ArchiveSettingsLinesTest, ReadsTheLineOrPassesItOver) {
  TempFolder folder;
  WriteBytes(folder.File(kArchiveSettingsFileName),
             QByteArray("engine=postgresql\r\n") + GetParam().file);
  const ArchiveSettings read = LoadArchiveSettings(folder.Path());
  EXPECT_EQ(read.engine, ArchiveEngine::PostgreSQL);
  // All the fields are checked in every row, so a line that lands in the wrong field fails as
  // surely as one that is lost.
  EXPECT_EQ(read.tlsMode, GetParam().tlsMode);
  EXPECT_EQ(read.rootCertificate, GetParam().rootCertificate);
  EXPECT_EQ(read.service, GetParam().service);
  EXPECT_EQ(read.port, GetParam().port);
}

// The rows mostly try one line each. Of the blanks in the certificate's path only the outer ones
// go: the one inside "Program Files" stays. An empty port and port 0 both end as no port, the same
// as no line at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArchiveSettingsLinesTest,
    ::testing::Values(
        // A file from before the mode could be chosen leaves it to libpq.
        TlsLinesCase{"NoNewLines", "host=db\r\nport=5432\r\n", std::nullopt, {}, {}, 5432},
        TlsLinesCase{"Disable", "sslmode=disable\r\n", TlsMode::Disable, {}, {}, {}},
        TlsLinesCase{"Require", "sslmode=require\r\n", TlsMode::Require, {}, {}, {}},
        TlsLinesCase{"VerifyFull", "sslmode = verify-full \r\n", TlsMode::VerifyFull, {}, {}, {}},
        TlsLinesCase{"PreferIsNotOurs", "sslmode=prefer\r\n", std::nullopt, {}, {}, {}},
        TlsLinesCase{"VerifyCaIsNotOurs", "sslmode=verify-ca\r\n", std::nullopt, {}, {}, {}},
        TlsLinesCase{"ModeInCapitals", "sslmode=REQUIRE\r\n", std::nullopt, {}, {}, {}},
        TlsLinesCase{"EmptyMode", "sslmode=\r\n", std::nullopt, {}, {}, {}},
        TlsLinesCase{"BadModeAfterAGoodOne",
                     "sslmode=verify-full\r\nsslmode=strict\r\n",
                     TlsMode::VerifyFull,
                     {},
                     {},
                     {}},
        TlsLinesCase{"RootCertificateWithBlanks",
                     "sslrootcert= C:\\Program Files\\Kestrova\\root.crt \r\n",
                     std::nullopt,
                     QStringLiteral(R"(C:\Program Files\Kestrova\root.crt)"),
                     {},
                     {}},
        TlsLinesCase{
            "Service", "service=station\r\n", std::nullopt, {}, QStringLiteral("station"), {}},
        TlsLinesCase{"EmptyPortIsNotSet", "port=\r\n", std::nullopt, {}, {}, std::nullopt},
        TlsLinesCase{"PortZeroIsPassedOver", "port=0\r\n", std::nullopt, {}, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Each new field and each mode survive a save and a load, and what was
// never set writes no line, so a lane's file stays as it was until a mode,
// service or certificate is chosen.
TEST(ArchiveSettingsTest, ServiceModeAndRootCertificateReadBack) {
  for (const TlsMode mode : {TlsMode::Disable, TlsMode::Require, TlsMode::VerifyFull}) {
    // A new folder for each mode, so that a mode saved in an earlier round cannot be read back by
    // mistake.
    TempFolder folder;
    ArchiveSettings settings;
    settings.engine = ArchiveEngine::PostgreSQL;
    // Cyrillic here and in the certificate's path shows that saving and loading agree on the
    // encoding.
    settings.service = QStringLiteral("станция-1");
    settings.tlsMode = mode;
    settings.rootCertificate = QStringLiteral(R"(C:\Program Files\Кестрова\root.crt)");
    ASSERT_EQ(SaveArchiveSettings(folder.Path(), settings), WriteOutcome::Written);
    const ArchiveSettings read = LoadArchiveSettings(folder.Path());
    EXPECT_EQ(read.tlsMode, mode) << TlsModeWord(mode).toStdString();
    EXPECT_EQ(read.service, settings.service);
    EXPECT_EQ(read.rootCertificate, settings.rootCertificate);
    EXPECT_EQ(read.port, std::nullopt);
    // The line ends on both sides make this match a whole line, not part of a longer one.
    EXPECT_TRUE(ReadBytes(folder.File(kArchiveSettingsFileName))
                    .contains("\r\nsslmode=" + TlsModeWord(mode).toLatin1() + "\r\n"));
  }

  TempFolder folder;
  ArchiveSettings unset;
  unset.engine = ArchiveEngine::PostgreSQL;
  unset.host = QStringLiteral("db");
  ASSERT_EQ(SaveArchiveSettings(folder.Path(), unset), WriteOutcome::Written);
  // Host, database and user are written even when empty, as "database=" shows, while an unset
  // port, mode, service or certificate leaves no line.
  EXPECT_EQ(ReadBytes(folder.File(kArchiveSettingsFileName)),
            "engine=postgresql\r\nhost=db\r\ndatabase=\r\nuser=\r\n");
}

}  // namespace
}  // namespace kestrova
