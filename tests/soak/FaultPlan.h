// The archive soak's faults in the order they come, each with the pause
// before it and how long it lasts, drawn once from a seed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

enum class FaultKind {
  // pg_ctl stop -m immediate, as a crash or a power cut ends the server; it
  // starts again after `lasts`.
  ServerKilled,
  // The spool's file system of one lane is full, and kept full, for `lasts`;
  // one of the kills falls inside it, so that for a while neither the spool
  // nor the database can take a record.
  SpoolDiskFull,
  // The lanes' role loses its INSERT right on the records for `lasts`.
  InsertRevoked,
  // Another connection holds one lane's write lock for `lasts`.
  LaneLockHeld,
};

std::string FaultName(FaultKind kind);

struct Fault {
  FaultKind kind;
  std::chrono::milliseconds pauseBefore;
  std::chrono::milliseconds lasts;
  // A full disk's kill: how long the server is down, in the middle of it.
  std::chrono::milliseconds serverDown{0};
};

struct FaultPlanSize {
  // Kills of the server in all, the full disk's among them.
  int kills = 0;
  bool spoolDiskFull = true;
  std::chrono::seconds lockHeld{60};
};

struct FaultPlan {
  std::vector<Fault> faults;
  // How long the plan takes beyond the pauses and the faults: each restart
  // of the server waits for its crash recovery.
  std::chrono::milliseconds restartAllowance{0};

  // The plan's length as it can be known beforehand: what the lanes' pace is
  // set by, so their records keep coming until the last fault is over.
  std::chrono::milliseconds Span() const;
};

// The kills, one full disk (unless left out), one revoked right and one held
// lock, shuffled; the pauses and the kills' outages drawn at random.
FaultPlan MakeFaultPlan(const FaultPlanSize& size, uint32_t seed);

}  // namespace kestrova::test
