// What the main window hands to the test archive: a shown result or a finished
// zero setting made into a complete record, and the watch that sees a zero
// setting end.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/Amendment.h"
#include "archive/TestRecord.h"
#include "dialogue/DialogueState.h"
#include "display/TraceChart.h"
#include "documents/ReportHeader.h"

namespace kestrova {

// Taken at the moment the result line is shown (or the zero setting is seen
// to end): the rest of the record is gathered once the tick has returned.
struct ShownOutcome {
  TestKind kind = TestKind::ZeroSetting;
  QDateTime shownAt;
  // None for a zero setting.
  std::optional<TestResult> result;
};

// The instrument as it identified itself last, and where.
struct IdentifiedInstrument {
  InstrumentIdentity identity;
  QString port;
};

// What the window shows besides the outcome, as it stands.
struct RecordContext {
  IdentifiedInstrument instrument;
  TReportHeader header;
  QString normsLine;
  std::vector<DrawnPoint> points;
  // Nobody confirmed the header since the test before ended.
  bool headerCarriedOver = false;
  // ReportAmendments::Erasures() when the outcome was shown.
  int erasuresWhenShown = 0;
};

// A test's result as shown: N in tenths, K to the three decimals on screen,
// the verdict number and the report's text for it.
TestResult ShownTestResult(TestKind kind, int32_t resultTenths, int32_t verdict);

// The whole record, with this program's version and this computer's name; a
// zero setting keeps no trace points.
TestRecord MakeTestRecord(const ShownOutcome& outcome, const RecordContext& context);

// An amendment of the record `recordId` by this program on this computer,
// made now with the header and norms line as they stand.
Amendment MakeAmendment(const QString& recordId, AmendmentCause cause, const TReportHeader& header,
                        const QString& normsLine);

// The test a start command queues: a free-acceleration test for
// FreeAccelTest, else a maximum-speed test.
TestKind StartedTestKind(PendingAction action);

// "COM" and the number, as the port line shows it.
QString PortName(int32_t portNumber);

// The instrument gives no event for the end of a zero setting: it reports
// the zero-setting sub-mode while it runs and "ready" afterwards. This sees
// that change, once per zero setting.
class ZeroSettingWatch {
 public:
  // True for the first ready reading after a zero setting was seen running.
  bool Ended(const DialogueState& readings);
  // A lost link or a new connection: a zero setting seen before may never end.
  void Forget() { running_ = false; }

 private:
  bool running_ = false;
};

}  // namespace kestrova
