// The instrument side's log lines taken by a test instead of stderr, while
// the capture lives.
#pragma once

#include <string>
#include <vector>

#include "diagnostics/Log.h"

namespace kestrova::test {

struct LoggedLine {
  LogSeverity severity;
  LogArea area;
  std::string message;
};

// Installs itself as the sink; puts back the sink it replaced when it goes.
class CapturedLog final : public LogSink {
 public:
  CapturedLog();
  ~CapturedLog() override;
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  void Write(LogSeverity severity, LogArea area, std::string_view message) override;
  const std::vector<LoggedLine>& Lines() const { return lines_; }

 private:
  LogSink* replaced_;
  std::vector<LoggedLine> lines_;
};

}  // namespace kestrova::test
