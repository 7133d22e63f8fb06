// The instrument side's log: lines reach the installed sink whole, the sink
// can be put back, and the standard sink writes one line each to stderr.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/Log.h"
#include "support/CapturedLog.h"

namespace kestrova::test {
namespace {

TEST(Log, TheInstalledSinkReceivesSeverityAreaAndMessage) {
  CapturedLog log;
  LogWarning(LogArea::Link, "COM3: opening: refused");
  LogInfo(LogArea::Dialogue, "scan ended");
  LogDebug(LogArea::Link, "raising RTS");
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_EQ(log.Lines()[0].area, LogArea::Link);
  EXPECT_EQ(log.Lines()[0].message, "COM3: opening: refused");
  EXPECT_EQ(log.Lines()[1].severity, LogSeverity::Info);
  EXPECT_EQ(log.Lines()[1].area, LogArea::Dialogue);
  EXPECT_EQ(log.Lines()[2].severity, LogSeverity::Debug);
}

TEST(Log, AnInnerSinkGivesTheLinesBackToTheOuterOneWhenItGoes) {
  CapturedLog outer;
  {
    CapturedLog inner;
    LogWarning(LogArea::Link, "to the inner sink");
    EXPECT_EQ(inner.Lines().size(), 1u);
  }
  LogWarning(LogArea::Link, "to the outer sink");
  ASSERT_EQ(outer.Lines().size(), 1u);
  EXPECT_EQ(outer.Lines()[0].message, "to the outer sink");
}

// Both lines are logged in one capture, so the test sees exactly what the
// standard sink wrote and in which form.
TEST(Log, TheStandardSinkWritesInfoAndWarningLinesToStderrAndDropsDebugLines) {
  ASSERT_EQ(InstallLogSink(nullptr), nullptr) << "another sink was left installed";
  testing::internal::CaptureStderr();
  LogWarning(LogArea::Link, "COM1: writing: Input/output error (errno 5)");
  LogDebug(LogArea::Link, "raising DTR");
  LogInfo(LogArea::Dialogue, "a line with a \xD0\xBA Cyrillic letter");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kestrova.link: warning: COM1: writing: Input/output error (errno 5)\n"
            "kestrova.dialogue: info: a line with a \xD0\xBA Cyrillic letter\n");
}

}  // namespace
}  // namespace kestrova::test
