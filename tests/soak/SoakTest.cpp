// The soak: the program's dialogue against the simulator on a noisy line with
// silences, checked from the simulator's log. Its length comes from the
// environment: KESTROVA_SOAK_FRAMES, KESTROVA_SOAK_RECONNECTS, KESTROVA_SOAK_SEED.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "soak/SoakRun.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_ADDRESS_SANITIZER 1
#endif
#endif

namespace kestrova::test {
namespace {

// The short run of every test pass; `make soak` asks for 10000 and 50.
constexpr int64_t kShortRunFrames = 900;
constexpr int64_t kShortRunReconnects = 6;
constexpr uint32_t kDefaultSeed = 1;

int64_t FromEnvironment(const char* name, int64_t fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoll(value) : fallback;
}

void Print(const SoakFigures& f) {
  std::cout << "soak: " << f.duration.count() << " s, " << f.framesAccepted
            << " reply frames taken of " << f.framesSent << " sent\n"
            << "soak: faults injected:";
  for (const auto& [kind, count] : f.faults) std::cout << ' ' << kind << ' ' << count;
  std::cout << "\nsoak: wrong acceptances: " << f.mismatches.framesNeverSent
            << " frames never sent, " << f.mismatches.badCheckAccepted << " with a bad check byte, "
            << f.mismatches.readingsNeverSent << " readings never sent, " << f.wrongIdentifications
            << " wrong identifications\n"
            << "soak: " << f.reconnects << " reconnects (" << f.scansGivenUp << " scans given up), "
            << f.testsStarted << " tests, " << f.resultsShown << " results, " << f.overflowMessages
            << " overflow and " << f.notFoundMessages << " not-found messages\n"
            << "soak: memory: resident " << f.afterFirstReconnect.residentKiB
            << " KiB after the first reconnect, " << f.atEnd.residentKiB << " KiB at the end, peak "
            << f.atEnd.peakResidentKiB << " KiB\n";
  if (!f.completed) {
    std::cout << "soak: stopped early: " << f.trouble << "; the simulator's log is kept in "
              << f.keptFolder << "\n";
  }
}

TEST(Soak, EverythingTakenFromANoisyLineWasSentWithAGoodCheckByte) {
  const SoakTargets targets{FromEnvironment("KESTROVA_SOAK_FRAMES", kShortRunFrames),
                            FromEnvironment("KESTROVA_SOAK_RECONNECTS", kShortRunReconnects)};
  const auto seed = static_cast<uint32_t>(FromEnvironment("KESTROVA_SOAK_SEED", kDefaultSeed));
  SoakRun run(targets, seed);

  const SoakFigures f = run.Run();
  Print(f);

  EXPECT_TRUE(f.completed) << f.trouble;
  EXPECT_EQ(f.mismatches.framesNeverSent, 0);
  EXPECT_EQ(f.mismatches.badCheckAccepted, 0);
  EXPECT_EQ(f.mismatches.readingsNeverSent, 0);
  EXPECT_EQ(f.wrongIdentifications, 0);
  EXPECT_EQ(f.overflowMessages, 0);
  for (const char* kind : {"noise", "corrupt", "split", "late", "silence-start"}) {
    EXPECT_GT(f.faults.count(kind) ? f.faults.at(kind) : 0, 0) << kind;
  }
  EXPECT_GT(f.resultsShown, 0);
#ifndef KESTROVA_ADDRESS_SANITIZER
  // Under AddressSanitizer freed memory is held back on purpose; there the
  // leak checker speaks instead. The room is for the run's own bookkeeping
  // (about 16 bytes per accepted frame) and the allocator's slack; a leak per
  // tick or per frame would pass it.
  constexpr int64_t kMostGrowthKiB = 2048;
  EXPECT_LE(f.atEnd.residentKiB - f.afterFirstReconnect.residentKiB, kMostGrowthKiB);
#endif
}

}  // namespace
}  // namespace kestrova::test
