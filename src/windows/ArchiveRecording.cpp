// Records for the test archive from what the main window shows, and the end of
// a zero setting seen in the instrument's status.
#include "windows/ArchiveRecording.h"

#include "dialogue/ReplyCodes.h"
#include "documents/ResultText.h"

namespace kestrova {

// Every kind other than MaxSpeed gets the free-acceleration wording, so a zero setting should not
// be passed here.
TestResult ShownTestResult(TestKind kind, int32_t resultTenths, int32_t verdict) {
  const QString text = kind == TestKind::MaxSpeed ? MaxSpeedResultText(resultTenths, verdict)
                                                  : FreeAccelResultText(resultTenths, verdict);
  return TestResult{resultTenths, ShownKThousandths(resultTenths), verdict, text};
}

TestRecord MakeTestRecord(const ShownOutcome& outcome, const RecordContext& context) {
  TestRecord record;
  record.kind = outcome.kind;
  // The end time is the moment the result was shown, not the moment this record is put together,
  // which comes later.
  record.endedAt = outcome.shownAt;
  record.result = outcome.result;
  record.instrument = context.instrument.identity;
  record.port = context.instrument.port;
  record.header = context.header;
  record.headerCarriedOver = context.headerCarriedOver;
  record.normsLine = context.normsLine;
  if (outcome.kind != TestKind::ZeroSetting) {
    record.tracePoints.reserve(context.points.size());
    for (const DrawnPoint& point : context.points) {
      record.tracePoints.push_back({point.measurement, point.x, point.opacityTenths});
    }
  }
  record.programVersion = QStringLiteral(KESTROVA_VERSION);
  record.computer = ThisComputer();
  return record;
}

Amendment MakeAmendment(const QString& recordId, AmendmentCause cause, const TReportHeader& header,
                        const QString& normsLine) {
  // The values are matched by position, so their order must follow the one Amendment declares.
  return {recordId,  QDateTime::currentDateTime(),     cause,         header,
          normsLine, QStringLiteral(KESTROVA_VERSION), ThisComputer()};
}

// Any action but FreeAccelTest comes out as MaxSpeed, including one that starts no test, so
// callers must pass only start commands.
TestKind StartedTestKind(PendingAction action) {
  return action == PendingAction::FreeAccelTest ? TestKind::FreeAcceleration : TestKind::MaxSpeed;
}

QString PortName(int32_t portNumber) { return QStringLiteral("COM%1").arg(portNumber); }

// Readings of zero setting, zero setting, ready, ready give false, false, true, false.
bool ZeroSettingWatch::Ended(const DialogueState& readings) {
  // The sub-mode is tested before the mode: a reading that says ready but still carries the
  // zero-setting sub-mode counts as running.
  if (readings.InstrumentSubMode == reply::kSubModeZeroSetting) {
    running_ = true;
    return false;
  }
  // A mode other than ready leaves the watch armed, so the end is still reported when ready comes
  // later.
  if (!running_ || readings.InstrumentMode != reply::kModeReady) return false;
  running_ = false;
  return true;
}

}  // namespace kestrova
