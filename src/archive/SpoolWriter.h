// The spool's writer on its own thread: the operator's thread hands a record
// over and goes on, and the local disk never waits behind the network. When
// the disk cannot take a record, the writer delivers it straight to the
// database instead, in its turn.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>
#include <variant>

#include "archive/ArchiveConnection.h"
#include "archive/RecordDelivery.h"
#include "archive/Spool.h"

namespace kestrova {

class SpoolWriter : public QObject {
  Q_OBJECT

 public:
  SpoolWriter(const QString& programFolder, const ArchiveSettings& settings,
              std::chrono::milliseconds retryInterval);
  // Tries once more to keep what could not be kept, and logs what is lost.
  ~SpoolWriter() override;

  // Keeps the record (or amendment) in the spool after everything handed
  // over before it.
  void Put(const SpooledRecord& spooled);
  void Put(const SpooledAmendment& spooled);

 signals:
  // A record is in the spool, waiting for delivery.
  void Spooled();
  // A record the spool could not take went straight into the database.
  void DeliveredDirectly(const QString& id);
  // Only on a change: the records that neither the spool nor the database
  // has taken, oldest first; empty once every one is kept.
  void AtRiskChanged(const QStringList& ids);

 private:
  using Unwritten = std::variant<SpooledRecord, SpooledAmendment>;

  void WriteUnwritten();
  // Only when nothing older waits in the spool, so the chain keeps the order
  // the tests were made in. The database's outcome; Failed when it was not
  // tried.
  DeliveryOutcome DeliverDirectly(const Unwritten& unwritten);
  void ReportAtRisk(bool atRisk);

  const QString programFolder_;
  const ArchiveSettings settings_;
  Spool spool_;
  // Opened only once the spool has failed; dropped when a delivery fails.
  std::unique_ptr<ArchiveConnection> connection_;
  // Records not kept yet (a full disk, a read-only folder), oldest first;
  // they are retried before any newer record is written.
  std::deque<Unwritten> unwritten_;
  QStringList atRisk_;
  QTimer retryTimer_;
};

}  // namespace kestrova
