// The pauses are long enough for a lane to come back between two faults now
// and then (the archive retries every 5 s), and short enough that a fault
// sometimes meets a lane still catching up on the one before.
#include "soak/FaultPlan.h"

#include <algorithm>
#include <random>

namespace kestrova::test {

namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

constexpr milliseconds kShortestPause = 2s;
constexpr milliseconds kLongestPause = 8s;
// A server down for less than a retry interval, and one down for longer.
constexpr milliseconds kShortestKill = 300ms;
constexpr milliseconds kLongestKill = 8s;
// Inside a full disk, long enough for a few records to find neither the spool
// nor the server.
constexpr milliseconds kShortestKillInsideDisk = 3s;
// Long enough for every lane to meet the fault with records to deliver.
constexpr milliseconds kShortestHold = 8s;
constexpr milliseconds kLongestHold = 15s;
// What a start after an immediate stop takes here, with its crash recovery.
constexpr milliseconds kRestartAllowance = 1500ms;

milliseconds Between(std::mt19937& random, milliseconds low, milliseconds high) {
  std::uniform_int_distribution<int64_t> draw(low.count(), high.count());
  return milliseconds(draw(random));
}

}  // namespace

std::string FaultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::ServerKilled:
      return "server killed";
    case FaultKind::SpoolDiskFull:
      return "spool disk full";
    case FaultKind::InsertRevoked:
      return "INSERT revoked";
    case FaultKind::LaneLockHeld:
      return "lane lock held";
  }
  return "?";
}

milliseconds FaultPlan::Span() const {
  milliseconds span = restartAllowance;
  for (const Fault& fault : faults) span += fault.pauseBefore + fault.lasts;
  return span;
}

FaultPlan MakeFaultPlan(const FaultPlanSize& size, uint32_t seed) {
  std::mt19937 random(seed);
  // One kill goes inside the full disk, when there are both.
  const bool killInsideDisk = size.spoolDiskFull && size.kills > 0;
  std::vector<FaultKind> kinds(static_cast<size_t>(size.kills - (killInsideDisk ? 1 : 0)),
                               FaultKind::ServerKilled);
  if (size.spoolDiskFull) kinds.push_back(FaultKind::SpoolDiskFull);
  kinds.push_back(FaultKind::InsertRevoked);
  kinds.push_back(FaultKind::LaneLockHeld);
  std::shuffle(kinds.begin(), kinds.end(), random);

  FaultPlan plan;
  plan.restartAllowance = size.kills * kRestartAllowance;
  for (FaultKind kind : kinds) {
    Fault fault{kind, Between(random, kShortestPause, kLongestPause), {}};
    switch (kind) {
      case FaultKind::ServerKilled:
        fault.lasts = Between(random, kShortestKill, kLongestKill);
        break;
      case FaultKind::LaneLockHeld:
        fault.lasts = size.lockHeld;
        break;
      case FaultKind::SpoolDiskFull:
        fault.lasts = Between(random, kShortestHold, kLongestHold);
        if (killInsideDisk)
          fault.serverDown = Between(random, kShortestKillInsideDisk, fault.lasts / 2);
        break;
      case FaultKind::InsertRevoked:
        fault.lasts = Between(random, kShortestHold, kLongestHold);
        break;
    }
    plan.faults.push_back(fault);
  }
  return plan;
}

}  // namespace kestrova::test
