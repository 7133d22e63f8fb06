// The log of the instrument side: one line per event worth a service
// engineer's attention, sent to whichever sink the program installed.
#pragma once

#include <string_view>

namespace kestrova {

enum class LogSeverity { Debug, Info, Warning };

// Which part of the instrument side a line comes from; each has its own Qt
// logging category once the program has installed its bridge.
enum class LogArea { Link, Dialogue };

// The name of the area's logging category: "kestrova.link", "kestrova.dialogue".
const char* LogAreaName(LogArea area);
const char* LogSeverityName(LogSeverity severity);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogSeverity severity, LogArea area, std::string_view message) = 0;
};

// Every later line goes to sink, which must outlive its installation; nullptr
// puts back the standard sink, which writes info and warning lines to stderr.
// Returns the sink replaced (nullptr for the standard one). The program runs
// on one thread, so the sink is installed there, before the first line.
LogSink* InstallLogSink(LogSink* sink);

// Never throws: what fails inside a sink loses the line, never the caller's
// own handling of the failure it reports.
void Log(LogSeverity severity, LogArea area, std::string_view message) noexcept;

inline void LogDebug(LogArea area, std::string_view message) noexcept {
  Log(LogSeverity::Debug, area, message);
}
inline void LogInfo(LogArea area, std::string_view message) noexcept {
  Log(LogSeverity::Info, area, message);
}
inline void LogWarning(LogArea area, std::string_view message) noexcept {
  Log(LogSeverity::Warning, area, message);
}

}  // namespace kestrova
