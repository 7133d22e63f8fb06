// kestrova-sim: the smoke opacity meter simulated on a pseudo-terminal, for
// running and testing the console without the instrument.
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Controls.h"
#include "EventLog.h"
#include "PtyLink.h"
#include "ServeLoop.h"
#include "Simulator.h"

using namespace kestrova::sim;

int main(int argc, char** argv) {
  auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "kestrova-sim: " << *error << "\n(kestrova-sim --help lists the switches)\n";
    return 2;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << HelpText();
    return 0;
  }

  const auto start = ServeLoop::Clock::now();
  std::ofstream logFile;
  EventLog::LineSink sink;
  if (!options.logPath.empty()) {
    logFile.open(options.logPath, std::ios::trunc);
    if (!logFile) {
      std::cerr << "kestrova-sim: cannot write the log " << options.logPath << '\n';
      return 1;
    }
    // Flushed line by line: a test reads the log while the simulator runs.
    sink = [&logFile](const std::string& line) { logFile << line << std::endl; };
    if (options.logMicros) {
      // The model keeps whole milliseconds; a benchmark of the program's pace
      // needs finer times, read here as each line is written, which for a
      // received command is the moment its last byte was read.
      sink = [&logFile, start](const std::string& line) {
        const std::chrono::duration<double, std::milli> at = ServeLoop::Clock::now() - start;
        logFile << std::fixed << std::setprecision(3) << at.count() << line.substr(line.find(' '))
                << std::endl;
      };
    }
  }

  try {
    PtyLink link(options.linkPath);
    EventLog log(sink);
    Simulator simulator(options.scenario, log);
    ServeLoop loop(link.MasterFd(), simulator, options.controlStdin, start);
    std::cout << "ready " << link.DevicePath() << std::endl;
    loop.Run();
  } catch (const std::exception& failure) {
    std::cerr << "kestrova-sim: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
