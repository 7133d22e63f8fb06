// Which tests a confirmed header or an issued report amends, and which test's
// header counts as carried over, for the ways operators work through a day.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "windows/ReportAmendments.h"

namespace kestrova {
namespace {

// One thing the operator or the instrument does. For Result, `expect` is
// "own" or "carried"; for Confirm and Issue, the tests they amend ("fa1,ms1",
// the kind and how many of that kind ended so far), empty for none.
struct Step {
  // Not every field counts for every step. Start reads the kind alone, Erase reads nothing, and
  // Confirm and Issue read the vehicle and the expectation but not the kind, so the FA written in
  // their rows is filler.
  enum What { Start, Result, Confirm, Issue, Erase } what;
  TestKind kind;
  const char* vehicle;
  const char* expect;
};

// The steps of a case run in order on one tracker, so what a step expects depends on the steps
// above it; moving or removing one changes the ids and the "own" or "carried" answers further
// down.
struct FlowCase {
  const char* name;
  std::vector<Step> steps;
};
// GoogleTest finds this by argument lookup and prints the flow's name with a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

constexpr TestKind FA = TestKind::FreeAcceleration;
constexpr TestKind MS = TestKind::MaxSpeed;
constexpr TestKind ZS = TestKind::ZeroSetting;

// "A" is vehicle A with no decision; "A+" the same vehicle found fit.
TReportHeader HeaderOf(const char* vehicle) {
  TReportHeader header;
  QString text = QString::fromUtf8(vehicle);
  // "A+" loses its last character, giving the number "A" with a decision set. Its header therefore
  // differs from that of "A" while the vehicle stays the same, which is how the flows tell a
  // changed decision from a changed vehicle.
  if (text.endsWith(QLatin1Char('+'))) {
    text.chop(1);
    header.Decision = QStringLiteral("ГОДЕН");
  }
  header.VehicleNumber = text;
  return header;
}

// The generated cases are named after their position, as in Flows/ReportAmendmentsTest, so a flow
// inserted in the middle renumbers those after it. That prefix also keeps them apart from the
// plain test below that uses the same suite name.
class ReportAmendmentsTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ReportAmendmentsTest, AmendsTheTestsTheReportHoldsForTheirVehicleOnly) {
  ReportAmendments tests;
  // Counts the results of each kind, starting from zero at the first use. An Erase step leaves the
  // counts alone, so an id is not given out twice within a flow.
  std::map<TestKind, int> ended;
  // The same norms line goes into the records, the confirmations and the reports, so within these
  // flows a test becomes due for amendment through its header alone.
  const QString norms = QStringLiteral("K не более 1,5");
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    // Adds the zero-based index of the step to any failure inside the loop, since the name of the
    // flow alone would not say which row failed.
    SCOPED_TRACE(i);
    switch (step.what) {
      case Step::Start:
        tests.TestStarted(step.kind);
        break;
      case Step::Result: {
        // Asked before the record is filled in, because the answer becomes part of the record. The
        // call may also use up a confirmation, so it is made once per result.
        const bool carried = tests.TestEnded(step.kind);
        EXPECT_EQ(carried ? "carried" : "own", std::string(step.expect));
        TestRecord record;
        record.kind = step.kind;
        record.header = HeaderOf(step.vehicle);
        record.normsLine = norms;
        record.headerCarriedOver = carried;
        // The count is raised before it is used, so the first free acceleration of a flow is "fa1"
        // and the second "fa2", while a maximum speed test between them is "ms1".
        const QString id = QString::fromLatin1(step.kind == FA   ? "fa"
                                               : step.kind == MS ? "ms"
                                                                 : "zs") +
                           QString::number(++ended[step.kind]);
        // The erase count is read at the moment of handing over, so no erase can fall between the
        // result and its record here. The separate test below covers that case with a count taken
        // earlier.
        tests.TestRecorded(step.kind, id, record, tests.Erasures());
        break;
      }
      case Step::Confirm:
      case Step::Issue: {
        const TReportHeader header = HeaderOf(step.vehicle);
        const std::vector<QString> owed = step.what == Step::Confirm
                                              ? tests.HeaderConfirmed(header, norms)
                                              : tests.ReportIssued(header, norms);
        // The ids are compared as one joined string, so their order is checked along with their
        // presence, and an empty list gives the empty string the rows use for "amends nothing".
        EXPECT_EQ(QStringList(owed.begin(), owed.end()).join(QLatin1Char(',')),
                  QString::fromUtf8(step.expect));
        break;
      }
      case Step::Erase:
        tests.ResultsErased();
        break;
    }
  }
}

// The record is handed over after the tick that showed the result: an erase
// slipped in between took the result out of the report, so no header typed
// later amends it.
TEST(ReportAmendmentsTest, ATestErasedBeforeItsRecordWasHandedOverIsNotTheReports) {
  ReportAmendments tests;
  tests.TestStarted(FA);
  const bool carried = tests.TestEnded(FA);
  // Taken before the erase and handed over after it, so the tracker receives a count that no
  // longer matches its own and can tell that the result is gone.
  const int erasures = tests.Erasures();
  tests.ResultsErased();
  TestRecord record;
  record.kind = FA;
  record.headerCarriedOver = carried;
  tests.TestRecorded(FA, QStringLiteral("fa1"), record, erasures);
  // The record has an empty header marked as carried over, and the header confirmed here names a
  // vehicle. Without the erase that combination does amend the test: the flow that confirms "A+"
  // after a result with no vehicle expects "fa1".
  EXPECT_TRUE(tests.HeaderConfirmed(HeaderOf("A"), {}).empty());
  EXPECT_TRUE(tests.ReportIssued(HeaderOf("A"), {}).empty());
}

// Taken together the flows fix these rules. A confirmation serves one result; the next result
// without a new one is "carried". A header confirmed while a test runs belongs to that test and
// amends nothing. Once an amendment is reported, repeating the same header reports nothing. A new
// number confirmed over a test with its own header might mean the next vehicle, so it waits for
// the report: with fa1 recorded for "A", confirming "A2" gives nothing, issuing the report as "A2"
// gives "fa1", and the result after that is "carried".
INSTANTIATE_TEST_SUITE_P(
    Flows, ReportAmendmentsTest,
    ::testing::Values(FlowCase{"header typed first",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Start, MS, "", ""},
                                {Step::Result, MS, "A", "carried"},
                                {Step::Issue, FA, "A", "ms1"},
                                {Step::Issue, FA, "A", ""}}},
                      FlowCase{"header typed after both tests",
                               {{Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "carried"},
                                {Step::Start, MS, "", ""},
                                {Step::Result, MS, "A", "carried"},
                                {Step::Confirm, FA, "A", "fa1,ms1"},
                                {Step::Issue, FA, "A", ""}}},
                      FlowCase{"header typed while the test runs",
                               {{Step::Start, FA, "", ""},
                                {Step::Confirm, FA, "A", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Issue, FA, "A", ""}}},
                      FlowCase{"the next vehicle's header typed while its test runs",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Start, FA, "", ""},
                                {Step::Confirm, FA, "B", ""},
                                {Step::Result, FA, "B", "own"},
                                {Step::Issue, FA, "B", ""}}},
                      FlowCase{"the next vehicle's header typed before its test",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Issue, FA, "A", ""},
                                {Step::Confirm, FA, "B", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "B", "own"}}},
                      FlowCase{"the next vehicle tested without a new header",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "carried"},
                                {Step::Confirm, FA, "B", "fa2"}}},
                      FlowCase{"the header confirmed for the test shown is not the next one's",
                               {{Step::Start, FA, "", ""},
                                {Step::Result, FA, "", "carried"},
                                {Step::Confirm, FA, "A+", "fa1"},
                                {Step::Issue, FA, "A+", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A+", "carried"}}},
                      FlowCase{"the other kind of the vehicle before is left alone",
                               {{Step::Start, MS, "", ""},
                                {Step::Result, MS, "A", "carried"},
                                {Step::Confirm, FA, "A", "ms1"},
                                {Step::Start, FA, "", ""},
                                {Step::Confirm, FA, "B", ""},
                                {Step::Result, FA, "B", "own"},
                                {Step::Issue, FA, "B", ""}}},
                      FlowCase{"the decision taken after the result",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Confirm, FA, "A+", "fa1"},
                                {Step::Confirm, FA, "A+", ""},
                                {Step::Issue, FA, "A+", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A+", "carried"}}},
                      FlowCase{"a number mistyped, put right and saved again",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Issue, FA, "A", ""},
                                {Step::Confirm, FA, "A2", ""},
                                {Step::Issue, FA, "A2", "fa1"},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A2", "carried"}}},
                      FlowCase{"erased results",
                               {{Step::Confirm, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Erase, FA, "", ""},
                                {Step::Issue, FA, "A", ""},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "carried"}}},
                      FlowCase{"a zero setting neither uses the confirmation nor is amended",
                               {{Step::Result, ZS, "A", "carried"},
                                {Step::Confirm, FA, "A", ""},
                                {Step::Result, ZS, "A", "own"},
                                {Step::Start, FA, "", ""},
                                {Step::Result, FA, "A", "own"},
                                {Step::Result, ZS, "A", "carried"}}}));

}  // namespace
}  // namespace kestrova
