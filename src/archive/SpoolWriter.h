// The spool's writer on its own thread: the operator's thread hands a record
// over and goes on, and the local disk never waits behind the network.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <variant>

#include "archive/Spool.h"

namespace kestrova {

class SpoolWriter : public QObject {
  Q_OBJECT

 public:
  SpoolWriter(const QString& programFolder, std::chrono::milliseconds retryInterval);
  // Tries once more to keep what could not be written, and logs what is lost.
  ~SpoolWriter() override;

  // Keeps the record (or amendment) in the spool after everything handed
  // over before it.
  void Put(const SpooledRecord& spooled);
  void Put(const SpooledAmendment& spooled);

 signals:
  // A record is in the spool, waiting for delivery.
  void Spooled();

 private:
  void WriteUnwritten();

  Spool spool_;
  // Records that could not be written yet (a full disk, a read-only folder),
  // oldest first; they are retried before any newer record is written.
  std::deque<std::variant<SpooledRecord, SpooledAmendment>> unwritten_;
  QTimer retryTimer_;
};

}  // namespace kestrova
