// The archive database's own thread: it delivers the spooled records in
// order, answers the archive window's reads, and notices when the database
// goes away and when it is back.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

#include "archive/ArchiveConnection.h"
#include "archive/RecordQuery.h"
#include "archive/Spool.h"
#include "archive/Verification.h"

namespace kestrova {

class DatabaseWorker : public QObject {
  Q_OBJECT

 public:
  DatabaseWorker(const ArchiveSettings& settings, const QString& programFolder,
                 std::chrono::milliseconds retryInterval);
  ~DatabaseWorker() override;

  // Each is called on the worker's thread (queued).
  // Opens the database, then delivers what the spool holds.
  void Start();
  // A record was spooled.
  void ScheduleDelivery();
  // No more retries: deliver what can be delivered before `deadline`, then
  // end the thread; the spool keeps the rest for the next start.
  void FinishBy(QDeadlineTimer deadline);
  void ReadRows(quint64 ticket, const RowFilter& filter);
  void ReadRecord(quint64 ticket, const QString& id);
  void Verify(quint64 ticket);

 signals:
  void AvailabilityChanged(bool available);
  void RecordDelivered(const QString& id);
  void RowsRead(quint64 ticket, const std::optional<ArchiveRows>& rows);
  void RecordRead(quint64 ticket, const std::optional<StoredRecord>& record);
  void Verified(quint64 ticket, const std::optional<Verification>& verification);

 private:
  void DeliverNext();
  // Runs `read` on the connection. A connection that stood idle may have
  // died unnoticed (a restarted server): the first failure on it earns one
  // more try on a fresh connection before the archive counts as unavailable.
  template <typename Read>
  auto WithConnection(Read read) -> decltype(read(std::declval<ArchiveConnection&>()));
  bool Connected();
  void Succeeded();
  void Failed();
  void QuitWhenFinishing();

  const ArchiveSettings settings_;
  const QString programFolder_;
  Spool spool_;
  std::unique_ptr<ArchiveConnection> connection_;
  // Assumed at start, so a working archive says nothing.
  bool available_ = true;
  bool deliveryScheduled_ = false;
  bool finishing_ = false;
  QDeadlineTimer finishDeadline_;
  QTimer retryTimer_;
};

}  // namespace kestrova
