// A minute of the program's poll cycle against the simulator over a pseudo-
// terminal: tick and live-cycle periods, whole and misattributed cycles, CPU use.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "e2e/LiveCycles.h"
#include "e2e/LiveSession.h"
#include "support/RunEventLoop.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;
using Millis = std::chrono::duration<double, std::milli>;

// The event loop runs this long, and the CPU figures are divided by the same span, so changing it
// keeps them comparable; at 60 s the divisor in minutes is 1.
constexpr auto kRunSpan = 60s;
// Only reported as the nominal figure beside the measured cycle periods; nothing here paces the
// program with it.
constexpr auto kLiveCyclePeriod = 10 * kPollPeriod;

// The value below which the share q of the sorted values lies.
double Quantile(std::vector<double> values, double q) {
  // With no periods measured the counters read 0, and the indexing below is never reached.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank: for five values and q = 0.5, ceil(2.5) is 3, the third smallest. For q = 0 the
  // rank is 0, which the clamp lifts to 1, the minimum.
  const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// User plus system time of all threads of this process; child processes are not counted.
Millis ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

void SetPeriodCounters(benchmark::State& state, const char* name, const std::vector<double>& ms) {
  state.counters[std::string(name) + "_min_ms"] = Quantile(ms, 0.0);
  state.counters[std::string(name) + "_median_ms"] = Quantile(ms, 0.5);
  state.counters[std::string(name) + "_p99_ms"] = Quantile(ms, 0.99);
  state.counters[std::string(name) + "_max_ms"] = Quantile(ms, 1.0);
}

// Runs one live session for kRunSpan, then works out the counters from what it recorded: port
// ticks, logged display events and the simulator's own log. A session that fails to connect or
// identify ends the benchmark with an error instead of figures.
void PollCycleAgainstSimulator(benchmark::State& state) {
  for (auto _ : state) {
    LiveSession s;
    if (!s.sim.Ready() || !s.ConnectAndIdentify()) {
      state.SkipWithError("the simulator did not start or was not identified");
      return;
    }
    // Ticks from connecting and identifying are left out: the first period counted lies between
    // ticks firstTick and firstTick + 1.
    const size_t firstTick = s.port.ticks.size();
    const Millis cpuBefore = ProcessCpuTime();
    RunEventLoopFor(kRunSpan);
    const Millis cpuUsed = ProcessCpuTime() - cpuBefore;
    s.Finish();

    std::vector<double> tickPeriods;
    for (size_t i = firstTick + 1; i < s.port.ticks.size(); ++i) {
      tickPeriods.push_back(Millis(s.port.ticks[i].start - s.port.ticks[i - 1].start).count());
    }
    std::vector<double> cyclePeriods;
    // Negative means no display seen yet, so the first one only sets the starting point and yields
    // no period.
    int64_t previousDisplay = -1;
    for (const Event& e : s.log.events) {
      if (e.what != "live display") continue;
      if (previousDisplay >= 0) cyclePeriods.push_back(static_cast<double>(e.ms - previousDisplay));
      previousDisplay = e.ms;
    }
    const std::vector<Cycle> cycles = LiveCycles(Exchanges(s.sim.ReadLog()));
    const std::vector<DialogueState>& shown = s.events.liveDisplays;
    const std::vector<std::vector<PortTick>> programCycles = ProgramCycles(s.port.ticks);
    int whole = 0;
    int misattributed = 0;
    int lateReply = 0;
    int dialogueFaults = 0;
    // The three lists are paired by index, so entry k must stand for the same cycle in each; the
    // shortest list ends the comparison.
    for (size_t k = 0; k < shown.size() && k < cycles.size() && k < programCycles.size(); ++k) {
      const ProgramCycleCheck check = CheckProgramCycle(programCycles[k]);
      if (check.late) ++lateReply;
      if (!check.fault.empty()) ++dialogueFaults;
      // Late replies and dialogue faults are already counted above, so they include cycles that
      // are not whole; the values are compared only for whole ones.
      if (!IsWholeLiveCycle(cycles[k])) continue;
      ++whole;
      if (!(ValuesShown(shown[k]) == ValuesOfCycle(cycles[k]))) ++misattributed;
    }

    SetPeriodCounters(state, "tick", tickPeriods);
    state.counters["tick_nominal_ms"] = Millis(kPollPeriod).count();
    SetPeriodCounters(state, "cycle", cyclePeriods);
    state.counters["cycle_nominal_ms"] = Millis(kLiveCyclePeriod).count();
    state.counters["cycles_shown"] = static_cast<double>(shown.size());
    // Measured against all cycles shown: 57 whole, 1 of them misattributed, out of 60 shown gives
    // 56 / 60, about 0.93.
    state.counters["whole_cycle_share"] =
        shown.empty() ? 0 : static_cast<double>(whole - misattributed) / shown.size();
    state.counters["misattributed_cycles"] = misattributed;
    state.counters["late_reply_cycles"] = lateReply;
    state.counters["dialogue_faults"] = dialogueFaults;
    const double minutes = std::chrono::duration<double, std::ratio<60>>(kRunSpan).count();
    state.counters["cpu_ms_per_min"] = cpuUsed.count() / minutes;
    state.counters["cpu_percent_of_core"] = 100.0 * cpuUsed.count() / Millis(kRunSpan).count();
  }
}

// One iteration is already a full run, and the counters are assigned rather than summed, so a
// second would overwrite the first.
BENCHMARK(PollCycleAgainstSimulator)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kestrova::test

int main(int argc, char** argv) {
  // The session's event loop needs the application object, so it is created before any benchmark
  // runs.
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
