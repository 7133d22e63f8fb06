// TForm1 and the program's notices: the archive's conditions raised and ended
// by what the archive says, the notice line in the status bar, and the
// question at close while records are at risk.
#include <QPushButton>
#include <QStatusBar>

#include "about/MessageBoxes.h"
#include "archivewindows/ArchiveTexts.h"
#include "logging/Categories.h"
#include "widgets/NoticeLine.h"
#include "windows/MainWindow.h"

namespace kestrova {

void TForm1::ConnectNotices() {
  connect(&notices_, &Notices::Changed, this, &TForm1::ShowNotices);
  Archive& archive = station_.TestArchive();
  connect(&archive, &Archive::AvailabilityChanged, this, &TForm1::ShowArchiveAvailability);
  connect(&archive, &Archive::RecordRefused, this, &TForm1::ShowRecordRefused);
  connect(&archive, &Archive::EncodingRefused, this, &TForm1::ShowEncodingRefused);
  connect(&archive, &Archive::SetAsideCountChanged, this, &TForm1::ShowSetAsideCount);
  connect(&archive, &Archive::SetAsideResent, this, &TForm1::ShowSetAsideResent);
  connect(&archive, &Archive::RecordsAtRiskChanged, this, &TForm1::ShowRecordsAtRisk);
  connect(&archive, &Archive::UpgradeNeeded, this, &TForm1::ShowUpgradeNeeded);
  // A record delivered can no longer be at risk: the close question will
  // never have to name it.
  connect(&archive, &Archive::RecordDelivered, this,
          [this](const QString& id) { handedOver_.remove(id); });
}

// A window whose archive works says nothing and has no status bar; the line
// follows the notices itself once it is made.
void TForm1::ShowNotices() {
  if (noticeLine_ || notices_.All().isEmpty()) return;
  noticeLine_ = new NoticeLine(notices_);
  statusBar()->addWidget(noticeLine_, 1);
  // Made after every other control, it would land wherever the chain of the
  // window ends; it is read last, under "Выход" at the end of the bottom bar.
  setTabOrder(c_.BitBtn3, &noticeLine_->ListButton());
}

// The encoding is one reason the archive cannot be written: once it works,
// that reason has been put right too.
void TForm1::ShowArchiveAvailability(bool available) {
  if (!available) {
    notices_.Raise(Condition::ArchiveUnavailable, kArchiveUnavailableText);
    return;
  }
  notices_.End(Condition::ArchiveUnavailable);
  notices_.End(Condition::EncodingRefused);
  notices_.Tell(kArchiveBackText);
}

void TForm1::ShowRecordRefused(const QString& path) {
  notices_.Raise(Condition::RecordRefused, RecordRefusedStatus(path));
  if (refusalTold_) return;
  refusalTold_ = true;
  seams_.messages.Ask(this, QMessageBox::Warning, RecordRefusedMessage(path), QMessageBox::Ok);
}

void TForm1::ShowEncodingRefused(const QString& encoding) {
  notices_.Raise(Condition::EncodingRefused, EncodingRefusedStatus(encoding));
}

void TForm1::ShowSetAsideCount(int count) {
  if (count == 0) notices_.End(Condition::RecordRefused);
}

// Put back into the spool, the refused records are delivered again; one
// refused again raises the notice again.
void TForm1::ShowSetAsideResent(int count) {
  if (count > 0) notices_.End(Condition::RecordRefused);
}

// The box comes at once, not at close: the operator may still free the disk
// while the program retries.
void TForm1::ShowRecordsAtRisk(const QStringList& ids) {
  recordsAtRisk_ = ids;
  if (ids.isEmpty()) {
    notices_.End(Condition::RecordsAtRisk);
    return;
  }
  notices_.Raise(Condition::RecordsAtRisk, RecordsAtRiskStatus(ids.size()));
  if (atRiskTold_) return;
  atRiskTold_ = true;
  seams_.messages.Ask(this, QMessageBox::Critical,
                      RecordsAtRiskMessage(station_.TestArchive().SpoolFolder()), QMessageBox::Ok);
}

void TForm1::ShowUpgradeNeeded(bool needed) {
  if (needed) {
    notices_.Raise(Condition::UpgradeNeeded, kUpgradeNeededText);
  } else {
    notices_.End(Condition::UpgradeNeeded);
  }
}

bool TForm1::WaitForRecordsAtRisk() {
  // What the archive holds now and what it last told: a close never passes
  // over a record either knows to be at risk.
  QStringList ids = station_.TestArchive().RecordsAtRisk();
  for (const QString& id : recordsAtRisk_) {
    if (!ids.contains(id)) ids << id;
  }
  if (ids.isEmpty()) return false;
  QStringList records;
  for (const QString& id : ids) records << handedOver_.value(id, id);
  // Only a plain "Нет" closes: every other way out of the box waits.
  if (seams_.messages.AskWithSafeAnswer(this, QMessageBox::Question, RecordsAtRiskQuestion(records),
                                        QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::Yes) != QMessageBox::No) {
    return true;
  }
  for (int i = 0; i < ids.size(); ++i) {
    qCWarning(lcUi).noquote() << "closed with a record neither the spool nor the archive kept,"
                              << "lost:" << ids[i] << "(" + records[i] + ")";
  }
  return false;
}

}  // namespace kestrova
