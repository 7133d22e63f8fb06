// A long conversation of the program's dialogue with a simulated instrument on a
// noisy line: live polling, both tests, and silences ended with "Связь".
#pragma once

#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "dialogue/Engine.h"
#include "e2e/SimProcess.h"
#include "link/Serial.h"
#include "soak/FrameWatch.h"
#include "soak/Memory.h"
#include "soak/ReadingsWatch.h"
#include "soak/SentFrames.h"
#include "soak/SoakDisplay.h"
#include "soak/WatchedPort.h"
#include "timers/DialogueTimers.h"

namespace kestrova::test {

struct SoakTargets {
  int64_t frames;      // reply frames the program must have taken
  int64_t reconnects;  // link losses each followed by a new identification
};

struct SoakFigures {
  bool completed = false;  // both targets reached in the time allowed
  std::string trouble;     // what went wrong on the way, in order
  std::string keptFolder;  // an incomplete run keeps its folder, with the simulator's log
  std::chrono::seconds duration{0};
  int64_t framesSent = 0;
  int64_t framesAccepted = 0;
  std::map<std::string, int64_t> faults;
  Mismatches mismatches;
  int64_t wrongIdentifications = 0;
  int64_t reconnects = 0;
  int64_t scansGivenUp = 0;
  int64_t testsStarted = 0;
  int64_t resultsShown = 0;
  int64_t overflowMessages = 0;
  int64_t notFoundMessages = 0;
  MemoryUse afterFirstReconnect;
  MemoryUse atEnd;
};

class SoakRun {
 public:
  SoakRun(const SoakTargets& targets, uint32_t seed);
  ~SoakRun();
  SoakRun(const SoakRun&) = delete;
  SoakRun& operator=(const SoakRun&) = delete;

  SoakFigures Run();

 private:
  // "Связь", again after a fruitless scan, until the instrument is identified.
  bool Identify();
  // A free-acceleration or maximum-speed test, queued as the operator does.
  void RunTest(PendingAction action);
  // The simulator falls silent at a quiet moment of the live cycle, when no
  // reply is on its way, and the program reports the link lost.
  bool LoseTheLink();
  bool TargetsReached() const;
  void NoteTrouble(const std::string& what);

  SoakTargets targets_;
  SoakFigures figures_;
  bool silenceWanted_ = false;

  // Built in this order: the simulator makes its link before the port can
  // open, and the engine needs the port, the timers and the display.
  QTemporaryDir folder_;
  SimProcess sim_;
  TSerial serial_;
  FrameWatch frames_;
  ReadingsWatch readings_;
  WatchedPort port_{serial_, frames_, readings_};
  DialogueTimers timers_;
  SoakDisplay display_;
  Engine engine_{port_, timers_, display_};
};

}  // namespace kestrova::test
