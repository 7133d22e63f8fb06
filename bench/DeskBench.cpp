// The console on a desk, measured from outside as an operator meets it: the
// time from start to its first window on the screen, the CPU and memory it
// takes while it polls the instrument, and its pace on the wire as the
// instrument sees it, each beside a bare Qt window started the same way.
// Idle, then with two CPU-bound processes beside it.
//
//   desk_bench --program <kestrova> --bare <bare_window> --sim <kestrova-sim>
//              [--starts N] [--seconds S]
//
// Needs an X display ($DISPLAY); `make bench` runs it on a virtual one.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MapWatch.h"
#include "Process.h"
#include "WireTimes.h"

namespace kestrova::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr auto kMapTimeout = 20s;
constexpr auto kSimReadyTimeout = 5s;
// The scan waits 650 ms before it opens COM1, then identifies: polling is
// well under way after this.
constexpr auto kPollingTimeout = 15s;
// What start-up leaves behind (fonts, first paints) settles before the
// CPU is counted.
constexpr auto kSettle = 3s;
constexpr double kPollPeriodMs = 40;
constexpr double kLiveCycleMs = 400;

struct Options {
  std::string program;
  std::string bare;
  std::string sim;
  int starts = 9;
  int seconds = 60;
};

struct DeskFigures {
  double startMs = NAN;
  double cpuPercent = NAN;
  double residentMiB = NAN;
  WirePeriods wire;
};

// Folders made for a condition; removed when it has run through, kept to be
// read when it failed.
std::vector<std::string> madeFolders;

std::string MakeFolder() {
  char pattern[] = "/tmp/kestrova-desk-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return "/tmp";
  madeFolders.push_back(made);
  return made;
}

void RemoveFolders() {
  for (const std::string& folder : madeFolders) std::filesystem::remove_all(folder);
  madeFolders.clear();
}

bool FileHolds(const std::string& file, const std::string& text) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str().find(text) != std::string::npos;
}

bool WaitFor(const std::string& file, const std::string& text, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (FileHolds(file, text)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// One start of `program` in `folder`: the time until its first window is mapped.
std::optional<double> StartToMap(MapWatch& watch, const std::string& program,
                                 const std::string& folder) {
  watch.Forget();
  const auto started = Clock::now();
  Process process(program, {}, folder, folder + "/output.txt");
  const auto mapped = watch.WaitForMap(kMapTimeout);
  if (!mapped) return std::nullopt;
  return Millis(*mapped - started).count();
}

// The median start of each program, the two taking turns so that both meet
// the same machine; the first start of each warms the caches and is not counted.
std::pair<double, double> StartTimes(MapWatch& watch, const Options& options) {
  const std::string programFolder = MakeFolder();
  const std::string bareFolder = MakeFolder();
  std::vector<double> program;
  std::vector<double> bare;
  for (int i = 0; i <= options.starts; ++i) {
    const auto programMs = StartToMap(watch, options.program, programFolder);
    const auto bareMs = StartToMap(watch, options.bare, bareFolder);
    if (i == 0) continue;
    if (programMs) program.push_back(*programMs);
    if (bareMs) bare.push_back(*bareMs);
  }
  return {Quantile(program, 0.5), Quantile(bare, 0.5)};
}

double CpuPercentOver(const Process& process, int seconds) {
  const Millis before = process.CpuTime();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 100.0 * (process.CpuTime() - before).count() / (seconds * 1000.0);
}

// The console polling the simulator on COM1 of its folder.
std::optional<DeskFigures> ProgramPolling(const Options& options) {
  const std::string folder = MakeFolder();
  const std::string log = folder + "/sim.log";
  Process sim(options.sim, {"--link", folder + "/COM1", "--log", log, "--log-micros"}, folder,
              folder + "/sim.out");
  if (!WaitFor(folder + "/sim.out", "ready ", kSimReadyTimeout)) {
    std::fprintf(stderr, "the simulator did not start; see %s/sim.out\n", folder.c_str());
    return std::nullopt;
  }
  Process program(options.program, {}, folder, folder + "/output.txt");
  if (!WaitFor(log, " RX 11", kPollingTimeout)) {
    std::fprintf(stderr, "the program did not start polling; see %s\n", folder.c_str());
    return std::nullopt;
  }
  std::this_thread::sleep_for(kSettle);
  const std::vector<Received> before = ReadReceived(log);
  const double fromMs = before.empty() ? 0 : before.back().ms;
  DeskFigures figures;
  figures.cpuPercent = CpuPercentOver(program, options.seconds);
  figures.residentMiB = program.ResidentMiB();
  program.Stop();
  sim.Stop();
  figures.wire = LivePeriods(ReadReceived(log), fromMs);
  return figures;
}

DeskFigures BareIdle(MapWatch& watch, const Options& options) {
  const std::string folder = MakeFolder();
  watch.Forget();
  Process bare(options.bare, {}, folder, folder + "/output.txt");
  watch.WaitForMap(kMapTimeout);
  std::this_thread::sleep_for(kSettle);
  DeskFigures figures;
  figures.cpuPercent = CpuPercentOver(bare, options.seconds);
  figures.residentMiB = bare.ResidentMiB();
  return figures;
}

const char* Met(bool met) { return met ? "met" : "NOT MET"; }

void PrintTable(const char* condition, const DeskFigures& program, const DeskFigures& bare,
                bool loaded) {
  const double cycleMedian = Quantile(program.wire.liveCycles, 0.5);
  const double cycleP99 = Quantile(program.wire.liveCycles, 0.99);
  const double tickMedian = Quantile(program.wire.ticks, 0.5);
  const double tickP99 = Quantile(program.wire.ticks, 0.99);
  const double startGoal = 1.3 * bare.startMs;
  const double tickP99Goal = loaded ? 45.0 : NAN;

  std::printf("\n%s\n", condition);
  std::printf("| figure | console | bare Qt window | goal | |\n|---|---|---|---|---|\n");
  std::printf(
      "| start to a mapped window | %.0f ms | %.0f ms | at most %.0f ms (1.3 x bare) | %s |\n",
      program.startMs, bare.startMs, startGoal, Met(program.startMs <= startGoal));
  std::printf("| CPU while polling | %.2f %% of a core | %.2f %% | at most 0.3 %% | %s |\n",
              program.cpuPercent, bare.cpuPercent, Met(program.cpuPercent <= 0.3));
  std::printf("| resident memory while polling | %.1f MiB | %.1f MiB | at most 38 MiB | %s |\n",
              program.residentMiB, bare.residentMiB, Met(program.residentMiB <= 38));
  std::printf(
      "| live cycle, 10 to 10 on the wire (%zu) | median %.2f ms, p99 %.2f ms | | median within "
      "0.1 %% of 400 ms, p99 at most 404 ms | %s |\n",
      program.wire.liveCycles.size(), cycleMedian, cycleP99,
      Met(std::abs(cycleMedian - kLiveCycleMs) <= 0.4 && cycleP99 <= 404));
  if (loaded) {
    std::printf(
        "| tick period on the wire (%zu) | median %.2f ms, p99 %.2f ms | | median within 0.05 ms "
        "of 40 ms, p99 at most %.0f ms | %s |\n",
        program.wire.ticks.size(), tickMedian, tickP99, tickP99Goal,
        Met(std::abs(tickMedian - kPollPeriodMs) <= 0.05 && tickP99 <= tickP99Goal));
  } else {
    std::printf(
        "| tick period on the wire (%zu) | median %.2f ms, p99 %.2f ms | | median within 0.05 ms "
        "of 40 ms | %s |\n",
        program.wire.ticks.size(), tickMedian, tickP99,
        Met(std::abs(tickMedian - kPollPeriodMs) <= 0.05));
  }
  std::fflush(stdout);
}

bool RunCondition(const char* condition, MapWatch& watch, const Options& options, bool loaded) {
  std::optional<Spinners> neighbours;
  if (loaded) neighbours.emplace(2);
  const auto [programStart, bareStart] = StartTimes(watch, options);
  const std::optional<DeskFigures> polling = ProgramPolling(options);
  if (!polling) return false;
  DeskFigures program = *polling;
  program.startMs = programStart;
  DeskFigures bare = BareIdle(watch, options);
  bare.startMs = bareStart;
  PrintTable(condition, program, bare, loaded);
  RemoveFolders();
  return true;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--program")
      options.program = value;
    else if (name == "--bare")
      options.bare = value;
    else if (name == "--sim")
      options.sim = value;
    else if (name == "--starts")
      options.starts = std::stoi(value);
    else if (name == "--seconds")
      options.seconds = std::stoi(value);
    else
      return std::nullopt;
  }
  if (options.program.empty() || options.bare.empty() || options.sim.empty()) return std::nullopt;
  // The programs start in folders of their own.
  for (std::string* program : {&options.program, &options.bare, &options.sim})
    *program = std::filesystem::absolute(*program).string();
  return options;
}

}  // namespace
}  // namespace kestrova::bench

int main(int argc, char** argv) {
  using namespace kestrova::bench;
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: desk_bench --program <kestrova> --bare <bare_window> --sim <kestrova-sim> "
                 "[--starts N] [--seconds S]\n");
    return 2;
  }
  std::printf("Desk figures: %d starts each (median), %d s of polling\n", options->starts,
              options->seconds);
  // One connection for the whole run: an X server with no client left resets,
  // and refuses connections while it does.
  MapWatch watch;
  if (!watch.Connected()) {
    std::fprintf(stderr, "no X display: set DISPLAY, or run it through `make bench`\n");
    return 1;
  }
  if (!RunCondition("Idle machine", watch, *options, false)) return 1;
  if (!RunCondition("Two CPU-bound processes beside it", watch, *options, true)) return 1;
  return 0;
}
