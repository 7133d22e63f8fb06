/*
 * Turns a fixed table of tests into complete records and delivers them to an archive, for tests
 * that compare a summary with figures worked out by hand. Each row is laid over a sample record,
 * so whatever the row does not name keeps the sample's value. Records are built and delivered in
 * the table's order, so changing or moving a row means working out the expected figures and
 * sequences again.
 */
#include "archive/SummaryFixture.h"

#include <QTimeZone>

#include "archive/ArchiveFixtures.h"
#include "archive/RecordDelivery.h"
#include "documents/ReportHeader.h"

namespace kestrova::test {
namespace {

struct FixtureRow {
  const char* lane;
  int day;
  TestKind kind;
  int opacityTenths;
  std::optional<int> kThousandths;  // none: a result of 100 %
  int verdict;
  const char* make;
  const char* decision;
};

// The figures the tests expect are worked out from this table by hand:
//   K steps: 1 (100, 150), 12 (1234, 1299), 25 (2500), one beyond the scale;
//   makes: "КАМАЗ" 3 tests, 1 unfit, median 1299; "ГАЗ" 2, 1, median 125;
//          "МАЗ" 2, 1, median beyond the scale;
//   lanes: LANE-1 4 tests, 2 unfit, median 1299; LANE-2 3, 1, median 150.
const FixtureRow kRows[] = {
    {"LANE-1", 1, TestKind::FreeAcceleration, 250, 1234, 0, "КАМАЗ", "ГОДЕН"},
    {"LANE-1", 1, TestKind::FreeAcceleration, 260, 1299, 0, "Камаз ", "НЕ ГОДЕН"},
    {"LANE-1", 1, TestKind::ZeroSetting, 0, std::nullopt, 0, "", "________"},
    {"LANE-1", 2, TestKind::FreeAcceleration, 1000, std::nullopt, 0, "МАЗ", "НЕ ГОДЕН"},
    {"LANE-1", 2, TestKind::MaxSpeed, 200, 500, 1, "МАЗ", "НА ДОРАБОТКУ"},
    {"LANE-2", 2, TestKind::FreeAcceleration, 660, 2500, 1, "камаз", "________"},
    {"LANE-2", 3, TestKind::FreeAcceleration, 40, 100, 0, "ГАЗ", "ГОДЕН"},
    {"LANE-2", 3, TestKind::FreeAcceleration, 60, 150, 2, "ГАЗ", "НЕ ГОДЕН"},
};

}  // namespace

QDate SummaryDay(int day) { return QDate(2024, 3, day); }

QVector<TestRecord> SummaryFixtureRecords() {
  QVector<TestRecord> records;
  int number = 0;
  for (const FixtureRow& row : kRows) {
    TestRecord record =
        SampleRecord(QString::fromUtf8(row.lane), QStringLiteral("Т%1").arg(++number), 2);
    record.kind = row.kind;
    // The number was already raised for the vehicle number above, so the eight records end at
    // 12:01 to 12:08. The offset is in seconds: 3 * 3600 is +03:00.
    record.endedAt = QDateTime(SummaryDay(row.day), QTime(12, number), QTimeZone(3 * 3600));
    record.header.Make = QString::fromUtf8(row.make);
    record.header.Decision = QString::fromUtf8(row.decision);
    // A zero setting carries no result, so the opacity and verdict in its row are not used.
    if (row.kind == TestKind::ZeroSetting) {
      record.result.reset();
      record.tracePoints.clear();
    } else {
      record.result =
          TestResult{row.opacityTenths, row.kThousandths, row.verdict, QStringLiteral("текст")};
    }
    records.append(record);
  }
  return records;
}

// Stops at the first record that is not written, and those before it stay in the archive. The ids
// are the same on every call.
bool DeliverSummaryFixture(ArchiveConnection& connection) {
  int number = 0;
  for (const TestRecord& record : SummaryFixtureRecords()) {
    const SpooledRecord spooled{QStringLiteral("summary-%1").arg(++number), record};
    if (DeliverRecord(connection, spooled) != DeliveryOutcome::Written) return false;
  }
  return true;
}

}  // namespace kestrova::test
