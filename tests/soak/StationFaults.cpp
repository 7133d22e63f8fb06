// Every fault puts back what it changed before the next one begins, and a
// step that fails is tried again for a while: a fault left standing (a right
// never granted again, a server never started) would end the soak in a
// failure that says nothing of the archive.
#include "soak/StationFaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "archive/ArchiveConnection.h"
#include "archive/RecordDelivery.h"
#include "support/TempFolder.h"

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;

constexpr int kPutBackTries = 10;
constexpr auto kBetweenTries = 1s;
// A full disk stays full: what the lane's delivery frees is taken again.
constexpr auto kTopUpEvery = 100ms;
constexpr size_t kFillChunk = 64 * 1024;
// How often the held lock is looked at for a lane's writer waiting on it.
constexpr auto kLockLookEvery = 250ms;
const QString kFillerName = QStringLiteral("soak-filler");

// The archive keys a lane's advisory lock by the first eight bytes of the
// SHA-256 of the lock's name, big-endian; the same key made here by the
// server, from the name the archive gives the lock.
const QString kLaneLockKey = QStringLiteral(
    "SELECT ('x' || substr(encode(sha256(convert_to(?, 'UTF8')), 'hex'), 1, 16))::bit(64)::bigint");
// Someone waits for an advisory lock this session holds.
const QString kWaitersOfOurLock = QStringLiteral(
    "SELECT count(*) FROM pg_locks waiting JOIN pg_locks held"
    " ON held.locktype = 'advisory' AND held.pid = pg_backend_pid() AND held.granted"
    " AND waiting.locktype = 'advisory' AND NOT waiting.granted"
    " AND waiting.classid = held.classid AND waiting.objid = held.objid"
    " AND waiting.objsubid = held.objsubid");

std::optional<QVariant> Scalar(ArchiveConnection& connection, const QString& sql,
                               const QVariantList& values = {}) {
  QSqlQuery query(connection.Database());
  query.prepare(sql);
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec() || !query.next()) {
    qWarning("soak fault: %s failed: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return std::nullopt;
  }
  return query.value(0);
}

bool Execute(ArchiveConnection& connection, const QString& sql) {
  QSqlQuery query(connection.Database());
  if (query.exec(sql)) return true;
  qWarning("soak fault: %s failed: %s", qPrintable(sql), qPrintable(query.lastError().text()));
  return false;
}

// A statement of the tables' owner on a connection of its own, tried again
// until it works or the tries are spent.
bool AsOwner(SoakServer& server, const QString& sql) {
  TempFolder folder;
  for (int attempt = 0; attempt < kPutBackTries; ++attempt) {
    ArchiveConnection owner(server.Owner(), folder.Path());
    if (owner.Open() && Execute(owner, sql)) return true;
    std::this_thread::sleep_for(kBetweenTries);
  }
  return false;
}

// Writes until the file system says it is full; the bytes it took.
int64_t FillUp(int descriptor) {
  static const std::vector<char> chunk(kFillChunk, 'x');
  int64_t written = 0;
  for (;;) {
    const ssize_t n = write(descriptor, chunk.data(), chunk.size());
    if (n > 0) {
      written += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return written;
  }
}

}  // namespace

int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

StationFaults::StationFaults(SoakServer& server, QString smallDisk, QString heldLane)
    : server_(server), smallDisk_(std::move(smallDisk)), heldLane_(std::move(heldLane)) {}

std::vector<FaultOutcome> StationFaults::Run(const FaultPlan& plan,
                                             const std::function<void(const std::string&)>& say) {
  std::vector<FaultOutcome> outcomes;
  int number = 0;
  for (const Fault& fault : plan.faults) {
    std::this_thread::sleep_for(fault.pauseBefore);
    FaultOutcome outcome;
    outcome.kind = fault.kind;
    outcome.beganMs = MonotonicMs();
    say("fault " + std::to_string(++number) + ": " + FaultName(fault.kind) + " for " +
        std::to_string(fault.lasts.count()) + " ms");
    switch (fault.kind) {
      case FaultKind::ServerKilled:
        KillServer(fault, outcome);
        break;
      case FaultKind::SpoolDiskFull:
        FillSpoolDisk(fault, outcome);
        break;
      case FaultKind::InsertRevoked:
        RevokeInsert(fault, outcome);
        break;
      case FaultKind::LaneLockHeld:
        HoldLaneLock(fault, outcome);
        break;
    }
    outcome.endedMs = MonotonicMs();
    say("fault " + std::to_string(number) + " over after " +
        std::to_string(outcome.endedMs - outcome.beganMs) + " ms" +
        (outcome.done ? "" : ", NOT as planned") +
        (outcome.note.empty() ? "" : ": " + outcome.note));
    outcomes.push_back(outcome);
  }
  return outcomes;
}

void StationFaults::KillServer(const Fault& fault, FaultOutcome& outcome) {
  outcome.done = StopAndStart(fault.lasts, outcome);
}

bool StationFaults::StopAndStart(std::chrono::milliseconds down, FaultOutcome& outcome) {
  if (!server_.Server().Stop(true)) {
    outcome.note = "pg_ctl stop -m immediate failed";
    return false;
  }
  ++outcome.serverKills;
  std::this_thread::sleep_for(down);
  for (int attempt = 1; attempt <= kPutBackTries; ++attempt) {
    if (server_.Server().Start()) {
      if (attempt > 1) outcome.note = "started at try " + std::to_string(attempt);
      return true;
    }
    std::this_thread::sleep_for(kBetweenTries);
  }
  outcome.note = "the server did not start again";
  return false;
}

void StationFaults::FillSpoolDisk(const Fault& fault, FaultOutcome& outcome) {
  const QString filler = smallDisk_ + QLatin1Char('/') + kFillerName;
  const int descriptor =
      open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    outcome.note = "the filler could not be made";
    return;
  }
  int64_t filled = FillUp(descriptor);
  const auto began = std::chrono::steady_clock::now();
  const auto until = began + fault.lasts;
  // The server goes down once the lane has met the full disk alone for a while.
  const auto killAt = began + (fault.lasts - fault.serverDown) / 2;
  bool killDue = fault.serverDown.count() > 0;
  bool serverBack = true;
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(kTopUpEvery);
    filled += FillUp(descriptor);
    if (killDue && std::chrono::steady_clock::now() >= killAt) {
      killDue = false;
      serverBack = StopAndStart(fault.serverDown, outcome);
    }
  }
  close(descriptor);
  outcome.done = QFile::remove(filler) && serverBack;
  outcome.note +=
      (outcome.note.empty() ? "" : ", ") + std::to_string(filled / 1024) + " KiB taken" +
      (fault.serverDown.count() > 0
           ? ", the server down " + std::to_string(fault.serverDown.count()) + " ms inside it"
           : "");
}

void StationFaults::RevokeInsert(const Fault& fault, FaultOutcome& outcome) {
  const QString role = SoakServer::kLaneRole;
  if (!AsOwner(server_, QStringLiteral("REVOKE INSERT ON records FROM %1").arg(role))) {
    outcome.note = "REVOKE failed";
    return;
  }
  std::this_thread::sleep_for(fault.lasts);
  outcome.done = AsOwner(server_, QStringLiteral("GRANT INSERT ON records TO %1").arg(role));
  if (!outcome.done) outcome.note = "the right could not be granted again";
}

void StationFaults::HoldLaneLock(const Fault& fault, FaultOutcome& outcome) {
  TempFolder folder;
  ArchiveConnection holder(server_.Owner(), folder.Path());
  if (!holder.Open()) {
    outcome.note = "no connection to hold the lock on";
    return;
  }
  const std::optional<QVariant> key = Scalar(holder, kLaneLockKey, {LaneLockName(heldLane_)});
  // A session's lock, not a transaction's: the archive ends a session of its
  // own that stands idle in a transaction, and this one must stand a minute.
  if (!key || !Scalar(holder, QStringLiteral("SELECT pg_advisory_lock(?)"), {*key})) {
    outcome.note = "the lane's lock could not be taken";
    return;
  }
  const auto until = std::chrono::steady_clock::now() + fault.lasts;
  while (std::chrono::steady_clock::now() < until) {
    const std::optional<QVariant> waiting = Scalar(holder, kWaitersOfOurLock);
    if (waiting && waiting->toInt() > 0) outcome.laneWaited = true;
    std::this_thread::sleep_for(kLockLookEvery);
  }
  const std::optional<QVariant> released =
      Scalar(holder, QStringLiteral("SELECT pg_advisory_unlock(?)"), {*key});
  outcome.done = released && released->toBool();
  outcome.note = "key " + key->toString().toStdString() + ", " +
                 (outcome.laneWaited ? "a writer of " : "no writer of ") + heldLane_.toStdString() +
                 " seen waiting";
}

}  // namespace kestrova::test
