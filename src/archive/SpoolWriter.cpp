/*
 * Queues records in memory in the order handed over and moves them to the spool from the front; a
 * failed write stops the pass and starts a one-shot timer for the next try.
 */
#include "archive/SpoolWriter.h"

#include "archive/ArchiveLog.h"

namespace kestrova {

SpoolWriter::SpoolWriter(const QString& programFolder, std::chrono::milliseconds retryInterval)
    : spool_(programFolder), retryTimer_(this) {
  // The timer is this object's child, so moveToThread takes it along.
  retryTimer_.setInterval(retryInterval);
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &SpoolWriter::WriteUnwritten);
}

SpoolWriter::~SpoolWriter() {
  WriteUnwritten();
  for (const SpooledRecord& lost : unwritten_) {
    qCCritical(archiveLog) << "record lost, the spool could not keep it:" << lost.id;
  }
}

void SpoolWriter::Put(const SpooledRecord& spooled) {
  unwritten_.push_back(spooled);
  WriteUnwritten();
}

void SpoolWriter::WriteUnwritten() {
  bool wrote = false;
  while (!unwritten_.empty() && spool_.Put(unwritten_.front())) {
    unwritten_.pop_front();
    wrote = true;
  }
  // One signal covers the whole pass, however many records it wrote.
  if (wrote) emit Spooled();
  if (!unwritten_.empty()) {
    qCWarning(archiveLog) << unwritten_.size() << "record(s) wait to be spooled";
    retryTimer_.start();
  }
}

}  // namespace kestrova
