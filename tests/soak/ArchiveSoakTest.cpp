// The archive's fault soak, checked from the database at its end. Its
// length comes from the environment: KESTROVA_ARCHIVE_SOAK_RECORDS (per lane),
// KESTROVA_ARCHIVE_SOAK_KILLS, KESTROVA_ARCHIVE_SOAK_LOCK_SECONDS,
// KESTROVA_ARCHIVE_SOAK_IDLE_SECONDS, KESTROVA_ARCHIVE_SOAK_SEED; the small
// disk of the first lane from KESTROVA_ARCHIVE_SOAK_SMALL_DISK, which
// archive-soak.sh mounts when it runs as root; KESTROVA_ARCHIVE_SOAK_KEEP=1
// keeps the run's folder with the logs also when all went well. The figures are printed, and
// no time is asserted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>

#include "soak/ArchiveSoakRun.h"

namespace kestrova::test {
namespace {

// The short run of every test pass; `make soak` asks for 2000 records a lane
// and a dozen kills.
constexpr int64_t kShortRunRecords = 300;
constexpr int64_t kShortRunKills = 3;
constexpr int64_t kShortRunLockSeconds = 60;
// The baseline for the soak's tick figures: at the nominal 40 ms, 10 s give about 250 periods.
// With fewer than 100 the p99 would be the maximum itself.
constexpr int64_t kShortRunIdleSeconds = 10;
// MakeFaultPlan draws the same order, pauses and outages from the same seed and size, so a run
// with the default repeats one plan and a printed seed lets a failed run be asked for again.
constexpr int64_t kDefaultSeed = 1;

// An unset or empty variable gives the fallback. Text that does not begin with a number is read by
// atoll as 0, not as the fallback.
int64_t FromEnvironment(const char* name, int64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoll(value) : fallback;
}

// Two decimals below 10 ms, one from there on: 3.456 prints as 3.46 ms, 41.27 as 41.3 ms, so that
// short Appends stay distinguishable.
std::string Ms(double ms) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(ms < 10 ? 2 : 1) << ms << " ms";
  return text.str();
}

// Takes milliseconds despite its name: 1234 prints as 1.2 s.
std::string Seconds(int64_t ms) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << static_cast<double>(ms) / 1000 << " s";
  return text.str();
}

// A few of the names, and how many more: a fault can set aside hundreds.
void PrintSome(const QStringList& names) {
  // Five names print as the first three and "and 2 more". Each name brings its own leading space,
  // so callers end their text without one; an empty list prints nothing.
  constexpr int kShown = 3;
  for (int i = 0; i < names.size() && i < kShown; ++i) std::cout << ' ' << names[i].toStdString();
  if (names.size() > kShown) std::cout << " and " << names.size() - kShown << " more";
}

// Shows the same state that ExpectWhole judges, but must cope with a lane that could not be read:
// rows and verification may be empty and are tested before they are dereferenced. The chain's text
// therefore asks first whether there is a verification, then whether it holds a fault.
void PrintEnd(const std::string& who, const LaneEndState& end) {
  std::cout << "archive soak: " << who << ": in the database "
            << (end.rows ? std::to_string(*end.rows) : std::string("(not read)")) << " of "
            << end.expected << " (missing " << end.missing << ", twice " << end.duplicated
            << ", not handed " << end.unexpected << ", duplicate ids " << end.duplicateIds
            << "), sequences "
            << (end.sequencesWhole ? "1.." + std::to_string(end.rows.value_or(0)) + " whole"
                                   : "wrong from place " + std::to_string(end.firstWrongSequence))
            << ", chain "
            << (!end.verification ? std::string("not found")
                : end.verification->firstFault
                    ? "broken at sequence " + std::to_string(end.verification->firstFault->sequence)
                    : "intact (" + std::to_string(end.verification->records) + ")")
            << "; spool: " << end.spooled << " waiting, " << end.setAside.size() << " set aside";
  PrintSome(end.setAside);
  if (!end.otherFiles.isEmpty()) {
    std::cout << ", other files:";
    PrintSome(end.otherFiles);
  }
  std::cout << "\n";
}

// Prints before anything is asserted, so the figures are there for a failed run too. Nothing here
// decides the test's outcome.
void Print(const ArchiveSoakFigures& f) {
  int kills = 0;
  int killsNotPutBack = 0;
  for (const FaultOutcome& fault : f.faults) {
    // Summed over every kind of fault, because a full spool disk can have a server kill inside it
    // that no ServerKilled entry stands for.
    kills += fault.serverKills;
    if (fault.kind == FaultKind::ServerKilled && !fault.done) ++killsNotPutBack;
  }
  std::cout << "archive soak: " << f.duration.count() << " s, each lane one record every "
            << f.pace.count() << " ms\n"
            << "archive soak: faults: " << kills << " server kills";
  if (killsNotPutBack > 0) std::cout << " (" << killsNotPutBack << " NOT started again)";
  for (const FaultOutcome& fault : f.faults) {
    // Kills are already summed up in the line's beginning; the other kinds are named one by one
    // with their length and note.
    if (fault.kind == FaultKind::ServerKilled) continue;
    std::cout << "; " << FaultName(fault.kind) << " " << Seconds(fault.endedMs - fault.beganMs)
              << (fault.done ? "" : " NOT put back") << (fault.note.empty() ? "" : ", ")
              << fault.note;
  }
  // The sizes are unsigned, so the subtraction is made only once the plan is known to be the
  // longer: 5 planned and 3 run print 2.
  if (f.plan.faults.size() > f.faults.size()) {
    std::cout << "; " << f.plan.faults.size() - f.faults.size() << " planned faults not run";
  }
  std::cout << "\n";

  // The search for the longest outage starts from the console and goes on through the lanes below.
  // A lane takes over only with a strictly longer one, so on a tie the one found first keeps its
  // name.
  int64_t longestOutage = f.console.longestOutageMs;
  std::string longestOutageLane = "the console";
  for (const LaneProgramFigures& lane : f.lanes) {
    const std::string name = lane.computer.toStdString();
    const LaneLog& log = lane.log;
    std::cout << "archive soak: " << name << ": exit " << lane.exitCode << ", handed "
              << log.Figure("handed") << ", delivered " << log.Figure("delivered") << ", refused "
              << log.Figure("refused") << ", outages " << log.Figure("outages") << " (longest "
              << Seconds(log.Figure("longest_outage_ms")) << "), most records in memory "
              << log.Figure("most_at_risk") << ", longest Append "
              << Ms(static_cast<double>(log.Figure("longest_append_us")) / 1000) << "\n";
    for (const auto& [error, count] : log.errors) {
      std::cout << "archive soak:   " << count << " x " << error.toStdString() << "\n";
    }
    if (!log.refusals.isEmpty()) {
      std::cout << "archive soak:   set aside as refused:";
      PrintSome(log.refusals);
      std::cout << "\n";
    }
    PrintEnd(name, lane.end);
    if (log.Figure("longest_outage_ms") > longestOutage) {
      longestOutage = log.Figure("longest_outage_ms");
      longestOutageLane = name;
    }
  }
  const ConsoleFigures& c = f.console;
  std::cout << "archive soak: the console: " << c.handed << " tests handed over, " << c.delivered
            << " delivered, " << c.refused << " refused, " << c.testsWithoutResult
            << " without a result, outages " << c.outages << " (longest "
            << Seconds(c.longestOutageMs) << ")\n";
  PrintEnd("the console", f.consoleEnd);

  // A lane whose rows could not be read adds 0 here; PrintEnd has already shown it as not read,
  // and ExpectWhole fails it.
  int64_t records = 0;
  for (const LaneProgramFigures& lane : f.lanes) records += lane.end.rows.value_or(0);
  records += f.consoleEnd.rows.value_or(0);
  std::cout << "archive soak: records " << records << " in the database, kills " << kills
            << ", longest outage " << Seconds(longestOutage) << " (" << longestOutageLane << ")\n"
            << "archive soak: longest Append in the console's thread: idle "
            << Ms(static_cast<double>(c.longestAppendUsIdle) / 1000) << " (of " << c.appendsIdle
            << "), during the soak " << Ms(static_cast<double>(c.longestAppendUsDuring) / 1000)
            << " (of " << c.appendsDuring << ")\n"
            << "archive soak: poll tick period p99 (nominal 40 ms): idle " << Ms(c.tickP99MsIdle)
            << " (max " << Ms(c.tickMaxMsIdle) << ", " << c.ticksIdle << " ticks), during the soak "
            << Ms(c.tickP99MsDuring) << " (max " << Ms(c.tickMaxMsDuring) << ", " << c.ticksDuring
            << " ticks)\n";
  if (!f.trouble.empty()) std::cout << "archive soak: trouble: " << f.trouble << "\n";
  if (!f.keptFolder.empty()) {
    std::cout << "archive soak: the logs are kept in " << f.keptFolder << "\n";
  }
}

// Judges one lane from the end state alone. The trace puts the lane's name on every failure below,
// since the same checks run for the lanes and the console.
void ExpectWhole(const std::string& who, const LaneEndState& end) {
  SCOPED_TRACE(who);
  // An empty optional equals no number, so a lane that was not read fails here even when 0 records
  // were expected.
  EXPECT_EQ(end.rows, end.expected);
  EXPECT_EQ(end.missing, 0);
  EXPECT_EQ(end.duplicated, 0);
  EXPECT_EQ(end.unexpected, 0);
  EXPECT_EQ(end.duplicateIds, 0);
  EXPECT_TRUE(end.sequencesWhole) << "first wrong place " << end.firstWrongSequence;
  // The lines below dereference the verification, so this has to be an ASSERT. It leaves only this
  // function: the caller still goes on to the next lane.
  ASSERT_TRUE(end.verification.has_value()) << "the lane is not in the archive";
  // The message is evaluated only when the expectation fails, that is when firstFault holds a
  // value, so the dereference in it never meets an empty one.
  EXPECT_FALSE(end.verification->firstFault.has_value())
      << "chain broken at sequence " << end.verification->firstFault->sequence;
  // An unbroken chain may still be a short one: 290 intact records out of 300 would pass the check
  // above and fail this one.
  EXPECT_EQ(end.verification->records, end.expected);
  EXPECT_EQ(end.spooled, 0) << "records left in the spool";
  EXPECT_TRUE(end.setAside.isEmpty()) << end.setAside.size() << " files set aside";
}

TEST(ArchiveSoak, EveryRecordArchivedOnceThroughKillsAFullSpoolDiskARevokedRightAndAHeldLock) {
  ArchiveSoakSize size;
  size.records =
      static_cast<int>(FromEnvironment("KESTROVA_ARCHIVE_SOAK_RECORDS", kShortRunRecords));
  size.faults.kills =
      static_cast<int>(FromEnvironment("KESTROVA_ARCHIVE_SOAK_KILLS", kShortRunKills));
  size.faults.lockHeld = std::chrono::seconds(
      FromEnvironment("KESTROVA_ARCHIVE_SOAK_LOCK_SECONDS", kShortRunLockSeconds));
  size.idle = std::chrono::seconds(
      FromEnvironment("KESTROVA_ARCHIVE_SOAK_IDLE_SECONDS", kShortRunIdleSeconds));
  size.seed = static_cast<uint32_t>(FromEnvironment("KESTROVA_ARCHIVE_SOAK_SEED", kDefaultSeed));
  // A variable set to nothing leaves the path empty, the same as an unset one, and the message
  // about the skipped disk is printed below.
  if (const char* disk = std::getenv("KESTROVA_ARCHIVE_SOAK_SMALL_DISK")) {
    size.smallDisk = QString::fromLocal8Bit(disk);
  }
  size.keepFolder = FromEnvironment("KESTROVA_ARCHIVE_SOAK_KEEP", 0) != 0;
  std::cout << "archive soak: " << size.records << " records per lane, " << size.faults.kills
            << " kills, the lock held " << size.faults.lockHeld.count() << " s, seed " << size.seed
            << "\n";
  if (size.smallDisk.isEmpty()) {
    std::cout << "archive soak: the full spool disk is skipped: no small disk was mounted for it "
                 "(archive-soak.sh mounts one when it runs as root)\n";
  }

  ArchiveSoakRun run(size);
  const ArchiveSoakFigures f = run.Run();
  // Leaves the test before the figures are printed or checked, as a run that could not take place
  // has none.
  if (!f.skipped.empty()) GTEST_SKIP() << f.skipped;
  Print(f);

  // An expectation only, so that trouble on the way does not hide what the lanes' end states show.
  EXPECT_TRUE(f.trouble.empty()) << f.trouble;
  EXPECT_TRUE(f.verified) << "the archive could not be verified";
  // Stops here on another count: with no lanes the loop below would pass without having checked
  // anything.
  ASSERT_EQ(f.lanes.size(), 2u);
  for (const LaneProgramFigures& lane : f.lanes) {
    const std::string name = lane.computer.toStdString();
    EXPECT_EQ(lane.exitCode, 0) << name << ": 1 not all delivered in time, 5 some refused";
    // Held against the number asked for, not against the lane's own account, so a lane program
    // that ended early cannot pass with fewer records.
    EXPECT_EQ(lane.log.Figure("handed"), size.records) << name;
    EXPECT_TRUE(lane.log.refusals.isEmpty()) << name << " refused " << lane.log.refusals.size();
    ExpectWhole(name, lane.end);
  }
  // How many tests the console finishes depends on how long the soak lasts, so no exact count can
  // be asked for; but with none, the checks on its lane would say little.
  EXPECT_GT(f.console.handed, 0) << "the console finished no test";
  EXPECT_EQ(f.console.refused, 0) << "the console's archive refused records";
  ExpectWhole("the console", f.consoleEnd);

  // The faults themselves: each carried out and put back, so that the run
  // went through what it says it did.
  EXPECT_EQ(f.faults.size(), f.plan.faults.size());
  // Counted again from the outcomes, as Print does, to be compared with the number asked for after
  // the loop.
  int kills = 0;
  for (const FaultOutcome& fault : f.faults) {
    EXPECT_TRUE(fault.done) << FaultName(fault.kind) << ": " << fault.note;
    kills += fault.serverKills;
    // Holding the lock proves something only if a lane's writer ran into it; a hold that no one
    // waited for would otherwise look like a fault survived.
    if (fault.kind == FaultKind::LaneLockHeld) {
      EXPECT_TRUE(fault.laneWaited) << "no writer of the lane ever waited for the lock held";
    }
  }
  // Kills inside a full disk count too: of 3 asked for with a full disk in the plan, two are
  // faults of their own and one falls inside the disk's; without the disk all three stand alone.
  EXPECT_EQ(kills, size.faults.kills);
}

}  // namespace
}  // namespace kestrova::test
