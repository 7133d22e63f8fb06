// A console beside the archive soak's lanes: the dialogue on real timers
// polling the simulator, one test after another, each finished test handed
// to an archive of its own lane from the dialogue's thread, as the window
// does; the poll tick's period and the longest Append measured while the
// archive is quiet and while the soak's faults go on.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/Archive.h"
#include "e2e/LiveSession.h"

namespace kestrova::test {

enum class ConsolePhase {
  Starting,  // finding the instrument: no test, no tick counted
  Idle,      // the archive quiet: no other lane, no fault
  During,    // the lanes deliver and the faults go on
  After,     // no more tests; what was handed over is delivered
};

struct ConsoleFigures {
  int handed = 0;
  int delivered = 0;
  int refused = 0;
  int testsWithoutResult = 0;
  int outages = 0;
  int64_t longestOutageMs = 0;
  int appendsIdle = 0;
  int appendsDuring = 0;
  int64_t longestAppendUsIdle = 0;
  int64_t longestAppendUsDuring = 0;
  int64_t ticksIdle = 0;
  int64_t ticksDuring = 0;
  double tickP99MsIdle = 0;
  double tickP99MsDuring = 0;
  double tickMaxMsIdle = 0;
  double tickMaxMsDuring = 0;
};

class ConsoleLane {
 public:
  static inline const QString kComputer = QStringLiteral("SOAK-CONSOLE");
  static inline const QString kVehiclePrefix = QStringLiteral("К");

  // `programFolder` ends with a separator; the archive keeps its spool there.
  ConsoleLane(const QString& programFolder, const ArchiveSettings& settings);
  ~ConsoleLane();
  ConsoleLane(const ConsoleLane&) = delete;
  ConsoleLane& operator=(const ConsoleLane&) = delete;

  // "Связь" until the simulator is identified; false when it never is.
  bool Identify();
  // In Idle and During a test is started whenever the instrument is ready;
  // After starts none.
  void SetPhase(ConsolePhase phase);
  // Runs the event loop until every record handed over is delivered, or
  // refused (then none is left to wait for): true when all were delivered.
  bool WaitForDelivery(std::chrono::milliseconds limit);
  // Ends the archive as the program's exit does; its spool keeps the rest.
  void EndArchive();
  // The link closed as at exit.
  void Finish();

  ConsoleFigures Figures() const;

 private:
  void StartTestWhenReady();
  void HandOver(TestKind kind, int32_t resultTenths, int32_t verdict);

  LiveSession session_;
  std::unique_ptr<Archive> archive_;
  QObject context_;
  QTimer starter_;
  ConsolePhase phase_ = ConsolePhase::Starting;
  std::vector<std::pair<std::chrono::steady_clock::time_point, ConsolePhase>> phaseChanges_;
  bool testRunning_ = false;
  std::chrono::steady_clock::time_point testStarted_;
  PendingAction nextTest_ = PendingAction::FreeAccelTest;
  QSet<QString> delivered_;
  int64_t unavailableSinceMs_ = -1;
  ConsoleFigures figures_;
};

}  // namespace kestrova::test
