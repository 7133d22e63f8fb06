// Setting up one session against the simulator.
#include "e2e/LiveSession.h"

#include <algorithm>
#include <filesystem>

#include "support/RunEventLoop.h"

namespace kestrova::test {

namespace {
using namespace std::chrono_literals;
// Builds a session whose engine talks to the simulator over COM1, runs the Qt event loop until the
// link is polling, and searches the event log. The constructor links the other port names, then
// wires events and timers to the finished engine. Finish and the destructor both close the
// connection.
constexpr int kLastPort = 8;
constexpr auto kIdentifyLimit = 5s;
// Lets the simulator log the last command it received before it is read.
constexpr auto kLogSettle = 200ms;

std::string WithSeparator(const QTemporaryDir& folder) { return folder.path().toStdString() + "/"; }
}  // namespace

LiveSession::LiveSession(const QStringList& simSwitches)
    : sim(folder.filePath(QStringLiteral("COM1")), folder.filePath(QStringLiteral("sim.log")),
          simSwitches),
      serial(MakeSystemPortDevice(WithSeparator(folder))) {
  sinceStart.start();
  // Log times count from sinceStart, so it is started first. The lambda holds this, which stays
  // valid because a session cannot be copied.
  log.clock = [this] { return sinceStart.elapsed(); };
  for (int port = 2; port <= kLastPort; ++port) {
    std::filesystem::create_symlink("/nonexistent/kestrova-port",
                                    WithSeparator(folder) + "COM" + std::to_string(port));
  }
  events.Watch(engine.dialogue);
  timers.Drive(engine);
}

LiveSession::~LiveSession() {
  // Detached before the connection closes, so events raised by the close no longer reach the
  // handler.
  events.onEvent = nullptr;
  engine.connection.CloseOnExit();
}

bool LiveSession::ConnectAndIdentify() {
  engine.connection.Connect();
  return RunEventLoopUntil([this] { return engine.dialogue.LinkState == LinkState::Polling; },
                           kIdentifyLimit);
}

void LiveSession::Finish() {
  engine.connection.CloseOnExit();
  RunEventLoopFor(kLogSettle);
}

bool LiveSession::Shown(const std::string& event) const {
  const std::vector<std::string> texts = log.Texts();
  return std::find(texts.begin(), texts.end(), event) != texts.end();
}

}  // namespace kestrova::test
