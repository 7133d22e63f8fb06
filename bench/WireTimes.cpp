// Reading the simulator's log for the commands it received.
#include "WireTimes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kestrova::bench {

namespace {

// The live cycle starts with the status request; the requests that follow it
// in the same cycle each go out one tick after the one before.
constexpr int kStatusCode = 10;

}  // namespace

std::vector<Received> ReadReceived(const std::string& logFile) {
  std::vector<Received> received;
  std::ifstream file(logFile);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    double ms = 0;
    std::string kind;
    int code = 0;
    if (fields >> ms >> kind >> code && kind == "RX") received.push_back({ms, code});
  }
  return received;
}

WirePeriods LivePeriods(const std::vector<Received>& received, double fromMs) {
  WirePeriods periods;
  const Received* previous = nullptr;
  const Received* cycleStart = nullptr;
  for (const Received& command : received) {
    if (command.ms < fromMs) continue;
    if (command.code == kStatusCode) {
      if (cycleStart) periods.liveCycles.push_back(command.ms - cycleStart->ms);
      cycleStart = &command;
    } else if (previous) {
      periods.ticks.push_back(command.ms - previous->ms);
    }
    previous = &command;
  }
  return periods;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace kestrova::bench
