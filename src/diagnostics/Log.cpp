// The installed sink, and the standard one for programs that install none (the
// instrument side's own tests, the Windows cross build).
#include "diagnostics/Log.h"

#include <cstdio>

namespace kestrova {

namespace {

// Debug lines stay out of the standard sink, as Qt's categories keep them out
// until a rule switches them on.
class StandardErrorSink final : public LogSink {
 public:
  void Write(LogSeverity severity, LogArea area, std::string_view message) override {
    if (severity == LogSeverity::Debug) return;
    // One call per line, so that nothing else lands in its middle.
    std::fprintf(stderr, "%s: %s: %.*s\n", LogAreaName(area), LogSeverityName(severity),
                 static_cast<int>(message.size()), message.data());
  }
};

StandardErrorSink standardSink;
LogSink* installedSink = nullptr;

}  // namespace

const char* LogAreaName(LogArea area) {
  switch (area) {
    case LogArea::Link:
      return "kestrova.link";
    case LogArea::Dialogue:
      return "kestrova.dialogue";
  }
  return "kestrova";
}

const char* LogSeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Debug:
      return "debug";
    case LogSeverity::Info:
      return "info";
    case LogSeverity::Warning:
      return "warning";
  }
  return "warning";
}

LogSink* InstallLogSink(LogSink* sink) {
  LogSink* const replaced = installedSink;
  installedSink = sink;
  return replaced;
}

void Log(LogSeverity severity, LogArea area, std::string_view message) noexcept {
  LogSink& sink = installedSink != nullptr ? *installedSink : standardSink;
  try {
    sink.Write(severity, area, message);
  } catch (...) {
    // The line is lost; a log that failed must not fail its caller too.
  }
}

}  // namespace kestrova
