// TForm1 and the test archive: a shown outcome made into a record and handed
// over after its tick, amendments of the report's tests, and the archive
// window.
#include <QDateTime>
#include <QLineEdit>
#include <exception>

#include "archivewindows/ArchiveTexts.h"
#include "archivewindows/ArchiveWindow.h"
#include "display/TraceChart.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "windows/MainWindow.h"

namespace kestrova {

// What the record holds is taken now, as shown, so that a command the operator
// slips in before the hand-over (erasing the chart, a new header) cannot
// change it; copying it is all the tick pays.
void TForm1::ArchiveOutcome(const ShownOutcome& outcome) {
  try {
    RecordContext context{host_.Instrument(),
                          header_,
                          c_.NormsField->text(),
                          c_.Chart3->DrawnPoints(),
                          reportTests_.TestEnded(outcome.kind),
                          reportTests_.Erasures()};
    QMetaObject::invokeMethod(
        this, [this, outcome, context = std::move(context)] { HandOverRecord(outcome, context); },
        Qt::QueuedConnection);
  } catch (const std::exception&) {
    LogCaughtException(lcUi(), "keeping a shown test for the archive");
  }
}

void TForm1::HandOverRecord(const ShownOutcome& outcome, const RecordContext& context) {
  try {
    const TestRecord record = MakeTestRecord(outcome, context);
    const QString id = station_.TestArchive().Append(record);
    handedOver_.insert(id, RecordAtRiskDescription(record));
    reportTests_.TestRecorded(record.kind, id, record, context.erasuresWhenShown);
    emit RecordHandedOver(record, id);
  } catch (const std::exception&) {
    LogCaughtException(lcUi(), "handing a test over to the archive");
  }
}

void TForm1::TestStarting(TestKind kind) { reportTests_.TestStarted(kind); }

void TForm1::AmendReportTests(AmendmentCause cause, const std::vector<QString>& recordIds) {
  try {
    for (const QString& recordId : recordIds) {
      const Amendment amendment = MakeAmendment(recordId, cause, header_, c_.NormsField->text());
      handedOver_.insert(station_.TestArchive().Amend(amendment),
                         AmendmentAtRiskDescription(amendment));
      emit AmendmentHandedOver(amendment);
    }
  } catch (const std::exception&) {
    LogCaughtException(lcUi(), "handing an amendment over to the archive");
  }
}

void TForm1::OpenArchive() { archiveWindow_->exec(); }

}  // namespace kestrova
