#include "archive/SpoolWriter.h"

#include <QUuid>

#include "archive/ArchiveLog.h"
#include "archive/Schema.h"

namespace kestrova {
namespace {

QString IdOf(const std::variant<SpooledRecord, SpooledAmendment>& unwritten) {
  return std::visit([](const auto& spooled) { return spooled.id; }, unwritten);
}

}  // namespace

SpoolWriter::SpoolWriter(const QString& programFolder, const ArchiveSettings& settings,
                         std::chrono::milliseconds retryInterval)
    : programFolder_(programFolder), settings_(settings), spool_(programFolder), retryTimer_(this) {
  retryTimer_.setInterval(retryInterval);
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &SpoolWriter::WriteUnwritten);
}

// The main window asks before it lets a record at risk go; what still
// cannot be kept here is lost with the process, and the log names it.
SpoolWriter::~SpoolWriter() {
  WriteUnwritten();
  for (const Unwritten& lost : unwritten_) {
    qCCritical(archiveLog) << "record lost, neither the spool nor the database could keep it:"
                           << IdOf(lost);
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
  bool spooled = false;
  const auto put = [this](const auto& unwritten) { return spool_.Put(unwritten); };
  while (!unwritten_.empty()) {
    if (std::visit(put, unwritten_.front())) {
      spooled = true;
      unwritten_.pop_front();
      continue;
    }
    const DeliveryOutcome outcome = DeliverDirectly(unwritten_.front());
    if (outcome != DeliveryOutcome::Written && outcome != DeliveryOutcome::AlreadyArchived &&
        outcome != DeliveryOutcome::WrittenMarkWaits) {
      break;
    }
    qCWarning(archiveLog) << "record" << IdOf(unwritten_.front())
                          << "delivered straight to the database: the spool could not keep it";
    emit DeliveredDirectly(IdOf(unwritten_.front()));
    if (outcome == DeliveryOutcome::WrittenMarkWaits) {
      // The tables have no place yet for its carried-over mark, which is kept
      // in the record's stead.
      const SpooledRecord record = std::get<SpooledRecord>(unwritten_.front());
      unwritten_.front() = SpooledAmendment{QUuid::createUuid().toString(QUuid::WithoutBraces),
                                            CarriedOverMark(record.id, record.record)};
    } else {
      unwritten_.pop_front();
    }
  }
  if (spooled) emit Spooled();
  ReportAtRisk(!unwritten_.empty());
  if (!unwritten_.empty()) {
    qCWarning(archiveLog) << unwritten_.size() << "record(s) wait to be spooled";
    retryTimer_.start();
  }
}

DeliveryOutcome SpoolWriter::DeliverDirectly(const Unwritten& unwritten) {
  // A file is removed from the spool only once its record is committed, so
  // an empty spool means every older record is in the database.
  if (!spool_.Waiting().isEmpty()) return DeliveryOutcome::Failed;
  if (!connection_) {
    auto connection = std::make_unique<ArchiveConnection>(settings_, programFolder_);
    if (!connection->Open() || !PrepareSchema(*connection).writable) {
      return DeliveryOutcome::Failed;
    }
    connection_ = std::move(connection);
  }
  const DeliveryOutcome outcome = std::visit(
      [this](const auto& spooled) {
        if constexpr (std::is_same_v<std::decay_t<decltype(spooled)>, SpooledRecord>) {
          return DeliverRecord(*connection_, spooled);
        } else {
          return DeliverAmendment(*connection_, spooled);
        }
      },
      unwritten);
  // A refused record has nowhere to be set aside while the spool cannot be
  // written: it stays in memory, at risk, and is tried again.
  if (outcome == DeliveryOutcome::Failed) connection_.reset();
  return outcome;
}

void SpoolWriter::ReportAtRisk(bool atRisk) {
  QStringList ids;
  if (atRisk) {
    for (const Unwritten& unwritten : unwritten_) ids.append(IdOf(unwritten));
  }
  if (ids == atRisk_) return;
  atRisk_ = ids;
  if (!ids.isEmpty()) {
    qCCritical(archiveLog) << ids.size() << "record(s) neither the spool nor the database can keep";
  }
  emit AtRiskChanged(ids);
}

}  // namespace kestrova
