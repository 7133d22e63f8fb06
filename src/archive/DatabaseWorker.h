// The archive database's own thread: it delivers the spooled records in
// order, answers the archive window's reads, and notices when the database
// goes away and when it is back.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <memory>

#include "archive/ArchiveConnection.h"
#include "archive/RecordQuery.h"
#include "archive/Spool.h"
#include "archive/StationSummary.h"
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
  void ReadSummary(quint64 ticket, const RecordSelection& selection);
  void Verify(quint64 ticket);
  void ResendSetAside();

 signals:
  void AvailabilityChanged(bool available);
  void RecordDelivered(const QString& id);
  // The database refused a record for what it holds; it is kept at `path`.
  void RecordRefused(const QString& path);
  // The database is in another encoding than UTF-8: nothing is written
  // into it. Said once, after the archive has been said unavailable.
  void EncodingRefused(const QString& encoding);
  // The number of spool files set aside, at start and whenever it changes.
  void SetAsideCountChanged(int count);
  void SetAsideResent(int count);
  // Only on a change: this lane's role may not upgrade the older tables.
  void UpgradeNeeded(bool needed);
  void RowsRead(quint64 ticket, const std::optional<ArchiveRows>& rows);
  void RecordRead(quint64 ticket, const std::optional<StoredRecord>& record);
  void SummaryRead(quint64 ticket, const std::optional<StationSummary>& summary);
  void Verified(quint64 ticket, const std::optional<Verification>& verification);

 private:
  void DeliverNext();
  // False when the database could not take it: the record stays in the
  // spool and the archive counts as unavailable.
  bool Deliver(const QString& path, const Spool::Reading& reading);
  void SetAside(const QString& path, Spool::SetAsideReason reason);
  void CountSetAside();
  // The oldest spooled file that is not passed over until the next retry.
  std::optional<QString> NextWaiting() const;
  // The retry interval has passed: files passed over are tried again.
  void Retry();
  // Runs `work` on the connection. A connection that stood idle may have
  // died unnoticed (a restarted server): the first failure on it earns one
  // more try on a fresh connection before the archive counts as unavailable.
  template <typename Work>
  auto WithConnection(Work work) -> decltype(work(std::declval<ArchiveConnection&>()));
  // After a read that worked: the archive counts as working again only
  // when nothing waits in the spool, since a read says nothing about writes.
  void ReadSucceeded();
  bool Connected();
  void SetUpgradeNeeded(bool needed);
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
  bool upgradeNeeded_ = false;
  bool finishing_ = false;
  QDeadlineTimer finishDeadline_;
  QTimer retryTimer_;
  // Spool files left alone until the next retry: one that could not be read
  // or set aside now, and one delivered whose removal failed (delivering it
  // again at once would only find it archived, over and over).
  QSet<QString> passedOver_;
  QSet<QString> deliveredNotRemoved_;
  // The encoding of the last database refused for it, and whether the
  // window has heard of it.
  QString refusedEncoding_;
  bool encodingTold_ = false;
  int setAsideCount_ = -1;
};

}  // namespace kestrova
