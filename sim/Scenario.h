// What a simulator run is told to do: identification, test lengths and results,
// fixed readings and the faults to inject. Changed at start and at run time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "Wire.h"

namespace kestrova::sim {

// Every time in the simulator is a count of milliseconds since it started.
using Millis = std::chrono::milliseconds;

enum class TestKind { FreeAccel, MaxSpeed };

// An averaged opacity in tenths of a percent and the instrument's verdict on it.
struct TestResult {
  int opacityTenths = 0;
  int verdict = 0;
};

// A reading the operator pins to one value; empty means the live random walk.
struct FixedReadings {
  std::optional<int> opacityTenths;
  std::optional<int> speedRpm;
  std::optional<int> oilTenths;
  std::optional<int> ambientTenths;
  std::optional<int> chamberTenths;
};

struct Scenario {
  // Identification reply byte b2; any other mark is another instrument.
  uint8_t identMark = kIdentificationMark;
  // Identification reply bytes b3, b4, b5: shown by the program as "2 - 15 верс: 1.2".
  uint8_t identB3 = 2;
  uint8_t identB4 = 15;
  uint8_t identB5 = 0x12;

  uint32_t seed = 1;

  // How long the instrument's own operations take.
  Millis warmup{0};
  Millis zeroSetting{1500};
  // The mode reported with sub-mode 1 during a zero setting, taken as it starts.
  // The instrument reports 2 (an operation running); adjusting (4) stays the
  // default so that the conversations recorded so far keep their status lines.
  uint8_t zeroSettingMode = kModeAdjusting;
  Millis freeAccelTest{7000};
  Millis maxSpeedTest{5000};
  // How long a finished test waits for its result to be fetched before the
  // instrument goes back to ready on its own.
  Millis resultHold{3000};

  TestResult freeAccelResult{250, 0};
  TestResult maxSpeedResult{120, 0};
  bool refuseLongForm = false;
  // OR'ed into every digit byte of the readings and results; 0 keeps them digits.
  uint8_t digitHighBits = 0;

  FixedReadings fixed;

  // Faults: each rate is the chance, per reply frame, that the fault hits it.
  Millis replyDelay{0};
  double noiseRate = 0;
  double corruptRate = 0;
  double splitRate = 0;
  double lateRate = 0;
  Millis splitGap{20};

  // Moments (since start) of one-shot events; empty when not asked for.
  std::optional<Millis> silentAfter;
  std::optional<Millis> silentFor;  // with silentAfter: the link comes back after this long
  std::optional<Millis> freeAccelAtInstrument;
  std::optional<Millis> maxSpeedAtInstrument;
};

}  // namespace kestrova::sim
