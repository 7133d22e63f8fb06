// The capture keeps every line, debug lines included, in the order logged.
#include "support/CapturedLog.h"

namespace kestrova::test {

CapturedLog::CapturedLog() : replaced_(InstallLogSink(this)) {}

CapturedLog::~CapturedLog() { InstallLogSink(replaced_); }

void CapturedLog::Write(LogSeverity severity, LogArea area, std::string_view message) {
  lines_.push_back({severity, area, std::string(message)});
}

}  // namespace kestrova::test
