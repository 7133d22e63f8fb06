// Amendments on both engines: the latest one gives a test its header in the
// window's rows, its search and the summary, while the record stays as it was
// written; a carried-over header counts as unknown until one confirms it;
// amendments chain per lane and every edit of them is found; an amendment
// waits for its record. And a pasted unpaired surrogate kept as U+FFFD.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"
#include "archive/MigratedArchiveTest.h"
#include "archive/RecordDelivery.h"
#include "archive/RecordQuery.h"
#include "archive/StationSummary.h"
#include "archive/Verification.h"
#include "support/RunEventLoop.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::EngineName;
using test::RunEventLoopUntil;
using test::SampleRecord;

// Each record and amendment built here names this one lane, so summaries and verifications are
// expected to hold one lane, read as lanes[0].
const QString kLane = QStringLiteral("LANE-1");
// Fixed, so that an amendment can name its record before that record has been delivered.
const QString kRecordId = QStringLiteral("c0ffee00-0000-0000-0000-00000000a001");

// Tests write through DeliverTest and Amend on the inherited connection, then read back through
// VehiclesFound, Unfit and Verify. Direct SQL goes through the inherited database, to look at or
// edit rows past the archive's own queries.
class AmendmentTest : public test::MigratedArchiveTest {
 protected:
  QSqlDatabase Db() const { return connection->Database(); }

  // Uses kRecordId each time, so a test that delivers again empties the tables first. A failed
  // ASSERT leaves only this helper; the calling test runs on.
  void DeliverTest(const QString& vehicleNumber, bool carriedOver = false,
                   const QString& decision = kDecisionFit) {
    SpooledRecord spooled{kRecordId, SampleRecord(kLane, vehicleNumber)};
    spooled.record.headerCarriedOver = carriedOver;
    spooled.record.header.Decision = decision;
    ASSERT_EQ(DeliverRecord(*connection, spooled), DeliveryOutcome::Written);
  }

  // The time is the same in each amendment made here, so it cannot tell which is the latest: in
  // these tests that is the one delivered last.
  static Amendment Confirmed(const QString& vehicleNumber, const QString& decision,
                             const QString& recordId = kRecordId) {
    // Filled by position, so the values must keep the order of Amendment's fields.
    Amendment amendment{recordId,
                        QDateTime(QDate(2024, 3, 15), QTime(10, 25, 0), QTimeZone(3 * 3600)),
                        AmendmentCause::HeaderConfirmed,
                        SampleRecord(kLane, vehicleNumber).header,
                        QStringLiteral("K не более 2,5"),
                        QStringLiteral("1.1.0"),
                        kLane};
    amendment.header.Decision = decision;
    return amendment;
  }

  // The id is the amendment's own, apart from the recordId inside it; delivering the same id again
  // is how a repeat is recognised. The outcome is returned unchecked because some tests expect a
  // refusal.
  DeliveryOutcome Amend(const Amendment& amendment, const QString& id) {
    return DeliverAmendment(*connection, {id, amendment});
  }

  // Gives the vehicle number each matching row shows; an empty text matches every test. A failed
  // query fails the test here, so the empty list it returns cannot pass for "nothing found".
  QStringList VehiclesFound(const QString& text) const {
    RowFilter filter;
    filter.text = text;
    const std::optional<ArchiveRows> rows = QueryRows(Db(), filter);
    EXPECT_TRUE(rows.has_value());
    QStringList vehicles;
    if (rows) {
      for (const ArchiveRow& row : rows->rows) vehicles << row.vehicleNumber;
    }
    return vehicles;
  }

  int Unfit() const {
    const std::optional<StationSummary> summary = QuerySummary(Db(), {});
    EXPECT_TRUE(summary && summary->lanes.size() == 1);
    // No count of tests can be -1, so a missing summary also fails the caller's comparison.
    return summary && !summary->lanes.isEmpty() ? summary->lanes[0].unfit : -1;
  }

  // An empty result becomes a default Verification, so callers look at the lanes as well as at
  // Intact().
  Verification Verify() const { return VerifyArchive(Db()).value_or(Verification{}); }
};

TEST_P(AmendmentTest, TheLatestAmendmentGivesTheTestItsHeaderAndTheRecordStaysAsWritten) {
  DeliverTest(QStringLiteral("А111АА"));
  ASSERT_EQ(Amend(Confirmed(QStringLiteral("В222ВВ"), kDecisionUnfit), QStringLiteral("am-1")),
            DeliveryOutcome::Written);
  EXPECT_EQ(VehiclesFound({}), QStringList{QStringLiteral("В222ВВ")});
  // The record says fit and its amendment unfit: the one test counts by the amendment. After the
  // second amendment the count goes back to 0.
  EXPECT_EQ(Unfit(), 1);
  ASSERT_EQ(Amend(Confirmed(QStringLiteral("С333СС"), kDecisionFit), QStringLiteral("am-2")),
            DeliveryOutcome::Written);

  EXPECT_EQ(VehiclesFound({}), QStringList{QStringLiteral("С333СС")});
  // Part of the number in lower case is enough to find it. The replaced amendment's number and the
  // record's own must both stop matching, or a search would list a test under a number its row no
  // longer shows.
  EXPECT_EQ(VehiclesFound(QStringLiteral("с333")).size(), 1);
  EXPECT_TRUE(VehiclesFound(QStringLiteral("в222")).isEmpty());
  EXPECT_TRUE(VehiclesFound(QStringLiteral("а111")).isEmpty());
  EXPECT_EQ(Unfit(), 0);
  // Read straight from the table, since the archive's queries would show the amended header.
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT vehicle_number, decision FROM records")),
            (QList<QStringList>{{QStringLiteral("А111АА"), kDecisionFit}}));

  const std::optional<StoredRecord> stored = LoadRecord(Db(), kRecordId);
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->amendments.size(), 2u);
  EXPECT_EQ(stored->amendments[0].amendment.header.VehicleNumber, QStringLiteral("В222ВВ"));
  EXPECT_EQ(stored->record.header.VehicleNumber, QStringLiteral("А111АА"));
  // The norms line comes from the latest amendment together with its header.
  const TestRecord latest = WithLatestHeader(*stored);
  EXPECT_EQ(latest.header.VehicleNumber, QStringLiteral("С333СС"));
  EXPECT_EQ(latest.normsLine, QStringLiteral("K не более 2,5"));

  const Verification verification = Verify();
  EXPECT_TRUE(verification.Intact());
  ASSERT_EQ(verification.lanes.size(), 1u);
  EXPECT_EQ(verification.lanes[0].records, 1);
  EXPECT_EQ(verification.lanes[0].amendments, 2);
}

TEST_P(AmendmentTest, ACarriedOverHeaderIsUnknownUntilAnAmendmentConfirmsOne) {
  DeliverTest(QStringLiteral("А111АА"), true, kDecisionUnfit);
  // The record itself says unfit, yet its decision is not counted while the header is only carried
  // over.
  EXPECT_EQ(Unfit(), 0);
  // The test is still listed, as one row with an empty number; this is not an empty list.
  EXPECT_EQ(VehiclesFound({}), QStringList{QString()});
  EXPECT_TRUE(VehiclesFound(QStringLiteral("а111")).isEmpty());
  const std::optional<StationSummary> summary = QuerySummary(Db(), {});
  ASSERT_TRUE(summary && summary->days.size() == 1);
  EXPECT_EQ(summary->days[0].decision, QString());
  const std::optional<StoredRecord> stored = LoadRecord(Db(), kRecordId);
  // Nothing has been amended yet: delivering a carried-over record writes this first amendment
  // itself, which is why the lane has two at the end.
  ASSERT_TRUE(stored && stored->amendments.size() == 1);
  EXPECT_EQ(stored->amendments[0].amendment.cause, AmendmentCause::CarriedOver);
  EXPECT_TRUE(WithLatestHeader(*stored).headerCarriedOver);

  // Same number and decision as in the record, so what changes below comes from the confirmation
  // alone.
  ASSERT_EQ(Amend(Confirmed(QStringLiteral("А111АА"), kDecisionUnfit), QStringLiteral("am-1")),
            DeliveryOutcome::Written);
  EXPECT_EQ(VehiclesFound(QStringLiteral("а111")), QStringList{QStringLiteral("А111АА")});
  EXPECT_EQ(Unfit(), 1);
  const Verification verification = Verify();
  EXPECT_TRUE(verification.Intact());
  EXPECT_EQ(verification.lanes[0].amendments, 2);
}

TEST_P(AmendmentTest, AnAmendmentWaitsForItsRecordAndIsWrittenOnce) {
  // A refusal for want of the record does not use up the id: the same amendment is written once
  // the record is there, and a third delivery adds no row.
  EXPECT_EQ(Amend(Confirmed(QStringLiteral("В222ВВ"), kDecisionFit), QStringLiteral("am-1")),
            DeliveryOutcome::RecordMissing);
  DeliverTest(QStringLiteral("А111АА"));
  EXPECT_EQ(Amend(Confirmed(QStringLiteral("В222ВВ"), kDecisionFit), QStringLiteral("am-1")),
            DeliveryOutcome::Written);
  EXPECT_EQ(Amend(Confirmed(QStringLiteral("В222ВВ"), kDecisionFit), QStringLiteral("am-1")),
            DeliveryOutcome::AlreadyArchived);
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM amendments"))[0][0], "1");
}

// An edit behind the program's back, and what "Проверить архив" says of the
// lane's amendments.
struct AmendmentTamper {
  const char* name;
  const char* sql;
  // Where verification reports the fault, which need not be the row edited: with amendment 2
  // deleted, 3 is the first whose link to its predecessor fails.
  int faultySequence;
  RecordFault fault;
};

TEST_P(AmendmentTest, EveryEditOfAnAmendmentIsFound) {
  // Sequences 1, 2 and 3 are the fit, unfit and rework amendments delivered below. Changing the
  // record's hash shows up at amendment 1, the first of those that amend it.
  const AmendmentTamper cases[] = {
      {"a field", "UPDATE amendments SET decision = 'ГОДЕН' WHERE sequence = 2", 2,
       RecordFault::ContentChanged},
      {"a field and its search text",
       "UPDATE amendments SET vehicle_number = 'Х', search_text = 'х' WHERE sequence = 1", 1,
       RecordFault::ContentChanged},
      {"the stored form", "UPDATE amendments SET canonical = canonical || 'x' WHERE sequence = 3",
       3, RecordFault::ContentChanged},
      {"the search text alone", "UPDATE amendments SET search_text = 'x' WHERE sequence = 1", 1,
       RecordFault::ContentChanged},
      {"one taken out", "DELETE FROM amendments WHERE sequence = 2", 3, RecordFault::ChainBroken},
      {"the record it amends", "UPDATE records SET hash = previous_hash", 1,
       RecordFault::ContentChanged},
  };
  for (const AmendmentTamper& tamper : cases) {
    SCOPED_TRACE(tamper.name);
    // Each case starts from empty tables, so that its amendments are numbered from 1 again;
    // records go last, after the rows that belong to them.
    for (const char* table : {"amendments", "trace_points", "canonical_forms", "records"}) {
      ASSERT_TRUE(database.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
    }
    DeliverTest(QStringLiteral("А111АА"));
    for (const QString& decision : {kDecisionFit, kDecisionUnfit, kDecisionRework}) {
      // The decision serves as the amendment's id too, which keeps the three ids distinct.
      ASSERT_EQ(Amend(Confirmed(QStringLiteral("А111АА"), decision), decision),
                DeliveryOutcome::Written);
    }
    // Intact before the edit, so the fault found afterwards can only come from it.
    ASSERT_TRUE(Verify().Intact());
    ASSERT_TRUE(database.Execute(QString::fromUtf8(tamper.sql)));
    const Verification verification = Verify();
    ASSERT_EQ(verification.lanes.size(), 1u);
    const std::optional<FaultyRecord>& fault = verification.lanes[0].firstAmendmentFault;
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->sequence, tamper.faultySequence);
    EXPECT_EQ(fault->fault, tamper.fault);
  }
}

// Pasted from another program, a lone half of a surrogate pair made SQLite
// swallow the letter after it and PostgreSQL store "?", while the search
// text held U+FFFD: the record then verified as changed on both.
TEST_P(AmendmentTest, AnUnpairedSurrogateIsKeptAsAReplacementCharacterAndVerifies) {
  TestRecord record = SampleRecord(kLane, QStringLiteral("А111АА"));
  // 0xD800 is the first half of a pair, but the letter after it is no second half; 0xDC00 below is
  // a second half with no first.
  record.header.Owner = QStringLiteral("Ив") + QChar(0xD800) + QStringLiteral("анов");
  record.header.Make = QStringLiteral("КАМАЗ") + QChar(0xDC00);
  // The NUL at the end is replaced by U+FFFD as well, as the expectation on Extra shows.
  record.header.Extra = QStringLiteral("😀") + QChar(u'\0');  // a whole pair stays
  const QString expectedOwner = QStringLiteral("Ив\uFFFDанов");
  // The record id stays empty until Append returns the one it gave the record.
  Amendment amendment = Confirmed(QStringLiteral("А111АА"), kDecisionFit, {});
  amendment.header.Owner = record.header.Owner;
  {
    // Goes through the whole Archive, not DeliverRecord, and is destroyed at the end of the block,
    // before the fixture's connection reads the results.
    Archive archive(database.Folder().Path(), database.Settings(),
                    {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
    // Connected before anything is appended, so no delivery is missed. The record and its
    // amendment each raise the signal, hence the wait for two.
    QSignalSpy delivered(&archive, &Archive::RecordDelivered);
    amendment.recordId = archive.Append(record);
    archive.Amend(amendment);
    ASSERT_TRUE(RunEventLoopUntil([&] { return delivered.count() == 2; }, 30s));
  }
  const std::optional<StoredRecord> stored = LoadRecord(Db(), amendment.recordId);
  ASSERT_TRUE(stored && stored->amendments.size() == 1);
  EXPECT_EQ(stored->record.header.Owner, expectedOwner);
  EXPECT_EQ(stored->record.header.Make, QStringLiteral("КАМАЗ\uFFFD"));
  EXPECT_EQ(stored->record.header.Extra, QStringLiteral("😀\uFFFD"));
  EXPECT_EQ(stored->amendments[0].amendment.header.Owner, expectedOwner);
  // The row carries the amended header, so this finds the owner through the amendment's search
  // text, with the replacement character in it.
  EXPECT_EQ(VehiclesFound(QStringLiteral("ив\uFFFDанов")).size(), 1);
  EXPECT_TRUE(Verify().Intact());
}

// Runs every test above once per engine, with the engine's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, AmendmentTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) { return EngineName(info.param).toStdString(); });

}  // namespace
}  // namespace kestrova
