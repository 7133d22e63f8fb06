// The archive database on both engines: records chained per computer, written
// once however often they are delivered, read back whole, found by the
// window's filter, and every kind of edit behind the program's back found.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "archive/ArchiveFixtures.h"
#include "archive/CanonicalForm.h"
#include "archive/MigratedArchiveTest.h"
#include "archive/RecordDelivery.h"
#include "archive/RecordQuery.h"
#include "archive/SqlStatement.h"
#include "archive/Verification.h"

namespace kestrova {
namespace {

using test::Content;
using test::EngineName;
using test::SampleRecord;

// Each test runs once per engine. Records are written through `connection` with DeliverRecord,
// while `database` runs plain SQL beside it to look at the tables or change them. The tests count
// whole tables, such as one row in records after one delivery, so each needs to start with empty
// ones.
class ArchiveStoreTest : public test::MigratedArchiveTest {
 protected:
  QSqlDatabase Db() const { return connection->Database(); }

  // Delivers records for `computer` with vehicle numbers "<prefix>1", "<prefix>2", ...
  QStringList Deliver(const QString& computer, const QString& prefix, int count,
                      TestKind kind = TestKind::FreeAcceleration) {
    // The id is computer, dash, prefix and number: "LANE-1", "A" and 2 give "LANE-1-A2". The edits
    // in the verification test name their rows by this pattern, so a change here must be made
    // there too. The first arg call fills %1 and %2 in one pass and leaves %3 for the number.
    QStringList ids;
    for (int i = 1; i <= count; ++i) {
      const QString id = QStringLiteral("%1-%2%3").arg(computer, prefix).arg(i);
      SpooledRecord spooled{id, SampleRecord(computer, prefix + QString::number(i))};
      // A zero setting carries neither a result nor trace points, so what SampleRecord filled in
      // is taken out again before delivery.
      if (kind == TestKind::ZeroSetting) {
        spooled.record.kind = kind;
        spooled.record.result.reset();
        spooled.record.tracePoints.clear();
      }
      // An ASSERT cannot stand here, as it returns without a value and this method returns the
      // ids. A failed delivery is reported and the loop goes on.
      EXPECT_EQ(DeliverRecord(*connection, spooled), DeliveryOutcome::Written);
      ids.append(id);
    }
    return ids;
  }

  Verification Verify() const {
    // When the verification could not be run at all, the test is marked failed and gets an empty
    // Verification, so that callers can read the value without checking it first.
    const std::optional<Verification> verification = VerifyArchive(Db());
    EXPECT_TRUE(verification.has_value());
    return verification.value_or(Verification{});
  }
};

TEST_P(ArchiveStoreTest, EachComputerKeepsItsOwnChain) {
  // LANE-1 is taken up again after LANE-2 has written. C1 must therefore get sequence 4, the next
  // of its own lane, and not 6, its place among all deliveries.
  Deliver(QStringLiteral("LANE-1"), QStringLiteral("A"), 3);
  Deliver(QStringLiteral("LANE-2"), QStringLiteral("B"), 2);
  Deliver(QStringLiteral("LANE-1"), QStringLiteral("C"), 1);
  // Sorting by computer and then sequence puts each record right below its predecessor, which the
  // comparison with row i - 1 needs.
  const QList<QStringList> chain = database.Rows(
      QStringLiteral("SELECT computer, sequence, vehicle_number, previous_hash, hash FROM records"
                     " ORDER BY computer, sequence"));
  ASSERT_EQ(chain.size(), 6);
  const QStringList expected = {"LANE-1 1 A1", "LANE-1 2 A2", "LANE-1 3 A3",
                                "LANE-1 4 C1", "LANE-2 1 B1", "LANE-2 2 B2"};
  for (int i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i].mid(0, 3).join(QLatin1Char(' ')), expected[i]);
    // Sequence 1 has no predecessor in its lane and links to the fixed starting value. Row 4,
    // LANE-2's B1, must hold that value and not the hash of row 3, which belongs to LANE-1.
    const bool first = chain[i][1] == QLatin1String("1");
    EXPECT_EQ(chain[i][3], first ? QString::fromLatin1(kFirstPreviousHash) : chain[i - 1][4]);
  }
  const Verification verification = Verify();
  EXPECT_TRUE(verification.Intact());
  ASSERT_EQ(verification.lanes.size(), 2u);
  // The first lane is LANE-1 with A1, A2, A3 and C1, so its last hash is that of row 3, the fourth
  // row.
  EXPECT_EQ(verification.lanes[0].records, 4);
  EXPECT_EQ(verification.lanes[0].lastHash, chain[3][4].toUtf8());
}

// The crash after the commit and before the spool file went: the next
// delivery of the same record must find it, not write it again.
TEST_P(ArchiveStoreTest, SecondDeliveryOfARecordWritesNothing) {
  const SpooledRecord spooled{QStringLiteral("same-id"),
                              SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("A1"))};
  ASSERT_EQ(DeliverRecord(*connection, spooled), DeliveryOutcome::Written);
  // The second delivery has a result of its own, neither Written nor Refused, so a caller can tell
  // that the record is already in the archive.
  EXPECT_EQ(DeliverRecord(*connection, spooled), DeliveryOutcome::AlreadyArchived);
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM records"))[0][0], "1");
  // One sample record has eight trace points by default. The count shows that the second delivery
  // added no points either, which the count of records alone would not tell.
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM trace_points"))[0][0], "8");
}

// Rules of the station's own that refuse a record for what it holds: on the
// records table and on its trace points, as a constraint and as a trigger.
QStringList RefusingRules(ArchiveEngine engine) {
  // RAISE(ABORT) undoes the failing statement but leaves SQLite's transaction open. Anything the
  // delivery wrote earlier in the same transaction goes away only if the delivery rolls it back.
  if (engine == ArchiveEngine::SQLite) {
    return {
        "CREATE TRIGGER refuse_owner BEFORE INSERT ON records WHEN NEW.owner = 'Отказ'"
        " BEGIN SELECT RAISE(ABORT, 'owner refused'); END",
        "CREATE TRIGGER refuse_vehicle BEFORE INSERT ON records WHEN NEW.vehicle_number = 'TRIGGER'"
        " BEGIN SELECT RAISE(ABORT, 'vehicle refused'); END",
        "CREATE TRIGGER refuse_point BEFORE INSERT ON trace_points WHEN NEW.opacity_tenths < 0"
        " BEGIN SELECT RAISE(ABORT, 'point refused'); END",
    };
  }
  // PostgreSQL reports a failed CHECK and a RAISE EXCEPTION under different error codes, and both
  // must come out as Refused. The function stands before the trigger that calls it, because the
  // rules are run in list order.
  return {
      "ALTER TABLE records ADD CONSTRAINT owner_not_refused CHECK (owner <> 'Отказ')",
      "CREATE FUNCTION refuse_vehicle() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      " IF NEW.vehicle_number = 'TRIGGER' THEN RAISE EXCEPTION 'vehicle refused'; END IF;"
      " RETURN NEW; END $$",
      "CREATE TRIGGER refuse_vehicle BEFORE INSERT ON records FOR EACH ROW"
      " EXECUTE FUNCTION refuse_vehicle()",
      "ALTER TABLE trace_points ADD CONSTRAINT point_not_negative CHECK (opacity_tenths >= 0)",
  };
}

// A refusal will come again however often the record is sent: it must be
// told apart from an outage, and leave nothing of the record behind.
TEST_P(ArchiveStoreTest, RecordTheDatabaseRefusesIsToldApartAndLeavesNothing) {
  for (const QString& rule : RefusingRules(GetParam())) ASSERT_TRUE(database.Execute(rule));
  // Each of the three records breaks one rule and keeps the other two, so every rule is tried by
  // itself. In the third it is the last point that is negative, so a delivery that kept partial
  // work would leave rows for the counts below to find.
  TestRecord byOwner = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("R1"));
  byOwner.header.Owner = QStringLiteral("Отказ");
  TestRecord byTrigger = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("TRIGGER"));
  TestRecord byPoint = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("R3"));
  byPoint.tracePoints.back().opacityTenths = -5;
  // An accepted record goes in before the refused ones and another after them. B1 must get
  // sequence 2: a refusal uses up no number and leaves no gap in the chain.
  Deliver(QStringLiteral("LANE-1"), QStringLiteral("A"), 1);
  for (const TestRecord& refused : {byOwner, byTrigger, byPoint}) {
    SCOPED_TRACE(refused.header.VehicleNumber.toStdString());
    EXPECT_EQ(DeliverRecord(*connection, {refused.header.VehicleNumber, refused}),
              DeliveryOutcome::Refused);
  }
  Deliver(QStringLiteral("LANE-1"), QStringLiteral("B"), 1);
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT vehicle_number, sequence FROM records"
                                         " ORDER BY sequence")),
            (QList<QStringList>{{"A1", "1"}, {"B1", "2"}}));
  // Two accepted records with eight points each make 16, and each has one canonical form, which
  // makes 2. A higher count would be left over from a refused record.
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM trace_points"))[0][0], "16");
  EXPECT_EQ(database.Rows(QStringLiteral("SELECT count(*) FROM canonical_forms"))[0][0], "2");
  EXPECT_TRUE(Verify().Intact());
}

TEST_P(ArchiveStoreTest, RecordReadsBackWithEveryFieldAndPoint) {
  TestRecord record = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("А123АА77"), 250);
  // The `\\n` is a backslash followed by an n, not a line break. Backslash, quotes and semicolon
  // must come back as plain text, whether the value passes through SQL or through the canonical
  // form.
  record.header.Extra = QStringLiteral("line\\n with 'quotes' and ; and \"more\"");
  // A pasted NUL would stop PostgreSQL, and with it every record behind.
  record.header.Owner = QStringLiteral("Ив") + QChar(u'\0') + QStringLiteral("анов");
  TestRecord zeroSetting = SampleRecord(QStringLiteral("LANE-1"), QString(), 0);
  zeroSetting.kind = TestKind::ZeroSetting;
  zeroSetting.result.reset();
  ASSERT_EQ(DeliverRecord(*connection, {QStringLiteral("r1"), record}), DeliveryOutcome::Written);
  ASSERT_EQ(DeliverRecord(*connection, {QStringLiteral("r2"), zeroSetting}),
            DeliveryOutcome::Written);
  // The densest smoke: N of 100 % and no K, never a K of 0.
  TestRecord densest = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("В456ВВ99"), 10);
  // Opacity is kept in tenths of a percent, so 1000 is 100 %. ShownKThousandths gives no value for
  // it, and the missing K must survive storage as missing.
  densest.result->opacityTenths = 1000;
  densest.result->kThousandths = ShownKThousandths(1000);
  ASSERT_EQ(DeliverRecord(*connection, {QStringLiteral("r3"), densest}), DeliveryOutcome::Written);

  const std::optional<StoredRecord> first = LoadRecord(Db(), QStringLiteral("r1"));
  const std::optional<StoredRecord> second = LoadRecord(Db(), QStringLiteral("r2"));
  ASSERT_TRUE(first && second);
  // `record` still holds the NUL while the stored owner has U+FFFD in its place, and Content is
  // expected to be equal for both. The owner therefore gets an exact check of its own on the next
  // line.
  EXPECT_EQ(Content(first->record), Content(record));
  EXPECT_EQ(first->record.header.Owner, QStringLiteral("Ив\uFFFDанов"));
  // The replaced character must not look like an edit: the hash has to agree with the text as it
  // was stored, not with the text as it was handed over.
  EXPECT_TRUE(VerifyArchive(Db())->Intact());
  // The 250 passed to SampleRecord makes 500 points, far more than the eight of the default.
  EXPECT_EQ(first->record.tracePoints.size(), 500u);
  EXPECT_EQ(Content(second->record), Content(zeroSetting));
  EXPECT_EQ(second->sequence, 2);
  EXPECT_EQ(second->previousHash, first->hash);
  const std::optional<StoredRecord> third = LoadRecord(Db(), QStringLiteral("r3"));
  ASSERT_TRUE(third && third->record.result);
  EXPECT_EQ(third->record.result->kThousandths, std::nullopt);
  EXPECT_EQ(Content(third->record), Content(densest));
  EXPECT_TRUE(VerifyArchive(Db())->Intact());
  EXPECT_FALSE(LoadRecord(Db(), QStringLiteral("no-such-id")).has_value());
}

// One query and the answer expected of it. `more` says whether matching rows remain beyond the
// filter's limit.
struct FilterCase {
  const char* name;
  RowFilter filter;
  QStringList vehicleNumbers;  // in the order the rows come
  bool more = false;
};

// A null date leaves that end of the range open. The default limit of 100 is well above the six
// records of the test, so `more` stays false unless a case sets a smaller one.
RowFilter Filter(const QString& text, QDate from = {}, QDate to = {},
                 RowColumn column = RowColumn::Date, Qt::SortOrder order = Qt::DescendingOrder,
                 int limit = 100) {
  RowFilter filter;
  filter.text = text;
  filter.from = from;
  filter.to = to;
  filter.sortColumn = column;
  filter.sortOrder = order;
  filter.limit = limit;
  return filter;
}

// One record a day from 10 March, local time of the computer that wrote it;
// the fifth a zero setting, which has no K, N or verdict, the last a result
// of 100 %, which has N and no K.
void DeliverFilterRecords(ArchiveConnection& connection) {
  // The three lists run in parallel: index i gives the number, owner and make of record i, and
  // also its day, 10 + i March.
  const QStringList numbers = {"А123АА77", "В456ВВ99", "а777мм77",
                               "50%_OFF",  "Х001ХХ50", "Т100ТТ100"};
  const QStringList owners = {"Иванов", "ИВАНОВА", "Петров", "Сидоров", "Смирнов", "Орлов"};
  const QStringList makes = {"КАМАЗ", "МАЗ", "Volvo", "ГАЗ", "КАМАЗ", "ЗИЛ"};
  for (int i = 0; i < numbers.size(); ++i) {
    TestRecord record = SampleRecord(QStringLiteral("LANE-1"), numbers[i]);
    record.header.Owner = owners[i];
    record.header.Make = makes[i];
    // Half past eleven at night tells local days from UTC days: five hours west of UTC it is
    // already 04:30 of the next day in UTC, and a filter by UTC day would miss the record.
    record.endedAt = QDateTime(QDate(2024, 3, 10 + i), QTime(23, 30), Qt::LocalTime);
    // N falls by 10 % a record: 500, 400, 300 and 200 tenths for the first four, then 1000 for the
    // last. The fifth is given 100 but loses its result below, which must come after these two
    // lines because they write through it.
    record.result->opacityTenths = i == 5 ? 1000 : 500 - 100 * i;
    record.result->kThousandths = ShownKThousandths(record.result->opacityTenths);
    if (i == 4) {
      record.kind = TestKind::ZeroSetting;
      record.result.reset();
    }
    ASSERT_EQ(DeliverRecord(connection, {QStringLiteral("f%1").arg(i), record}),
              DeliveryOutcome::Written);
  }
}

// Whatever the letter case, in any of the three fields; LIKE's wildcards in
// the typed text are plain characters; dates are the operator's local days.
TEST_P(ArchiveStoreTest, WindowFilterFindsAndSortsRows) {
  DeliverFilterRecords(*connection);
  // SQLite's LIKE folds case for ASCII letters only, so the Cyrillic cases need folding done
  // elsewhere. As wildcards, "%_" would match every row and "5_" the "50" of "50%_OFF". The
  // engines also differ on where NULL sorts, so the zero setting must come last in both
  // directions, while 100 % without a K counts as the densest. By owner, "ИВАНОВА" precedes
  // "Иванов" because capitals come first in code point order, which a language's collation need
  // not follow.
  const FilterCase cases[] = {
      {"Everything newest first",
       Filter(QString()),
       {"Т100ТТ100", "Х001ХХ50", "50%_OFF", "а777мм77", "В456ВВ99", "А123АА77"}},
      {"Owner in any case", Filter(QStringLiteral("иванов")), {"В456ВВ99", "А123АА77"}},
      {"Vehicle number in any case", Filter(QStringLiteral("А777")), {"а777мм77"}},
      {"Make in any case", Filter(QStringLiteral("volvo")), {"а777мм77"}},
      {"Not across two fields", Filter(QStringLiteral("77маз")), {}},
      {"Percent is literal", Filter(QStringLiteral("%_")), {"50%_OFF"}},
      {"Underscore is literal", Filter(QStringLiteral("5_")), {}},
      {"Date and text together",
       Filter(QStringLiteral("иван"), QDate(2024, 3, 11), QDate(2024, 3, 13)),
       {"В456ВВ99"}},
      {"No match", Filter(QStringLiteral("Мерседес")), {}},
      {"Local days, both ends included",
       Filter(QString(), QDate(2024, 3, 11), QDate(2024, 3, 12)),
       {"а777мм77", "В456ВВ99"}},
      {"Open start", Filter(QString(), {}, QDate(2024, 3, 10)), {"А123АА77"}},
      {"Sorted by N ascending, zero setting last",
       Filter(QString(), {}, {}, RowColumn::N, Qt::AscendingOrder),
       {"50%_OFF", "а777мм77", "В456ВВ99", "А123АА77", "Т100ТТ100", "Х001ХХ50"}},
      {"Sorted by K descending, 100 % densest, zero setting last",
       Filter(QString(), {}, {}, RowColumn::K, Qt::DescendingOrder),
       {"Т100ТТ100", "А123АА77", "В456ВВ99", "а777мм77", "50%_OFF", "Х001ХХ50"}},
      {"Sorted by K ascending, 100 % densest, zero setting last",
       Filter(QString(), {}, {}, RowColumn::K, Qt::AscendingOrder),
       {"50%_OFF", "а777мм77", "В456ВВ99", "А123АА77", "Т100ТТ100", "Х001ХХ50"}},
      {"Sorted by owner",
       Filter(QString(), {}, {}, RowColumn::Owner, Qt::AscendingOrder),
       {"В456ВВ99", "А123АА77", "Т100ТТ100", "а777мм77", "50%_OFF", "Х001ХХ50"}},
      {"Limit says there is more",
       Filter(QString(), {}, {}, RowColumn::Date, Qt::DescendingOrder, 2),
       {"Т100ТТ100", "Х001ХХ50"},
       true},
  };
  for (const FilterCase& filterCase : cases) {
    SCOPED_TRACE(filterCase.name);
    const std::optional<ArchiveRows> rows = QueryRows(Db(), filterCase.filter);
    ASSERT_TRUE(rows.has_value());
    QStringList numbers;
    for (const ArchiveRow& row : rows->rows) numbers.append(row.vehicleNumber);
    EXPECT_EQ(numbers, filterCase.vehicleNumbers);
    EXPECT_EQ(rows->more, filterCase.more);
  }
  // Newest first, row n holds record 5 - n: row 0 is the 100 % result, row 1 the zero setting of
  // 14 March, and row 4 the second record with its N of 400 tenths.
  const ArchiveRows all = *QueryRows(Db(), Filter(QString()));
  // 100 % shows no K: never read as K = 0.
  ASSERT_TRUE(all.rows.first().result.has_value());
  EXPECT_EQ(all.rows.first().result->opacityTenths, 1000);
  EXPECT_EQ(all.rows.first().result->kThousandths, std::nullopt);
  EXPECT_FALSE(all.rows.at(1).result.has_value());
  EXPECT_EQ(all.rows.at(1).kind, TestKind::ZeroSetting);
  EXPECT_EQ(all.rows.at(1).endedAt, QDateTime(QDate(2024, 3, 14), QTime(23, 30), Qt::LocalTime));
  EXPECT_EQ(all.rows.at(4).result->kThousandths, ShownKThousandths(400));
}

struct TamperCase {
  const char* name;
  // Statements run with %1 as the lane's computer name, on its chain of four.
  QStringList statements;
  // Where the check first reports a fault, which need not be the record that was edited: with
  // record 2 removed, it is record 3 whose link no longer fits.
  int faultySequence;
  RecordFault fault;
  TestKind kind = TestKind::FreeAcceleration;
};

// Each edit goes to a lane of its own, so the report must also name the
// right computer and leave the others intact.
TEST_P(ArchiveStoreTest, VerificationFindsEveryEditBehindTheProgramsBack) {
  // ContentChanged is reported at the edited record itself, ChainBroken at the one after it. The
  // case without statements must stay last, because its edit is made in code below on
  // `lanes.last()`.
  const TamperCase cases[] = {
      {"Vehicle number",
       {"UPDATE records SET vehicle_number = 'В999ВВ99' WHERE computer = '%1' AND sequence = 2"},
       2,
       RecordFault::ContentChanged},
      {"Verdict",
       {"UPDATE records SET verdict = 1 WHERE computer = '%1' AND sequence = 3"},
       3,
       RecordFault::ContentChanged},
      {"Result erased",
       {"UPDATE records SET opacity_tenths = NULL WHERE computer = '%1' AND sequence = 1"},
       1,
       RecordFault::ContentChanged},
      {"Time",
       {"UPDATE records SET local_time = '2024-03-16T10:20:30+03:00'"
        " WHERE computer = '%1' AND sequence = 4"},
       4,
       RecordFault::ContentChanged},
      {"Time in another spelling",
       {"UPDATE records SET local_time = '2024-03-15T07:20:30Z'"
        " WHERE computer = '%1' AND sequence = 4"},
       4,
       RecordFault::ContentChanged},
      // The columns outside the hash that the window sorts, filters or shows by.
      {"UTC time the date filter reads",
       {"UPDATE records SET utc_time = '2031-01-01T00:00:00Z' WHERE computer = '%1' AND sequence = "
        "2"},
       2,
       RecordFault::ContentChanged},
      {"Search text emptied",
       {"UPDATE records SET search_text = '' WHERE computer = '%1' AND sequence = 3"},
       3,
       RecordFault::ContentChanged},
      {"Verdict text of a zero setting",
       {"UPDATE records SET verdict_text = 'K = 0,100' WHERE computer = '%1' AND sequence = 2"},
       2,
       RecordFault::ContentChanged,
       TestKind::ZeroSetting},
      {"Trace point",
       {"UPDATE trace_points SET opacity_tenths = 1 WHERE point_index = 3 AND record_id = '%1-A2'"},
       2,
       RecordFault::ContentChanged},
      {"Trace point removed",
       {"DELETE FROM trace_points WHERE point_index = 7 AND record_id = '%1-A3'"},
       3,
       RecordFault::ContentChanged},
      {"Stored canonical text only",
       {"UPDATE canonical_forms SET canonical = canonical || 'x' WHERE record_id = '%1-A2'"},
       2,
       RecordFault::ContentChanged},
      {"Stored canonical text removed",
       {"DELETE FROM canonical_forms WHERE record_id = '%1-A3'"},
       3,
       RecordFault::ContentChanged},
      {"Record removed",
       {"DELETE FROM trace_points WHERE record_id = '%1-A2'",
        "DELETE FROM canonical_forms WHERE record_id = '%1-A2'",
        "DELETE FROM records WHERE id = '%1-A2'"},
       3,
       RecordFault::ChainBroken},
      // Edited and hashed again the way the program would: the record itself
      // holds together, and only the next one's link tells.
      {"Record edited and hashed again", {}, 4, RecordFault::ChainBroken},
  };
  QStringList lanes;
  for (const TamperCase& tamper : cases) {
    // The case's name without spaces becomes its computer, "Trace point" giving "Tracepoint", and
    // `lanes[i]` belongs to `cases[i]`. Names must differ, or two cases would share a lane, and
    // must hold no quote, since they are put into the SQL text.
    lanes.append(QString::fromLatin1(tamper.name).remove(QLatin1Char(' ')));
    Deliver(lanes.last(), QStringLiteral("A"), 4, tamper.kind);
  }
  // This lane is left out of `lanes`, which is how the loop at the end knows that it must have no
  // fault.
  Deliver(QStringLiteral("Untouched"), QStringLiteral("U"), 2);
  // Everything must be intact before the edits, so that each fault found later comes from its
  // edit.
  ASSERT_TRUE(Verify().Intact());

  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    for (const QString& statement : cases[i].statements) {
      ASSERT_TRUE(database.Execute(statement.arg(lanes[i]))) << statement.toStdString();
    }
  }
  // Record 3 is altered and made consistent again: first the canonical form from the new content,
  // then the hash from that form and the unchanged previous hash. Record 4 still holds the old
  // hash of record 3, so the fault shows there.
  StoredRecord rehashed = *LoadRecord(Db(), lanes.last() + QStringLiteral("-A3"));
  rehashed.record.header.VehicleNumber = QStringLiteral("В999ВВ99");
  rehashed.canonical = CanonicalForm(rehashed.id, rehashed.sequence, rehashed.record);
  rehashed.hash = ChainHash(rehashed.previousHash, rehashed.canonical);
  const TReportHeader& header = rehashed.record.header;
  // The search text has to follow the vehicle number. Left as it was, it would give record 3 away
  // as ContentChanged, as in the case that empties it, and the broken link would not be the first
  // fault.
  ASSERT_TRUE(RunStatement(
      Db(),
      QStringLiteral(
          "UPDATE records SET vehicle_number = ?, search_text = ?, hash = ? WHERE id = ?"),
      {header.VehicleNumber, SearchText(header.VehicleNumber, header.Make, header.Owner),
       QString::fromLatin1(rehashed.hash), rehashed.id}));
  // The stored canonical text is checked as well, so it is replaced together with the hash.
  ASSERT_TRUE(RunStatement(
      Db(), QStringLiteral("UPDATE canonical_forms SET canonical = ? WHERE record_id = ?"),
      {QString::fromUtf8(rehashed.canonical), rehashed.id}));

  const Verification verification = Verify();
  EXPECT_FALSE(verification.Intact());
  // One lane for each case and the untouched one.
  ASSERT_EQ(verification.lanes.size(), std::size(cases) + 1);
  for (const LaneVerification& lane : verification.lanes) {
    SCOPED_TRACE(lane.computer.toStdString());
    // Lanes are matched by computer name, so the test does not depend on the order in which the
    // report lists them.
    const int index = lanes.indexOf(lane.computer);
    if (index < 0) {
      EXPECT_FALSE(lane.firstFault.has_value());
      continue;
    }
    ASSERT_TRUE(lane.firstFault.has_value());
    EXPECT_EQ(lane.firstFault->sequence, cases[index].faultySequence);
    EXPECT_EQ(lane.firstFault->fault, cases[index].fault);
    // The id must belong to the record reported, not to the one edited: for the removed record 2
    // it is "Recordremoved-A3".
    EXPECT_EQ(lane.firstFault->id,
              QStringLiteral("%1-A%2").arg(lane.computer).arg(cases[index].faultySequence));
  }
}

// The last argument names each run after its engine instead of by index. Such names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveStoreTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) { return EngineName(info.param).toStdString(); });

}  // namespace
}  // namespace kestrova
