// The faults run in a thread of their own, so that a restart of the server,
// which takes seconds, never stalls the console's tick in the main thread:
// that thread does what the program's window thread does, and nothing else
// but watching the lane programs end.
#include "soak/ArchiveSoakRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>

#include "archive/ArchiveConnection.h"
#include "soak/SoakServer.h"
#include "support/RunEventLoop.h"

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;

const QString kLane1 = QStringLiteral("SOAK-LANE-1");
const QString kLane2 = QStringLiteral("SOAK-LANE-2");
// The lanes hand over no faster than this, however short the plan.
constexpr auto kFastestPace = 20ms;
// How long after the plan's span a lane may still take to deliver its last
// record: generous, since only a fault of the archive needs it.
constexpr auto kLaneGrace = 10min;
constexpr auto kConsoleDeliveryLimit = 3min;

// The archive's log lines of this process (the console's archive, the
// faults' connections) go to a file of the run's own: during the faults
// there are hundreds, which would bury the soak's own lines.
QFile* logFile = nullptr;
QMutex logMutex;

void ToLogFile(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QMutexLocker lock(&logMutex);
  if (!logFile) return;
  logFile->write(qFormatLogMessage(type, context, message).toUtf8() + '\n');
  logFile->flush();
}

// Installs the handler for the run and puts the one before back after it.
class LogToFile {
 public:
  explicit LogToFile(const QString& path) : file_(path) {
    file_.open(QIODevice::WriteOnly | QIODevice::Append);
    qSetMessagePattern(
        QStringLiteral("%{time boot} %{if-category}%{category}: %{endif}%{message}"));
    {
      const QMutexLocker lock(&logMutex);
      logFile = &file_;
    }
    previous_ = qInstallMessageHandler(ToLogFile);
  }
  ~LogToFile() {
    qInstallMessageHandler(previous_);
    const QMutexLocker lock(&logMutex);
    logFile = nullptr;
  }
  LogToFile(const LogToFile&) = delete;
  LogToFile& operator=(const LogToFile&) = delete;

 private:
  QFile file_;
  QtMessageHandler previous_ = nullptr;
};

QString Folder(const QTemporaryDir& work, const QString& name) {
  QDir(work.path()).mkpath(name);
  return work.path() + QLatin1Char('/') + name + QLatin1Char('/');
}

std::mutex sayMutex;

}  // namespace

ArchiveSoakRun::ArchiveSoakRun(ArchiveSoakSize size) : size_(std::move(size)) {}

void ArchiveSoakRun::NoteTrouble(const std::string& what) {
  figures_.trouble += (figures_.trouble.empty() ? "" : "; ") + what;
  Say("trouble: " + what);
}

void ArchiveSoakRun::Say(const std::string& line) const {
  const std::lock_guard<std::mutex> lock(sayMutex);
  const auto since = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_);
  std::cout << "archive soak +" << static_cast<int64_t>(since.count() * 10) / 10.0 << " s: " << line
            << std::endl;
}

ArchiveSoakFigures ArchiveSoakRun::Run() {
  began_ = std::chrono::steady_clock::now();
  QElapsedTimer clock;
  clock.start();
  const LogToFile log(work_.filePath(QStringLiteral("soak-process.log")));

  SoakServer server;
  if (!server.Skipped().isEmpty()) {
    figures_.skipped = server.Skipped().toStdString();
    return figures_;
  }
  if (!server.Problem().isEmpty()) {
    NoteTrouble(server.Problem().toStdString());
    work_.setAutoRemove(false);
    figures_.keptFolder = work_.path().toStdString();
    return figures_;
  }
  Say("server on 127.0.0.1:" + std::to_string(server.Server().Port()) + ", lanes connect as " +
      SoakServer::kLaneRole.toStdString());

  ConsoleLane console(Folder(work_, QStringLiteral("console")), server.Lane());
  if (!console.Identify()) NoteTrouble("the console never identified the simulator");
  if (figures_.trouble.empty()) {
    console.SetPhase(ConsolePhase::Idle);
    Say("the console alone for " + std::to_string(size_.idle.count()) + " s");
    RunEventLoopFor(size_.idle);

    FaultPlanSize planSize = size_.faults;
    planSize.spoolDiskFull = !size_.smallDisk.isEmpty();
    figures_.plan = MakeFaultPlan(planSize, size_.seed);
    const std::chrono::milliseconds span = figures_.plan.Span();
    figures_.pace = std::max<std::chrono::milliseconds>(kFastestPace, span / size_.records);
    const auto bound = std::chrono::duration_cast<std::chrono::seconds>(span + kLaneGrace);

    LaneProgram lane1(kLane1, QStringLiteral("L1-"),
                      size_.smallDisk.isEmpty() ? Folder(work_, QStringLiteral("lane-1"))
                                                : size_.smallDisk + QLatin1Char('/'),
                      work_.filePath(QStringLiteral("lane-1.log")));
    LaneProgram lane2(kLane2, QStringLiteral("L2-"), Folder(work_, QStringLiteral("lane-2")),
                      work_.filePath(QStringLiteral("lane-2.log")));
    for (LaneProgram* lane : {&lane1, &lane2}) {
      lane->Start(server.Lane(), size_.records, figures_.pace, bound);
    }
    console.SetPhase(ConsolePhase::During);
    Say("two lanes of " + std::to_string(size_.records) + " records, one every " +
        std::to_string(figures_.pace.count()) + " ms; " +
        std::to_string(figures_.plan.faults.size()) + " faults planned over about " +
        std::to_string(span.count() / 1000) + " s");

    std::unique_ptr<QThread> faultThread(QThread::create([&] {
      StationFaults faults(server, size_.smallDisk, kLane2);
      figures_.faults = faults.Run(figures_.plan, [this](const std::string& line) { Say(line); });
    }));
    faultThread->start();
    const bool ended = RunEventLoopUntil(
        [&] { return faultThread->isFinished() && !lane1.Running() && !lane2.Running(); },
        bound + 1min);
    if (!ended) {
      NoteTrouble("the lane programs outlived their bound");
      lane1.Stop();
      lane2.Stop();
    }
    // Every fault ends on its own, each step bounded.
    faultThread->wait();
    console.SetPhase(ConsolePhase::After);
    Say("faults over, lanes ended (exit codes " + std::to_string(lane1.ExitCode()) + ", " +
        std::to_string(lane2.ExitCode()) + ")");
    if (!console.WaitForDelivery(kConsoleDeliveryLimit)) {
      NoteTrouble("the console's records were not all delivered");
    }
    console.EndArchive();
    console.Finish();
    figures_.console = console.Figures();
    CheckTheEnd(server.Owner(), {&lane1, &lane2});
  }

  bool whole = figures_.trouble.empty() && figures_.consoleEnd.Whole();
  for (const LaneProgramFigures& lane : figures_.lanes) {
    whole = whole && lane.exitCode == 0 && lane.end.Whole();
  }
  for (const FaultOutcome& fault : figures_.faults) whole = whole && fault.done;
  if (!whole || size_.keepFolder) {
    work_.setAutoRemove(false);
    figures_.keptFolder = work_.path().toStdString();
  }
  figures_.duration = std::chrono::seconds(clock.elapsed() / 1000);
  return figures_;
}

void ArchiveSoakRun::CheckTheEnd(const ArchiveSettings& owner,
                                 const std::vector<LaneProgram*>& lanes) {
  ArchiveConnection connection(owner, work_.path() + QLatin1Char('/'));
  if (!connection.Open()) {
    NoteTrouble("the end's connection failed");
    return;
  }
  const std::optional<Verification> verification = VerifyArchive(connection.Database());
  figures_.verified = verification.has_value();
  const Verification* verified = verification ? &*verification : nullptr;
  for (LaneProgram* lane : lanes) {
    LaneProgramFigures figures;
    figures.computer = lane->Computer();
    figures.exitCode = lane->ExitCode();
    figures.log = lane->ReadLog();
    figures.end = CheckLane(connection, verified, lane->Computer(), lane->VehiclePrefix(),
                            size_.records, lane->ProgramFolder());
    figures_.lanes.push_back(figures);
  }
  figures_.consoleEnd =
      CheckLane(connection, verified, ConsoleLane::kComputer, ConsoleLane::kVehiclePrefix,
                figures_.console.handed, work_.path() + QStringLiteral("/console/"));
}

}  // namespace kestrova::test
