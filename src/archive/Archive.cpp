/*
 * Passes work from the caller's thread to two worker threads through queued calls, and brings
 * their answers back as signals. A record goes to the spool writer first, whose Spooled signal
 * then wakes the database worker; reads go straight to the database worker under a ticket. The
 * counters and lists kept here are touched only on this object's own thread, which is why they
 * need no lock. On destruction the spool writer must be stopped before the database worker.
 */
#include "archive/Archive.h"

#include <QDeadlineTimer>
#include <QUuid>

#include "archive/ArchiveLog.h"
#include "archive/CanonicalForm.h"
#include "archive/DatabaseWorker.h"
#include "archive/Spool.h"
#include "archive/SpoolWriter.h"

namespace kestrova {
namespace {

// Beyond the exit wait, how long a database call already under way may take
// to return: our connection timeouts bound it to a few seconds.
constexpr std::chrono::milliseconds kCallUnderWay{6000};

// Made on the caller's thread, so Append and Amend can return the id before the record has reached
// the disk.
QString NewId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

// The workers are created without a parent because Qt refuses to move an object that has one to
// another thread.
Archive::Archive(const QString& programFolder, const ArchiveSettings& settings,
                 ArchiveTimings timings, QObject* parent)
    : QObject(parent),
      timings_(timings),
      spoolFolder_(programFolder + kSpoolFolderName),
      spoolThread_(std::make_unique<QThread>()),
      databaseThread_(std::make_unique<QThread>()),
      spoolWriter_(new SpoolWriter(programFolder, settings, timings.retryInterval)),
      databaseWorker_(new DatabaseWorker(settings, programFolder, timings.retryInterval)) {
  spoolThread_->setObjectName(QStringLiteral("archive spool"));
  databaseThread_->setObjectName(QStringLiteral("archive database"));
  spoolWriter_->moveToThread(spoolThread_.get());
  databaseWorker_->moveToThread(databaseThread_.get());
  // A thread that has finished still carries out the pending deleteLater calls of its objects, so
  // each worker is destroyed in its own thread and must not be deleted here.
  connect(spoolThread_.get(), &QThread::finished, spoolWriter_, &QObject::deleteLater);
  connect(databaseThread_.get(), &QThread::finished, databaseWorker_, &QObject::deleteLater);

  // Sender and receiver live in different threads, so this is delivered through the database
  // thread's queue, and records keep moving while the caller's thread is busy.
  connect(spoolWriter_, &SpoolWriter::Spooled, databaseWorker_, &DatabaseWorker::ScheduleDelivery);
  connect(spoolWriter_, &SpoolWriter::DeliveredDirectly, this, &Archive::RecordDelivered);
  // With this object as context the lambda runs on its thread. The list is stored before the
  // signal goes out, so a slot that calls RecordsAtRisk() already sees the new one.
  connect(spoolWriter_, &SpoolWriter::AtRiskChanged, this, [this](const QStringList& ids) {
    recordsAtRisk_ = ids;
    emit RecordsAtRiskChanged(ids);
  });
  connect(databaseWorker_, &DatabaseWorker::AvailabilityChanged, this,
          &Archive::AvailabilityChanged);
  connect(databaseWorker_, &DatabaseWorker::RecordDelivered, this, &Archive::RecordDelivered);
  connect(databaseWorker_, &DatabaseWorker::RecordRefused, this, &Archive::RecordRefused);
  connect(databaseWorker_, &DatabaseWorker::EncodingRefused, this, &Archive::EncodingRefused);
  connect(databaseWorker_, &DatabaseWorker::SetAsideCountChanged, this, [this](int count) {
    setAsideCount_ = count;
    emit SetAsideCountChanged(count);
  });
  connect(databaseWorker_, &DatabaseWorker::SetAsideResent, this, &Archive::SetAsideResent);
  connect(databaseWorker_, &DatabaseWorker::UpgradeNeeded, this, &Archive::UpgradeNeeded);
  connect(databaseWorker_, &DatabaseWorker::RowsRead, this, &Archive::RowsReady);
  connect(databaseWorker_, &DatabaseWorker::RecordRead, this, &Archive::RecordReady);
  connect(databaseWorker_, &DatabaseWorker::SummaryRead, this, &Archive::SummaryReady);
  connect(databaseWorker_, &DatabaseWorker::Verified, this, &Archive::VerificationReady);

  // Started only after every connection is made, so no early signal of a worker is lost.
  spoolThread_->start();
  databaseThread_->start();
  QMetaObject::invokeMethod(databaseWorker_, &DatabaseWorker::Start, Qt::QueuedConnection);
}

// Once the spool thread has ended, its last Spooled signals are already in the database worker's
// queue, ahead of FinishBy. Signals sent to this object during these waits are not delivered,
// since its thread is blocked.
Archive::~Archive() {
  StopSpoolWriter();
  StopDatabaseWorker();
}

QString Archive::Append(const TestRecord& record) {
  return PutInSpool(SpooledRecord{NewId(), StorableRecord(record)});
}

QString Archive::Amend(const Amendment& amendment) {
  return PutInSpool(SpooledAmendment{NewId(), StorableAmendment(amendment)});
}

template <typename Spooled>
QString Archive::PutInSpool(const Spooled& spooled) {
  // The lambda holds its own copy of the record, because it runs after the caller's reference may
  // have gone.
  QMetaObject::invokeMethod(
      spoolWriter_, [writer = spoolWriter_, spooled] { writer->Put(spooled); },
      Qt::QueuedConnection);
  return spooled.id;
}

quint64 Archive::RequestRows(const RowFilter& filter) {
  // One counter serves all kinds of request: rows, then a summary, then a record get 1, 2 and 3.
  // Numbering starts at 1, and the plain increment expects calls from one thread only.
  const quint64 ticket = ++lastTicket_;
  QMetaObject::invokeMethod(
      databaseWorker_,
      [worker = databaseWorker_, ticket, filter] { worker->ReadRows(ticket, filter); },
      Qt::QueuedConnection);
  return ticket;
}

quint64 Archive::RequestSummary(const RecordSelection& selection) {
  const quint64 ticket = ++lastTicket_;
  QMetaObject::invokeMethod(
      databaseWorker_,
      [worker = databaseWorker_, ticket, selection] { worker->ReadSummary(ticket, selection); },
      Qt::QueuedConnection);
  return ticket;
}

quint64 Archive::RequestRecord(const QString& id) {
  const quint64 ticket = ++lastTicket_;
  QMetaObject::invokeMethod(
      databaseWorker_, [worker = databaseWorker_, ticket, id] { worker->ReadRecord(ticket, id); },
      Qt::QueuedConnection);
  return ticket;
}

void Archive::ResendSetAside() {
  QMetaObject::invokeMethod(databaseWorker_, &DatabaseWorker::ResendSetAside, Qt::QueuedConnection);
}

quint64 Archive::RequestVerification() {
  const quint64 ticket = ++lastTicket_;
  QMetaObject::invokeMethod(
      databaseWorker_, [worker = databaseWorker_, ticket] { worker->Verify(ticket); },
      Qt::QueuedConnection);
  return ticket;
}

void Archive::StopSpoolWriter() {
  // Queued behind every record handed over, so all of them reach the disk
  // first; the local disk always answers, so this wait has no bound.
  QMetaObject::invokeMethod(
      spoolWriter_, [thread = spoolThread_.get()] { thread->quit(); }, Qt::QueuedConnection);
  spoolThread_->wait();
}

void Archive::StopDatabaseWorker() {
  // Fixed before the call is queued, so time spent behind earlier calls counts too: with the
  // default 3000 ms, a read that takes another 1000 ms leaves FinishBy 2000.
  const QDeadlineTimer deadline(timings_.exitWait);
  QMetaObject::invokeMethod(
      databaseWorker_, [worker = databaseWorker_, deadline] { worker->FinishBy(deadline); },
      Qt::QueuedConnection);
  // With the default timings this waits at most 3000 + 6000 = 9000 ms, and returns as soon as the
  // thread ends.
  if (databaseThread_->wait(QDeadlineTimer(timings_.exitWait + kCallUnderWay))) return;
  // A call that outlived every timeout: the thread is left to end with the
  // process rather than hold the exit. Its transaction commits whole or not
  // at all, and its record stays in the spool until a delivery is confirmed.
  qCWarning(archiveLog) << "archive delivery still busy at exit; left to the process end";
  // Destroying a QThread that is still running aborts the program, so the pointer is given up and
  // the thread object deliberately left undeleted.
  databaseThread_.release();
}

}  // namespace kestrova
