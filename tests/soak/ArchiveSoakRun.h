// The archive's fault soak: two lane programs and a console polling the
// simulator deliver to one PostgreSQL server while it is killed and started
// again, a lane's spool disk fills, the lanes' INSERT right is revoked and a
// lane's lock is held from elsewhere; then every lane's records are counted,
// their chains verified and their spools looked into.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "soak/ConsoleLane.h"
#include "soak/FaultPlan.h"
#include "soak/LaneEndState.h"
#include "soak/LaneProgram.h"
#include "soak/StationFaults.h"

namespace kestrova::test {

struct ArchiveSoakSize {
  int records = 300;  // per lane program
  FaultPlanSize faults;
  std::chrono::seconds idle{10};  // the console alone before the lanes start
  uint32_t seed = 1;
  // A small file system mounted for the first lane's program folder; empty
  // when the soak could not have one (not run as root).
  QString smallDisk;
  // Keeps the run's folder, with every lane's log, also after a whole run.
  bool keepFolder = false;
};

struct LaneProgramFigures {
  QString computer;
  int exitCode = -1;
  LaneLog log;
  LaneEndState end;
};

struct ArchiveSoakFigures {
  // Set when the soak cannot run here (a package missing).
  std::string skipped;
  // What went wrong on the way, in order; the folder is then kept.
  std::string trouble;
  std::string keptFolder;
  std::chrono::seconds duration{0};
  std::chrono::milliseconds pace{0};
  FaultPlan plan;
  std::vector<FaultOutcome> faults;
  std::vector<LaneProgramFigures> lanes;
  ConsoleFigures console;
  LaneEndState consoleEnd;
  // VerifyArchive answered at the end.
  bool verified = false;
};

class ArchiveSoakRun {
 public:
  explicit ArchiveSoakRun(ArchiveSoakSize size);
  ArchiveSoakFigures Run();

 private:
  void NoteTrouble(const std::string& what);
  void Say(const std::string& line) const;
  void CheckTheEnd(const ArchiveSettings& owner, const std::vector<LaneProgram*>& lanes);

  const ArchiveSoakSize size_;
  ArchiveSoakFigures figures_;
  QTemporaryDir work_;
  std::chrono::steady_clock::time_point began_;
};

}  // namespace kestrova::test
