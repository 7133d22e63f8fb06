// Which archived tests the report holds, whether "Оформление данных" was
// confirmed since the last test ended, and which of those tests a confirmed
// header or an issued report owes an amendment.
#pragma once

#include <QString>
#include <vector>

#include "archive/TestRecord.h"
#include "documents/ReportHeader.h"

namespace kestrova {

class ReportAmendments {
 public:
  // A free-acceleration or maximum-speed test is started (by the operator
  // or on the instrument). The report's earlier test of that kind will be
  // replaced, and one of the other kind whose header is settled belongs to
  // the vehicle before: neither is amended any more. One of the other kind
  // still without a confirmed header stays open, so that a header confirmed
  // after both tests of one vehicle reaches both.
  void TestStarted(TestKind kind);
  // A test or zero setting has ended: whether its header is carried over,
  // since nobody confirmed one after the test before ended. A test uses the
  // confirmation up; a zero setting, which is of no vehicle, does not.
  bool TestEnded(TestKind kind);
  // How often the results were erased: taken when a test ends, it tells
  // TestRecorded whether they were erased before its record was handed over.
  int Erasures() const { return erasures_; }
  // The ended test's record was handed over under `recordId`: from now on
  // the report holds it, with this header, unless the results were erased
  // since it ended (`erasuresAtEnd`), which took it out of the report.
  void TestRecorded(TestKind kind, const QString& recordId, const TestRecord& record,
                    int erasuresAtEnd);
  // The operator confirmed "Оформление данных" with this header, the norms
  // line standing as given. The ids of the tests this changes, each of
  // which is owed an amendment: every test still without a confirmed
  // header, and one whose header stands confirmed when the vehicle stays
  // the same (a decision taken after the result, say). Another vehicle's
  // header for a test already settled is taken as the next vehicle's, typed
  // before its test: it leaves that test alone, and counts for the next
  // test; a header of a vehicle the report holds does not.
  std::vector<QString> HeaderConfirmed(const TReportHeader& header, const QString& normsLine);
  // The report was saved or printed: the tests it holds now stand with
  // this header, as the protocol issued says. The ids of those for which
  // that is news; the header was theirs, so it no longer counts for the
  // next test.
  std::vector<QString> ReportIssued(const TReportHeader& header, const QString& normsLine);
  // "Стереть": the report holds no test, and the next test's header is its
  // own only once confirmed.
  void ResultsErased();

 private:
  struct OpenTest {
    TestKind kind;
    QString recordId;
    TReportHeader header;
    QString normsLine;
    // The header stands confirmed: its own at the test, or confirmed or
    // issued with a report since.
    bool settled = false;
  };
  // Whether a test the report holds stands confirmed for this vehicle.
  bool HoldsVehicle(const TReportHeader& header) const;
  // `anyVehicle`: also a settled test whose vehicle the header changes.
  std::vector<QString> Settle(const TReportHeader& header, const QString& normsLine,
                              bool anyVehicle);

  std::vector<OpenTest> open_;
  bool confirmedSinceTestEnded_ = false;
  int erasures_ = 0;
};

// Whether two headers say the same: the fields the report shows, not the
// flag that asks for the organisation lines to be written at exit.
bool SameHeader(const TReportHeader& a, const TReportHeader& b);
// Whether two headers name the same vehicle: number, make, owner and VIN.
bool SameVehicle(const TReportHeader& a, const TReportHeader& b);

}  // namespace kestrova
