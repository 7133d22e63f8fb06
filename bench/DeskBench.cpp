// The console on a desk, measured from outside as an operator meets it: the
// time from start to its first window on the screen, the CPU and memory it
// takes while it polls the instrument, and its pace on the wire as the
// instrument sees it, each beside a bare Qt window started the same way.
// Idle, then with two CPU-bound processes beside it. With --before, an
// earlier build of the console is measured in the same run, in turns with the
// others, so that before and after meet the same machine.
//
//   desk_bench --program <kestrova> --bare <bare_window> --sim <kestrova-sim>
//              [--before <earlier kestrova>] [--starts N] [--seconds S]
//
// Needs an X display ($DISPLAY); `make bench` runs it on a virtual one.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
  std::string before;  // empty: no earlier build to compare with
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

// The median start of each program, all taking turns so that each meets the
// same machine; the first start of each warms the caches and is not counted.
std::vector<double> StartTimes(MapWatch& watch, const std::vector<std::string>& programs,
                               int starts) {
  std::vector<std::string> folders;
  for (size_t p = 0; p < programs.size(); ++p) folders.push_back(MakeFolder());
  std::vector<std::vector<double>> times(programs.size());
  for (int i = 0; i <= starts; ++i) {
    for (size_t p = 0; p < programs.size(); ++p) {
      const auto ms = StartToMap(watch, programs[p], folders[p]);
      if (i > 0 && ms) times[p].push_back(*ms);
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& each : times) medians.push_back(Quantile(each, 0.5));
  return medians;
}

double CpuPercentOver(const Process& process, int seconds) {
  const Millis before = process.CpuTime();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 100.0 * (process.CpuTime() - before).count() / (seconds * 1000.0);
}

// A build of the console polling the simulator on COM1 of its folder.
std::optional<DeskFigures> ProgramPolling(const std::string& console, const Options& options) {
  const std::string folder = MakeFolder();
  const std::string log = folder + "/sim.log";
  Process sim(options.sim, {"--link", folder + "/COM1", "--log", log, "--log-micros"}, folder,
              folder + "/sim.out");
  if (!WaitFor(folder + "/sim.out", "ready ", kSimReadyTimeout)) {
    std::fprintf(stderr, "the simulator did not start; see %s/sim.out\n", folder.c_str());
    return std::nullopt;
  }
  Process program(console, {}, folder, folder + "/output.txt");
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

std::string Cell(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Percentiles(const std::vector<double>& periods) {
  char text[64];
  std::snprintf(text, sizeof text, "median %.2f ms, p99 %.2f ms (%zu)", Quantile(periods, 0.5),
                Quantile(periods, 0.99), periods.size());
  return text;
}

// One row: the console, the earlier build when there is one, the bare window,
// the goal and whether the console meets it.
struct Row {
  const char* figure;
  std::function<std::string(const DeskFigures&)> cell;
  std::string bare;
  std::string goal;
  bool met;
};

void PrintTable(const char* condition, const DeskFigures& program,
                const std::optional<DeskFigures>& before, const DeskFigures& bare, bool loaded) {
  const double cycleMedian = Quantile(program.wire.liveCycles, 0.5);
  const double cycleP99 = Quantile(program.wire.liveCycles, 0.99);
  const double tickMedian = Quantile(program.wire.ticks, 0.5);
  const double tickP99 = Quantile(program.wire.ticks, 0.99);
  const double startGoal = 1.3 * bare.startMs;
  const bool tickMedianMet = std::abs(tickMedian - kPollPeriodMs) <= 0.05;

  const Row rows[] = {
      {"start to a mapped window", [](const DeskFigures& f) { return Cell("%.0f ms", f.startMs); },
       Cell("%.0f ms", bare.startMs), Cell("at most %.0f ms (1.3 x bare)", startGoal),
       program.startMs <= startGoal},
      {"CPU while polling",
       [](const DeskFigures& f) { return Cell("%.2f %% of a core", f.cpuPercent); },
       Cell("%.2f %%", bare.cpuPercent), "at most 0.3 %", program.cpuPercent <= 0.3},
      {"resident memory while polling",
       [](const DeskFigures& f) { return Cell("%.1f MiB", f.residentMiB); },
       Cell("%.1f MiB", bare.residentMiB), "at most 38 MiB", program.residentMiB <= 38},
      {"live cycle, 10 to 10 on the wire",
       [](const DeskFigures& f) { return Percentiles(f.wire.liveCycles); }, "",
       "median within 0.1 % of 400 ms, p99 at most 404 ms",
       std::abs(cycleMedian - kLiveCycleMs) <= 0.4 && cycleP99 <= 404},
      {"tick period on the wire", [](const DeskFigures& f) { return Percentiles(f.wire.ticks); },
       "",
       loaded ? "median within 0.05 ms of 40 ms, p99 at most 45 ms"
              : "median within 0.05 ms of 40 ms",
       tickMedianMet && (!loaded || tickP99 <= 45)},
  };

  std::printf("\n%s\n", condition);
  std::printf("| figure | console |%s bare Qt window | goal | |\n", before ? " before |" : "");
  std::printf("|---|---|%s---|---|---|\n", before ? "---|" : "");
  for (const Row& row : rows) {
    std::printf("| %s | %s |", row.figure, row.cell(program).c_str());
    if (before) std::printf(" %s |", row.cell(*before).c_str());
    std::printf(" %s | %s | %s |\n", row.bare.c_str(), row.goal.c_str(), Met(row.met));
  }
  std::fflush(stdout);
}

bool RunCondition(const char* condition, MapWatch& watch, const Options& options, bool loaded) {
  std::optional<Spinners> neighbours;
  if (loaded) neighbours.emplace(2);
  std::vector<std::string> starting = {options.program, options.bare};
  if (!options.before.empty()) starting.push_back(options.before);
  const std::vector<double> starts = StartTimes(watch, starting, options.starts);
  const std::optional<DeskFigures> polling = ProgramPolling(options.program, options);
  if (!polling) return false;
  DeskFigures program = *polling;
  program.startMs = starts[0];
  std::optional<DeskFigures> before;
  if (!options.before.empty()) {
    before = ProgramPolling(options.before, options);
    if (!before) return false;
    before->startMs = starts[2];
  }
  DeskFigures bare = BareIdle(watch, options);
  bare.startMs = starts[1];
  PrintTable(condition, program, before, bare, loaded);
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
    else if (name == "--before")
      options.before = value;
    else if (name == "--starts")
      options.starts = std::stoi(value);
    else if (name == "--seconds")
      options.seconds = std::stoi(value);
    else
      return std::nullopt;
  }
  if (options.program.empty() || options.bare.empty() || options.sim.empty()) return std::nullopt;
  // The programs start in folders of their own.
  for (std::string* program : {&options.program, &options.bare, &options.sim, &options.before}) {
    if (!program->empty()) *program = std::filesystem::absolute(*program).string();
  }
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
                 "[--before <earlier kestrova>] [--starts N] [--seconds S]\n");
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
