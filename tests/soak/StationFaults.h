// The archive soak's faults carried out against the station: the server
// killed and started again, a lane's spool disk filled, the lanes' INSERT
// right revoked, a lane's write lock held from another connection.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "soak/FaultPlan.h"
#include "soak/SoakServer.h"

namespace kestrova::test {

// What one fault came to, on the monotonic clock the lanes print too.
struct FaultOutcome {
  FaultKind kind = FaultKind::ServerKilled;
  int64_t beganMs = 0;
  int64_t endedMs = 0;
  // Carried out as planned, and everything it changed put back.
  bool done = false;
  // The server killed: once for a kill, once for a full disk with its kill.
  int serverKills = 0;
  // A held lock that a lane's writer was seen waiting for: the soak held the
  // very lock the archive takes, not one of its own.
  bool laneWaited = false;
  std::string note;
};

class StationFaults {
 public:
  // `smallDisk` is the mounted folder of the lane whose spool fills (empty:
  // that fault is not in the plan); `heldLane` the lane whose lock is held.
  StationFaults(SoakServer& server, QString smallDisk, QString heldLane);

  // Each fault after its pause, in the calling thread, which the soak keeps
  // for them alone: a restart blocks it for seconds. `say` gets a line for
  // the timeline as each fault begins and ends.
  std::vector<FaultOutcome> Run(const FaultPlan& plan,
                                const std::function<void(const std::string&)>& say);

 private:
  void KillServer(const Fault& fault, FaultOutcome& outcome);
  // Stops the server the way a crash does, and starts it again after `down`.
  bool StopAndStart(std::chrono::milliseconds down, FaultOutcome& outcome);
  void FillSpoolDisk(const Fault& fault, FaultOutcome& outcome);
  void RevokeInsert(const Fault& fault, FaultOutcome& outcome);
  void HoldLaneLock(const Fault& fault, FaultOutcome& outcome);

  SoakServer& server_;
  const QString smallDisk_;
  const QString heldLane_;
};

int64_t MonotonicMs();

}  // namespace kestrova::test
