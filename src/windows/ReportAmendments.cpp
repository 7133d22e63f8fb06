/*
 * Keeps the recorded tests in open_, at most one of each kind, and returns the record ids whose
 * kept header or norms line has to change. TestStarted prunes that list, TestRecorded adds to it,
 * and HeaderConfirmed and ReportIssued both run Settle over it before HoldsVehicle looks at the
 * result. The flag confirmedSinceTestEnded_ carries a confirmation from those calls to the next
 * TestEnded.
 */
#include "windows/ReportAmendments.h"

#include <algorithm>

namespace kestrova {

void ReportAmendments::TestStarted(TestKind kind) {
  open_.erase(
      std::remove_if(open_.begin(), open_.end(),
                     [kind](const OpenTest& test) { return test.kind == kind || test.settled; }),
      open_.end());
}

bool ReportAmendments::TestEnded(TestKind kind) {
  // Read before the flag is cleared: after one confirmation the first test gets false here, and a
  // second test without a new confirmation gets true.
  const bool carriedOver = !confirmedSinceTestEnded_;
  if (kind != TestKind::ZeroSetting) confirmedSinceTestEnded_ = false;
  return carriedOver;
}

void ReportAmendments::TestRecorded(TestKind kind, const QString& recordId,
                                    const TestRecord& record, int erasuresAtEnd) {
  // A count of 0 taken at the test's end against 1 now means an erasure came between, so the
  // record is not added.
  if (kind == TestKind::ZeroSetting || erasuresAtEnd != erasures_) return;
  TestStarted(kind);  // a test the instrument ran without our start
  // A carried-over header starts unsettled, so the next Settle returns this id even if the header
  // is unchanged.
  open_.push_back({kind, recordId, record.header, record.normsLine, !record.headerCarriedOver});
}

std::vector<QString> ReportAmendments::HeaderConfirmed(const TReportHeader& header,
                                                       const QString& normsLine) {
  std::vector<QString> owed = Settle(header, normsLine, false);
  // Must follow Settle, which may just have given an unsettled test this header. With no test
  // held, the flag becomes true.
  confirmedSinceTestEnded_ = !HoldsVehicle(header);
  return owed;
}

std::vector<QString> ReportAmendments::ReportIssued(const TReportHeader& header,
                                                    const QString& normsLine) {
  std::vector<QString> owed = Settle(header, normsLine, true);
  // Settle has now put this header on every held test, so this is true whenever open_ is not
  // empty; with none held, an earlier confirmation stands.
  if (HoldsVehicle(header)) confirmedSinceTestEnded_ = false;
  return owed;
}

bool ReportAmendments::HoldsVehicle(const TReportHeader& header) const {
  return std::any_of(open_.begin(), open_.end(), [&](const OpenTest& test) {
    return test.settled && SameVehicle(test.header, header);
  });
}

void ReportAmendments::ResultsErased() {
  ++erasures_;
  open_.clear();
  confirmedSinceTestEnded_ = false;
}

std::vector<QString> ReportAmendments::Settle(const TReportHeader& header, const QString& normsLine,
                                              bool anyVehicle) {
  std::vector<QString> owed;
  for (OpenTest& test : open_) {
    // Saving and then printing the same report returns ids only the first time.
    if (test.settled && SameHeader(test.header, header) && test.normsLine == normsLine) continue;
    if (test.settled && !anyVehicle && !SameVehicle(test.header, header)) continue;
    test.header = header;
    test.normsLine = normsLine;
    test.settled = true;
    owed.push_back(test.recordId);
  }
  return owed;
}

bool SameVehicle(const TReportHeader& a, const TReportHeader& b) {
  return a.VehicleNumber == b.VehicleNumber && a.Make == b.Make && a.Owner == b.Owner &&
         a.Vin == b.Vin;
}

bool SameHeader(const TReportHeader& a, const TReportHeader& b) {
  return a.OrgLine1 == b.OrgLine1 && a.OrgLine2 == b.OrgLine2 &&
         a.VehicleNumber == b.VehicleNumber && a.Make == b.Make && a.Owner == b.Owner &&
         a.Extra == b.Extra && a.Vin == b.Vin && a.Decision == b.Decision;
}

}  // namespace kestrova
