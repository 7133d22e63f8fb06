#include "archive/SpoolWriter.h"

#include "archive/ArchiveLog.h"

namespace kestrova {

SpoolWriter::SpoolWriter(const QString& programFolder, std::chrono::milliseconds retryInterval)
    : spool_(programFolder), retryTimer_(this) {
  retryTimer_.setInterval(retryInterval);
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &SpoolWriter::WriteUnwritten);
}

SpoolWriter::~SpoolWriter() {
  WriteUnwritten();
  for (const auto& lost : unwritten_) {
    qCCritical(archiveLog) << "record lost, the spool could not keep it:"
                           << std::visit([](const auto& spooled) { return spooled.id; }, lost);
  }
}

void SpoolWriter::Put(const SpooledRecord& spooled) {
  unwritten_.emplace_back(spooled);
  WriteUnwritten();
}

void SpoolWriter::Put(const SpooledAmendment& spooled) {
  unwritten_.emplace_back(spooled);
  WriteUnwritten();
}

void SpoolWriter::WriteUnwritten() {
  bool wrote = false;
  const auto put = [this](const auto& spooled) { return spool_.Put(spooled); };
  while (!unwritten_.empty() && std::visit(put, unwritten_.front())) {
    unwritten_.pop_front();
    wrote = true;
  }
  if (wrote) emit Spooled();
  if (!unwritten_.empty()) {
    qCWarning(archiveLog) << unwritten_.size() << "record(s) wait to be spooled";
    retryTimer_.start();
  }
}

}  // namespace kestrova
