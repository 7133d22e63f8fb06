// One record is delivered per turn of the thread's event loop, so a read the
// window asked for waits for at most one record, not for a whole backlog.
#include "archive/DatabaseWorker.h"

#include <QThread>
#include <QUuid>

#include "archive/ArchiveLog.h"
#include "archive/RecordDelivery.h"
#include "archive/Schema.h"

namespace kestrova {

// Opens no connection yet: that has to happen on the thread that will use it, so it is left to
// Start. The timer is a child of the worker and moves to the thread along with it.
DatabaseWorker::DatabaseWorker(const ArchiveSettings& settings, const QString& programFolder,
                               std::chrono::milliseconds retryInterval)
    : settings_(settings), programFolder_(programFolder), spool_(programFolder), retryTimer_(this) {
  retryTimer_.setInterval(retryInterval);
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &DatabaseWorker::Retry);
}

// The connection is closed here, on the thread that opened it.
DatabaseWorker::~DatabaseWorker() = default;

void DatabaseWorker::Start() {
  // The count is told before connecting, so it is known even when the database cannot be reached.
  setAsideCount_ = spool_.SetAsideCount();
  emit SetAsideCountChanged(setAsideCount_);
  if (!Connected()) return Failed();  // the retry delivers
  ScheduleDelivery();
}

// Keeps at most one delivery turn queued, however many callers ask. The turn is queued, not
// called, so requests already in the event loop go first.
void DatabaseWorker::ScheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QMetaObject::invokeMethod(this, &DatabaseWorker::DeliverNext, Qt::QueuedConnection);
}

// Ends the retries and queues a turn that goes on delivering or quits the thread. The deadline is
// looked at between records; a delivery under way is not cut short.
void DatabaseWorker::FinishBy(QDeadlineTimer deadline) {
  finishing_ = true;
  finishDeadline_ = deadline;
  retryTimer_.stop();
  ScheduleDelivery();
}

void DatabaseWorker::Retry() {
  passedOver_.clear();
  // A fresh connection prepares the tables again: the owner may have
  // upgraded them meanwhile.
  if (upgradeNeeded_) connection_.reset();
  for (auto path = deliveredNotRemoved_.begin(); path != deliveredNotRemoved_.end();) {
    path = spool_.Remove(*path) ? deliveredNotRemoved_.erase(path) : std::next(path);
  }
  ScheduleDelivery();
}

void DatabaseWorker::DeliverNext() {
  deliveryScheduled_ = false;
  if (finishing_ && (finishDeadline_.hasExpired() || !available_)) return QuitWhenFinishing();
  // While the archive is unavailable, a record just spooled waits for the
  // retry like the others: a connection tried for each would knock on the
  // server many times a second, and each try against a host that drops
  // packets holds this thread for the whole connect timeout.
  if (!available_ && retryTimer_.isActive()) return;
  const std::optional<QString> path = NextWaiting();
  if (!path) {
    if (finishing_) return QuitWhenFinishing();
    if (!passedOver_.isEmpty() || !deliveredNotRemoved_.isEmpty()) {
      // Back off: the files left alone are looked at again after the
      // retry interval, not in a loop.
      if (!retryTimer_.isActive()) retryTimer_.start();
    } else if (!available_) {
      // While the archive is unavailable a retry with nothing to deliver
      // still looks whether it is back.
      if (Connected()) {
        Succeeded();
      } else {
        Failed();
      }
    }
    return;
  }
  const Spool::Reading reading = spool_.Read(*path);
  switch (reading.status) {
    case Spool::Reading::Record:
      if (!Deliver(*path, reading)) return QuitWhenFinishing();
      break;
    case Spool::Reading::Damaged:
      SetAside(*path, Spool::SetAsideReason::Damaged);
      break;
    case Spool::Reading::Unreadable:
      passedOver_.insert(*path);
      break;
    case Spool::Reading::Gone:  // another program of this folder delivered it
      break;
  }
  ScheduleDelivery();
}

bool DatabaseWorker::Deliver(const QString& path, const Spool::Reading& reading) {
  const std::optional<DeliveryOutcome> outcome =
      WithConnection([&](ArchiveConnection& connection) -> std::optional<DeliveryOutcome> {
        const DeliveryOutcome delivery = reading.record
                                             ? DeliverRecord(connection, *reading.record)
                                             : DeliverAmendment(connection, *reading.amendment);
        if (delivery == DeliveryOutcome::Failed) return std::nullopt;
        return delivery;
      });
  if (!outcome) return false;
  switch (*outcome) {
    case DeliveryOutcome::Refused:
      SetAside(path, Spool::SetAsideReason::Refused);
      return true;
    case DeliveryOutcome::RecordMissing:
      // Its record still waits in the spool, passed over for now: the
      // amendment follows it. A record that waits no more was set aside,
      // and so is what amends it.
      if (spool_.Holds(reading.amendment->amendment.recordId)) {
        passedOver_.insert(path);
      } else {
        qCWarning(archiveLog) << "amendment" << reading.amendment->id << "names record"
                              << reading.amendment->amendment.recordId << ", which is not archived";
        SetAside(path, Spool::SetAsideReason::Refused);
      }
      return true;
    case DeliveryOutcome::NoPlaceYet:
      // Kept, and tried again after the retry interval on a fresh connection,
      // which sees whether the owner has upgraded the tables meanwhile.
      SetUpgradeNeeded(true);
      passedOver_.insert(path);
      return true;
    case DeliveryOutcome::WrittenMarkWaits:
      // The record is archived; its mark of a carried-over header takes its
      // file and its turn until the tables have a place for it.
      Succeeded();
      if (!spool_.Replace(path, {QUuid::createUuid().toString(QUuid::WithoutBraces),
                                 CarriedOverMark(reading.record->id, reading.record->record)})) {
        qCCritical(archiveLog) << "the carried-over mark of record" << reading.record->id
                               << "is lost: its spool file could not take it";
        deliveredNotRemoved_.insert(path);
      }
      SetUpgradeNeeded(true);
      emit RecordDelivered(reading.record->id);
      return true;
    case DeliveryOutcome::Written:
    case DeliveryOutcome::AlreadyArchived:
    case DeliveryOutcome::Failed:
      break;
  }
  Succeeded();
  // Removed only now: a crash before this line leaves a record that the
  // next delivery finds already archived.
  if (!spool_.Remove(path)) deliveredNotRemoved_.insert(path);
  emit RecordDelivered(reading.record ? reading.record->id : reading.amendment->id);
  return true;
}

void DatabaseWorker::SetAside(const QString& path, Spool::SetAsideReason reason) {
  const QString aside = spool_.SetAside(path, reason);
  if (aside.isEmpty()) {
    passedOver_.insert(path);
    return;
  }
  if (reason == Spool::SetAsideReason::Refused) emit RecordRefused(aside);
  CountSetAside();
}

void DatabaseWorker::CountSetAside() {
  const int count = spool_.SetAsideCount();
  if (count == setAsideCount_) return;
  setAsideCount_ = count;
  emit SetAsideCountChanged(count);
}

void DatabaseWorker::ResendSetAside() {
  const int returned = spool_.ReturnRefused();
  CountSetAside();
  emit SetAsideResent(returned);
  if (returned > 0) ScheduleDelivery();
}

// Takes the first file that is in neither set, so a file left alone does not hold up the ones
// behind it.
std::optional<QString> DatabaseWorker::NextWaiting() const {
  for (const QString& path : spool_.Waiting()) {
    if (!passedOver_.contains(path) && !deliveredNotRemoved_.contains(path)) return path;
  }
  return std::nullopt;
}

// The answer is emitted on failure too, empty, so the ticket does not stay open. The other reads
// do the same.
void DatabaseWorker::ReadRows(quint64 ticket, const RowFilter& filter) {
  const std::optional<ArchiveRows> rows = WithConnection(
      [&](ArchiveConnection& connection) { return QueryRows(connection.Database(), filter); });
  if (rows) ReadSucceeded();
  emit RowsRead(ticket, rows);
}

void DatabaseWorker::ReadSummary(quint64 ticket, const RecordSelection& selection) {
  const std::optional<StationSummary> summary = WithConnection([&](ArchiveConnection& connection) {
    return QuerySummary(connection.Database(), selection);
  });
  if (summary) ReadSucceeded();
  emit SummaryRead(ticket, summary);
}

void DatabaseWorker::ReadRecord(quint64 ticket, const QString& id) {
  const std::optional<StoredRecord> record = WithConnection(
      [&](ArchiveConnection& connection) { return LoadRecord(connection.Database(), id); });
  if (record) ReadSucceeded();
  emit RecordRead(ticket, record);
}

void DatabaseWorker::Verify(quint64 ticket) {
  const std::optional<Verification> verification = WithConnection(
      [&](ArchiveConnection& connection) { return VerifyArchive(connection.Database()); });
  if (verification) ReadSucceeded();
  emit Verified(ticket, verification);
}

// Runs the work on the kept connection and, if that fails, once more on a new one. A connection
// that died while idle costs a second pass; a failure on a fresh one ends the loop. The work may
// therefore run twice and must bear repeating.
template <typename Work>
auto DatabaseWorker::WithConnection(Work work)
    -> decltype(work(std::declval<ArchiveConnection&>())) {
  for (;;) {
    // Must be read before Connected, which fills connection_.
    const bool fresh = !connection_;
    if (!Connected()) break;
    auto result = work(*connection_);
    if (result) return result;
    // Whatever failed may have left the connection unusable.
    connection_.reset();
    if (fresh) break;
  }
  Failed();
  return {};
}

// While records wait, a successful read does not make the archive available: it does not show that
// writing works, and Succeeded would stop the timer those records depend on.
void DatabaseWorker::ReadSucceeded() {
  if (spool_.Waiting().isEmpty()) Succeeded();
}

bool DatabaseWorker::Connected() {
  if (connection_) return true;
  auto connection = std::make_unique<ArchiveConnection>(settings_, programFolder_);
  const bool opened = connection->Open();
  refusedEncoding_ = connection->RefusedEncoding();
  if (!opened) return false;
  const SchemaReadiness readiness = PrepareSchema(*connection);
  SetUpgradeNeeded(readiness.upgradeNeeded);
  if (!readiness.writable) return false;
  connection_ = std::move(connection);
  return true;
}

void DatabaseWorker::SetUpgradeNeeded(bool needed) {
  if (needed == upgradeNeeded_) return;
  upgradeNeeded_ = needed;
  emit UpgradeNeeded(needed);
}

// Forgets that the encoding was told, so a later refusal is announced anew. The signal goes out
// only if the archive was unavailable.
void DatabaseWorker::Succeeded() {
  retryTimer_.stop();
  encodingTold_ = false;
  if (available_) return;
  available_ = true;
  emit AvailabilityChanged(true);
}

// Drops the connection, so the next try opens a new one, and starts the retry interval afresh
// unless the worker is finishing. Availability is told before the encoding, and repeated failures
// emit neither again.
void DatabaseWorker::Failed() {
  connection_.reset();
  if (!finishing_) retryTimer_.start();
  if (available_) {
    available_ = false;
    emit AvailabilityChanged(false);
  }
  if (refusedEncoding_.isEmpty() || encodingTold_) return;
  encodingTold_ = true;
  emit EncodingRefused(refusedEncoding_);
}

void DatabaseWorker::QuitWhenFinishing() {
  // A turn still queued will come here itself, so the thread does not quit ahead of it.
  if (finishing_ && !deliveryScheduled_) thread()->quit();
}

}  // namespace kestrova
