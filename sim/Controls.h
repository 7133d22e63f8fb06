// The simulator's switches and run-time controls: one table serves both the
// command line ("--delay-ms 50") and the control lines on stdin ("delay-ms 50").
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Scenario.h"
#include "Simulator.h"

namespace kestrova::sim {

struct Options {
  std::string linkPath;
  std::string logPath;  // empty: no log
  bool controlStdin = false;
  bool logMicros = false;  // log times in milliseconds with three decimals
  bool help = false;
  Scenario scenario;
};

// The arguments after the program name. On failure, the message to show.
std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& args);

struct ControlOutcome {
  bool quit = false;
  std::string error;  // empty when the line was understood and carried out
};

// One control line from stdin, carried out at `now`. Empty lines and lines
// starting with '#' do nothing.
ControlOutcome ApplyControlLine(Simulator& simulator, const std::string& line, Millis now);

// Every switch and every control, as --help prints them.
std::string HelpText();

}  // namespace kestrova::sim
