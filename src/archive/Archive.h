// The test archive as the windows use it: hand over a finished test, read the
// records back, verify them, and hear when the archive becomes unavailable or
// is back. Nothing here blocks the caller's thread on a disk or a network.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <memory>
#include <optional>

#include "archive/Amendment.h"
#include "archive/ArchiveSettings.h"
#include "archive/RecordQuery.h"
#include "archive/StationSummary.h"
#include "archive/TestRecord.h"
#include "archive/Verification.h"

namespace kestrova {

class DatabaseWorker;
class SpoolWriter;

struct ArchiveTimings {
  // How often an unavailable archive is tried again.
  std::chrono::milliseconds retryInterval{5000};
  // How long the program's exit waits for records still on their way; the
  // spool keeps the rest for the next start.
  std::chrono::milliseconds exitWait{3000};
};

class Archive : public QObject {
  Q_OBJECT

 public:
  // Starts the archive's two threads: the spool writer, and the database
  // thread, which opens (and if needed creates or upgrades) the database and
  // delivers what an earlier run left in the spool. To use other settings,
  // make a new Archive.
  Archive(const QString& programFolder, const ArchiveSettings& settings,
          ArchiveTimings timings = {}, QObject* parent = nullptr);
  // Waits for the spool to hold every record handed over, then gives delivery
  // at most timings.exitWait.
  ~Archive() override;

  // Hands over a finished test or zero setting and returns at once with the
  // id the record is kept under, which RecordDelivered and RequestRecord name
  // it by. The record is kept in the spool, then written to the database in
  // the order handed over, exactly once, whenever the database can take it.
  QString Append(const TestRecord& record);
  // Hands over a later statement of an appended test's header, kept in the
  // spool and delivered after the record like one; returns its id.
  QString Amend(const Amendment& amendment);

  // Reads for the archive window. Each returns a ticket that comes back with
  // its answer, so an answer to an older request can be told apart. The
  // answer is empty when the archive cannot be read.
  quint64 RequestRows(const RowFilter& filter);
  quint64 RequestRecord(const QString& id);
  // The station's summary of the records the selection holds.
  quint64 RequestSummary(const RecordSelection& selection);
  quint64 RequestVerification();

  // How many spool files are set aside (refused by the database, or not
  // records), as last reported by the database thread.
  int SetAsideCount() const { return setAsideCount_; }
  // Where the spool keeps them.
  QString SpoolFolder() const { return spoolFolder_; }
  // Puts every record the database refused back into the spool, to be
  // delivered again in the order they were made (once the station has put
  // right what refused them); SetAsideResent says how many went back.
  void ResendSetAside();
  // The records handed over that neither the spool nor the database has
  // taken yet, oldest first, as last reported: they live only in memory.
  const QStringList& RecordsAtRisk() const { return recordsAtRisk_; }

 signals:
  // Only on a change: false once when the archive cannot be written or
  // read, true once when it works again.
  void AvailabilityChanged(bool available);
  // A record or an amendment has reached the database (or was found there
  // already).
  void RecordDelivered(const QString& id);
  // The database refused a record for what it holds (a constraint, a
  // trigger, a right): it is kept at `path`, and the records behind it go on.
  void RecordRefused(const QString& path);
  // The database is not in UTF-8, so the archive does not write into it;
  // the records wait in the spool. Once, after AvailabilityChanged(false).
  void EncodingRefused(const QString& encoding);
  void SetAsideCountChanged(int count);
  // The refused records ResendSetAside put back into the spool.
  void SetAsideResent(int count);
  // Only on a change: the ids of the records neither the spool nor the
  // database could take, oldest first; empty once every one is kept. The
  // archive keeps trying them; they are lost only if the program ends first.
  void RecordsAtRiskChanged(const QStringList& ids);
  // Only on a change: the database's tables are older than this program's
  // and this lane's role may not upgrade them. The lane delivers its tests
  // in the form the database has and keeps the rest in its spool until the
  // station's owner upgrades the archive.
  void UpgradeNeeded(bool needed);
  void RowsReady(quint64 ticket, const std::optional<ArchiveRows>& rows);
  void RecordReady(quint64 ticket, const std::optional<StoredRecord>& record);
  void SummaryReady(quint64 ticket, const std::optional<StationSummary>& summary);
  void VerificationReady(quint64 ticket, const std::optional<Verification>& verification);

 private:
  template <typename Spooled>
  QString PutInSpool(const Spooled& spooled);
  void StopSpoolWriter();
  void StopDatabaseWorker();

  const ArchiveTimings timings_;
  const QString spoolFolder_;
  int setAsideCount_ = 0;
  QStringList recordsAtRisk_;
  std::unique_ptr<QThread> spoolThread_;
  std::unique_ptr<QThread> databaseThread_;
  // Owned by their threads, deleted there when the thread finishes.
  SpoolWriter* spoolWriter_;
  DatabaseWorker* databaseWorker_;
  quint64 lastTicket_ = 0;
};

}  // namespace kestrova
