// The program's pace as the instrument sees it: the moments the simulator
// logged each command it received, cut into tick and live-cycle periods.
#pragma once

#include <string>
#include <vector>

namespace kestrova::bench {

struct Received {
  double ms;  // since the simulator started
  int code;
};

// The RX lines of a simulator log, in order; times may carry a fraction.
std::vector<Received> ReadReceived(const std::string& logFile);

struct WirePeriods {
  std::vector<double> liveCycles;  // status request to status request
  std::vector<double> ticks;       // one command to the next within a live cycle
};

// Only what was received from `fromMs` on counts, so the scan and the
// identification stay out of the figures.
WirePeriods LivePeriods(const std::vector<Received>& received, double fromMs);

// The value below which the share q of the values lies (nearest rank).
double Quantile(std::vector<double> values, double q);

}  // namespace kestrova::bench
