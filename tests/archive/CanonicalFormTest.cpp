// The canonical form byte for byte, as the folder's README shows it to an
// auditor, the chain hash against sha256sum, and every field in the form.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>

#include "archive/ArchiveFixtures.h"
#include "archive/CanonicalForm.h"
#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

using test::SampleRecord;

// The README's worked example.
TestRecord WorkedExample() {
  // SampleRecord supplies the fields not set here, such as the COM1 port and the end time of
  // 10:20:30+03:00. Changing that fixture therefore changes the expected bytes and the fixed
  // hashes below.
  TestRecord record = SampleRecord(QStringLiteral("LANE-1"), QStringLiteral("А123АА77"), 0);
  // The blank before the closing quote is deliberate: the form keeps a text's outer blanks, so
  // trimming anywhere on the way would change the hash.
  record.result->verdictText = QStringLiteral("K = 1,721 м-1 ,   Ср.дымность N = 52,3 % ");
  record.header.OrgLine2 = QStringLiteral("                 www.example.com");
  // In C++ this is one backslash. The form writes it doubled, so the worked example also shows the
  // escaping.
  record.header.Extra = QStringLiteral("цех\\2");
  // Measurement, x and opacity in tenths: {1, 1, 250} becomes "point=1,1,250". The x values start
  // again at 0 with measurement 2, so the measurement number is what tells points 1,0 and 2,0
  // apart.
  record.tracePoints = {{1, 0, 100}, {1, 1, 250}, {2, 0, 120}};
  return record;
}

// The id is passed to CanonicalForm beside the record rather than held in it. It has to be
// constant, since a fresh id on each run would give a different hash.
const QString kExampleId = QStringLiteral("0b6f1a52-6c1e-4d1e-9a51-2f7c9d1e3a40");

// Comparing the whole form fixes the order of the keys, their spelling and the line feed after the
// last line. Measured values are whole numbers, 52,3 % as 523 and 1,721 as 1721, so no decimal
// separator can vary. The time is written twice: 10:20:30 at +03:00 is 07:20:30Z.
TEST(CanonicalFormTest, WorkedExampleIsTheDocumentedBytes) {
  const QByteArray expected =
      "format=kestrova-archive-1\n"
      "id=0b6f1a52-6c1e-4d1e-9a51-2f7c9d1e3a40\n"
      "computer=LANE-1\n"
      "sequence=1\n"
      "local_time=2024-03-15T10:20:30+03:00\n"
      "utc_time=2024-03-15T07:20:30Z\n"
      "kind=free-acceleration\n"
      "opacity_tenths=523\n"
      "k_thousandths=1721\n"
      "verdict=0\n"
      "verdict_text=K = 1,721 м-1 ,   Ср.дымность N = 52,3 % \n"
      "instrument_b3=1\n"
      "instrument_b4=2\n"
      "instrument_b5=3\n"
      "port=COM1\n"
      "org_line1=ООО \"Станция\"\n"
      "org_line2=                 www.example.com\n"
      "vehicle_number=А123АА77\n"
      "make=КАМАЗ\n"
      "owner=Иванов\n"
      "extra=цех\\\\2\n"
      "vin=XTC53215\n"
      "decision=ГОДЕН\n"
      "norms_line=K не более 1,5\n"
      "program_version=1.0.2\n"
      "point=1,0,100\n"
      "point=1,1,250\n"
      "point=2,0,120\n";
  EXPECT_EQ(CanonicalForm(kExampleId, 1, WorkedExample()), expected);
}

// The hash as `{ printf '%s\n' <64 zeros>; cat canonical.txt; } | sha256sum`
// printed it for the worked example.
TEST(CanonicalFormTest, ChainHashOfWorkedExampleIsWhatSha256sumPrints) {
  // The previous hash goes in as text with a line feed after it, followed by the form. Each hash
  // thus depends on the one before it, and kFirstPreviousHash fills that place for the first entry
  // of a chain.
  EXPECT_EQ(ChainHash(kFirstPreviousHash, CanonicalForm(kExampleId, 1, WorkedExample())),
            QByteArray("8fb42edd507f470f331a0d095b88db265ec5c2f8a6d802802dd95af23f93cb9e"));
}

// The README's worked amendment: the worked example's record, found unfit
// five minutes after its result was shown.
TEST(CanonicalFormTest, WorkedAmendmentIsTheDocumentedBytesAndHash) {
  // The values are matched to Amendment's members by position. The last three are all strings, so
  // swapping them would still compile and show only in the compared bytes. The fixed offset keeps
  // the result independent of the machine's time zone.
  Amendment amendment{kExampleId,
                      QDateTime(QDate(2024, 3, 15), QTime(10, 25, 0), QTimeZone(3 * 3600)),
                      AmendmentCause::HeaderConfirmed,
                      WorkedExample().header,
                      QStringLiteral("K не более 1,5"),
                      QStringLiteral("1.1.0"),
                      QStringLiteral("LANE-1")};
  amendment.header.Decision = QStringLiteral("НЕ ГОДЕН");
  // This is the hash the previous test expects, given here as plain input. If the worked example
  // changes, it must be replaced here and in the expected form too, or the amendment would name a
  // record state that no longer exists.
  const QByteArray recordHash("8fb42edd507f470f331a0d095b88db265ec5c2f8a6d802802dd95af23f93cb9e");
  const QByteArray canonical = AmendmentCanonicalForm(
      QStringLiteral("5d1c3e2a-7b4f-4c1d-8e2a-9f3b6c1d2e40"), 1, recordHash, amendment);
  // An amendment restates the complete header, not just the changed decision, but carries no
  // measured values; record_id and record_hash tie it to them.
  EXPECT_EQ(canonical,
            "format=kestrova-amendment-1\n"
            "id=5d1c3e2a-7b4f-4c1d-8e2a-9f3b6c1d2e40\n"
            "record_id=0b6f1a52-6c1e-4d1e-9a51-2f7c9d1e3a40\n"
            "record_hash=8fb42edd507f470f331a0d095b88db265ec5c2f8a6d802802dd95af23f93cb9e\n"
            "computer=LANE-1\n"
            "sequence=1\n"
            "local_time=2024-03-15T10:25:00+03:00\n"
            "utc_time=2024-03-15T07:25:00Z\n"
            "cause=header-confirmed\n"
            "org_line1=ООО \"Станция\"\n"
            "org_line2=                 www.example.com\n"
            "vehicle_number=А123АА77\n"
            "make=КАМАЗ\n"
            "owner=Иванов\n"
            "extra=цех\\\\2\n"
            "vin=XTC53215\n"
            "decision=НЕ ГОДЕН\n"
            "norms_line=K не более 1,5\n"
            "program_version=1.1.0\n");
  // Amendments form a chain apart from the records, so the first one also has sequence 1 and
  // starts from kFirstPreviousHash, not from the record's hash.
  EXPECT_EQ(ChainHash(kFirstPreviousHash, canonical),
            QByteArray("271c70e3cb03b858f92c9d8818128a479d94a1ba098205a3ad193cb2c3cfc1b5"));
}

// Without a result the keys stay and their values are empty, which keeps "verdict=" distinct from
// the valid "verdict=0". The searched text runs from kind to instrument_b3, so a dropped or added
// line in between fails the test.
TEST(CanonicalFormTest, ZeroSettingKeepsItsResultLinesEmpty) {
  TestRecord record = WorkedExample();
  record.kind = TestKind::ZeroSetting;
  // Changing the kind leaves the optional result in place, so it is emptied separately.
  record.result.reset();
  const QByteArray canonical = CanonicalForm(kExampleId, 1, record);
  EXPECT_TRUE(
      canonical.contains("\nkind=zero-setting\nopacity_tenths=\nk_thousandths=\nverdict=\n"
                         "verdict_text=\ninstrument_b3=1\n"));
}

// The line is given without its line feeds, which the test adds. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct EscapeCase {
  const char* name;
  QString value;
  QByteArray line;
};

class CanonicalEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// A typed value can never add a line of its own, and the escaping reads back
// one way only.
TEST_P(CanonicalEscapeTest, ValueStaysOnItsLine) {
  TestRecord record = WorkedExample();
  record.header.Owner = GetParam().value;
  // The line feeds on both sides demand a whole line. An unescaped "a", line feed, "sequence=9"
  // would end the owner's line at "owner=a" and not match.
  EXPECT_TRUE(CanonicalForm(kExampleId, 1, record).contains("\n" + GetParam().line + "\n"));
}

// LineFeed and BackslashBeforeN belong together: a real line feed becomes \n, while a typed
// backslash and n become \\n. Without the doubling the two values would read the same. An equals
// sign needs no escape, because the key ends at the first one.
INSTANTIATE_TEST_SUITE_P(
    Values, CanonicalEscapeTest,
    ::testing::Values(EscapeCase{"LineFeed", QStringLiteral("a\nsequence=9"),
                                 "owner=a\\nsequence=9"},
                      EscapeCase{"CarriageReturn", QStringLiteral("a\rb"), "owner=a\\rb"},
                      EscapeCase{"BackslashBeforeN", QStringLiteral("a\\nb"), "owner=a\\\\nb"},
                      EscapeCase{"EqualsSign", QStringLiteral("x=y"), "owner=x=y"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
  const char* name;
  QDateTime moment;
  const char* local;
  const char* utc;
};

class RecordTimesTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(RecordTimesTest, OffsetIsSpelledOneWayAndReadsBack) {
  EXPECT_EQ(LocalTimeText(GetParam().moment), QLatin1String(GetParam().local));
  EXPECT_EQ(UtcTimeText(GetParam().moment), QLatin1String(GetParam().utc));
  // The texts are compared, not the moments: QDateTime counts 12:00+03:00 and 09:00Z as equal, so
  // comparing moments would miss a lost offset.
  EXPECT_EQ(LocalTimeText(MomentFromLocalText(QLatin1String(GetParam().local))),
            QLatin1String(GetParam().local));
}

const QDate kDay(2024, 3, 15);
const QTime kNoon(12, 0, 5, 750);  // the milliseconds are not kept

// The half-hour case negates the whole sum, -12600 seconds, so 12:00:05 at -03:30 is 15:30:05Z.
// UTC is spelled +00:00 in local time and Z only in the UTC text. At +05:00, 01:00 falls on the
// previous UTC day, so the date must move too.
INSTANTIATE_TEST_SUITE_P(
    Offsets, RecordTimesTest,
    ::testing::Values(OffsetCase{"Moscow", QDateTime(kDay, kNoon, QTimeZone(3 * 3600)),
                                 "2024-03-15T12:00:05+03:00", "2024-03-15T09:00:05Z"},
                      OffsetCase{"WestOfUtcWithHalfHour",
                                 QDateTime(kDay, kNoon, QTimeZone(-(3 * 3600 + 1800))),
                                 "2024-03-15T12:00:05-03:30", "2024-03-15T15:30:05Z"},
                      OffsetCase{"UtcItself", QDateTime(kDay, kNoon, QTimeZone::utc()),
                                 "2024-03-15T12:00:05+00:00", "2024-03-15T12:00:05Z"},
                      OffsetCase{"AcrossMidnight",
                                 QDateTime(kDay, QTime(1, 0), QTimeZone(5 * 3600)),
                                 "2024-03-15T01:00:00+05:00", "2024-03-14T20:00:00Z"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text is refused for a different reason: Z in place of +00:00, a fraction of a second, and a
// day-first date without an offset. Accepting them would give one moment several spellings, while
// the hash is taken over the text.
TEST(RecordTimesTest, OtherSpellingsAreNotTaken) {
  EXPECT_FALSE(MomentFromLocalText(QStringLiteral("2024-03-15T12:00:05Z")).isValid());
  EXPECT_FALSE(MomentFromLocalText(QStringLiteral("2024-03-15T12:00:05.250+03:00")).isValid());
  EXPECT_FALSE(MomentFromLocalText(QStringLiteral("15.03.2024 12:00:05")).isValid());
}

// The change edits a fresh worked example in place. It may dereference the result, which that
// example has, and must set a value differing from the example's, or the forms would be equal.
struct FieldChange {
  const char* field;
  std::function<void(TestRecord&)> change;
};

class CanonicalFieldTest : public ::testing::TestWithParam<FieldChange> {};

// A field left out of the form would be a field anyone could edit unseen.
TEST_P(CanonicalFieldTest, EveryFieldChangesTheForm) {
  TestRecord changed = WorkedExample();
  GetParam().change(changed);
  EXPECT_NE(CanonicalForm(kExampleId, 1, changed), CanonicalForm(kExampleId, 1, WorkedExample()));
}

// Nothing lists the record's fields automatically, so a new field needs its own case here. The
// offset case keeps the same instant: utc_time stays 07:20:30Z and only local_time changes, to
// 11:20:30+04:00. The reordered case shows that points are written in the order they are held, not
// sorted.
INSTANTIATE_TEST_SUITE_P(
    Fields, CanonicalFieldTest,
    ::testing::Values(
        FieldChange{"kind", [](TestRecord& r) { r.kind = TestKind::MaxSpeed; }},
        FieldChange{"endedAt", [](TestRecord& r) { r.endedAt = r.endedAt.addSecs(1); }},
        FieldChange{"offset",
                    [](TestRecord& r) { r.endedAt = r.endedAt.toOffsetFromUtc(4 * 3600); }},
        FieldChange{"opacity", [](TestRecord& r) { r.result->opacityTenths = 524; }},
        FieldChange{"k", [](TestRecord& r) { r.result->kThousandths = 1722; }},
        FieldChange{"verdict", [](TestRecord& r) { r.result->verdict = 2; }},
        FieldChange{"verdictText",
                    [](TestRecord& r) { r.result->verdictText += QLatin1Char(' '); }},
        FieldChange{"b3", [](TestRecord& r) { r.instrument.b3 = 9; }},
        FieldChange{"b4", [](TestRecord& r) { r.instrument.b4 = 9; }},
        FieldChange{"b5", [](TestRecord& r) { r.instrument.b5 = 9; }},
        FieldChange{"port", [](TestRecord& r) { r.port = QStringLiteral("COM2"); }},
        FieldChange{"orgLine1", [](TestRecord& r) { r.header.OrgLine1 += QLatin1Char('.'); }},
        FieldChange{"orgLine2", [](TestRecord& r) { r.header.OrgLine2 += QLatin1Char('.'); }},
        FieldChange{"vehicleNumber",
                    [](TestRecord& r) { r.header.VehicleNumber = QStringLiteral("В777ВВ77"); }},
        FieldChange{"make", [](TestRecord& r) { r.header.Make = QStringLiteral("МАЗ"); }},
        FieldChange{"owner", [](TestRecord& r) { r.header.Owner = QStringLiteral("Петров"); }},
        FieldChange{"extra", [](TestRecord& r) { r.header.Extra.clear(); }},
        FieldChange{"vin", [](TestRecord& r) { r.header.Vin.clear(); }},
        FieldChange{"decision", [](TestRecord& r) { r.header.Decision = kNoDecision; }},
        FieldChange{"normsLine", [](TestRecord& r) { r.normsLine.clear(); }},
        FieldChange{"programVersion",
                    [](TestRecord& r) { r.programVersion = QStringLiteral("1.0.3"); }},
        FieldChange{"computer", [](TestRecord& r) { r.computer = QStringLiteral("LANE-2"); }},
        FieldChange{"pointValue", [](TestRecord& r) { r.tracePoints[1].opacityTenths = 251; }},
        FieldChange{"pointX", [](TestRecord& r) { r.tracePoints[1].x = 2; }},
        FieldChange{"pointMeasurement", [](TestRecord& r) { r.tracePoints[2].measurement = 3; }},
        FieldChange{"pointRemoved", [](TestRecord& r) { r.tracePoints.pop_back(); }},
        FieldChange{"pointsReordered",
                    [](TestRecord& r) { std::swap(r.tracePoints[0], r.tracePoints[1]); }}),
    [](const auto& info) { return std::string(info.param.field); });

// Both are arguments of CanonicalForm, out of reach of the field changes above, so each is varied
// here by itself.
TEST(CanonicalFormTest, IdAndSequenceAreInTheForm) {
  const QByteArray form = CanonicalForm(kExampleId, 1, WorkedExample());
  EXPECT_NE(CanonicalForm(kExampleId, 2, WorkedExample()), form);
  EXPECT_NE(CanonicalForm(QStringLiteral("other"), 1, WorkedExample()), form);
}

struct KCase {
  int opacityTenths;
  std::optional<int> kThousandths;
};

class ShownKTest : public ::testing::TestWithParam<KCase> {};

// The display's K with three decimals, as the report shows it; none from
// 100 % on, where the overflow mark stands in its place.
TEST_P(ShownKTest, IsTheDisplayedDigits) {
  // Both sides are optional, so a K of 0 and no K at all are different answers.
  EXPECT_EQ(ShownKThousandths(GetParam().opacityTenths), GetParam().kThousandths);
}

// 0 checks that a clear reading still has a K. 999 and 1000 stand on either side of the limit, and
// 4095 lies far beyond it. K climbs steeply near the end: from 990 to 999 it goes from 10,710 to
// 16,065, so a small slip in the calculation shows there first.
INSTANTIATE_TEST_SUITE_P(Values, ShownKTest,
                         ::testing::Values(KCase{0, 0}, KCase{456, 1416}, KCase{523, 1721},
                                           KCase{990, 10710}, KCase{999, 16065},
                                           KCase{1000, std::nullopt}, KCase{4095, std::nullopt}));

}  // namespace
}  // namespace kestrova
