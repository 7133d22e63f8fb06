// One record is delivered per turn of the thread's event loop, so a read the
// window asked for waits for at most one record, not for a whole backlog.
#include "archive/DatabaseWorker.h"

#include <QFile>
#include <QThread>

#include "archive/RecordDelivery.h"
#include "archive/Schema.h"

namespace kestrova {

DatabaseWorker::DatabaseWorker(const ArchiveSettings& settings, const QString& programFolder,
                               std::chrono::milliseconds retryInterval)
    : settings_(settings), programFolder_(programFolder), spool_(programFolder), retryTimer_(this) {
  retryTimer_.setInterval(retryInterval);
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &DatabaseWorker::ScheduleDelivery);
}

// The connection is closed here, on the thread that opened it.
DatabaseWorker::~DatabaseWorker() = default;

void DatabaseWorker::Start() {
  if (!Connected()) return Failed();  // the retry delivers
  Succeeded();
  ScheduleDelivery();
}

void DatabaseWorker::ScheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QMetaObject::invokeMethod(this, &DatabaseWorker::DeliverNext, Qt::QueuedConnection);
}

void DatabaseWorker::FinishBy(QDeadlineTimer deadline) {
  finishing_ = true;
  finishDeadline_ = deadline;
  retryTimer_.stop();
  ScheduleDelivery();
}

void DatabaseWorker::DeliverNext() {
  deliveryScheduled_ = false;
  if (finishing_ && (finishDeadline_.hasExpired() || !available_)) return QuitWhenFinishing();
  const QStringList waiting = spool_.Waiting();
  if (waiting.isEmpty()) {
    // While the archive is unavailable a retry with nothing to deliver
    // still looks whether it is back.
    if (!available_ && !finishing_) {
      if (Connected()) {
        Succeeded();
      } else {
        Failed();
      }
    }
    return QuitWhenFinishing();
  }
  const QString path = waiting.first();
  const std::optional<SpooledRecord> spooled = spool_.Read(path);
  if (!spooled) {
    // Gone means another program of this folder delivered it.
    if (QFile::exists(path)) spool_.SetAside(path);
    return ScheduleDelivery();
  }
  const bool delivered = WithConnection([&](ArchiveConnection& connection) {
    return DeliverRecord(connection, *spooled) != DeliveryOutcome::Failed;
  });
  if (!delivered) return QuitWhenFinishing();
  // Removed only now: a crash before this line leaves a record that the
  // next delivery finds already archived.
  spool_.Remove(path);
  emit RecordDelivered(spooled->id);
  ScheduleDelivery();
}

void DatabaseWorker::ReadRows(quint64 ticket, const RowFilter& filter) {
  emit RowsRead(ticket, WithConnection([&](ArchiveConnection& connection) {
                  return QueryRows(connection.Database(), filter);
                }));
}

void DatabaseWorker::ReadRecord(quint64 ticket, const QString& id) {
  emit RecordRead(ticket, WithConnection([&](ArchiveConnection& connection) {
                    return LoadRecord(connection.Database(), id);
                  }));
}

void DatabaseWorker::Verify(quint64 ticket) {
  emit Verified(ticket, WithConnection([&](ArchiveConnection& connection) {
                  return VerifyArchive(connection.Database());
                }));
}

template <typename Read>
auto DatabaseWorker::WithConnection(Read read)
    -> decltype(read(std::declval<ArchiveConnection&>())) {
  for (;;) {
    const bool fresh = !connection_;
    if (!Connected()) break;
    auto result = read(*connection_);
    if (result) {
      Succeeded();
      return result;
    }
    // Whatever failed may have left the connection unusable.
    connection_.reset();
    if (fresh) break;
  }
  Failed();
  return {};
}

bool DatabaseWorker::Connected() {
  if (connection_) return true;
  auto connection = std::make_unique<ArchiveConnection>(settings_, programFolder_);
  if (!connection->Open() || !MigrateSchema(*connection)) return false;
  connection_ = std::move(connection);
  return true;
}

void DatabaseWorker::Succeeded() {
  retryTimer_.stop();
  if (available_) return;
  available_ = true;
  emit AvailabilityChanged(true);
}

void DatabaseWorker::Failed() {
  connection_.reset();
  if (!finishing_) retryTimer_.start();
  if (!available_) return;
  available_ = false;
  emit AvailabilityChanged(false);
}

void DatabaseWorker::QuitWhenFinishing() {
  if (finishing_ && !deliveryScheduled_) thread()->quit();
}

}  // namespace kestrova
