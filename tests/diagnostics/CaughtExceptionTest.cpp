// A handler that caught an exception says what it abandoned and why, and
// saying so can never throw out of its catch block.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "diagnostics/CaughtException.h"
#include "support/CapturedLog.h"

namespace kestrova::test {
namespace {

std::string TextOfCaught(void (*thrower)()) {
  try {
    thrower();
  } catch (...) {
    return CurrentExceptionText();
  }
  return "nothing thrown";
}

TEST(CaughtException, CurrentExceptionTextNamesWhatWasCaught) {
  EXPECT_EQ(TextOfCaught([] { throw std::runtime_error("the chart has no series"); }),
            "the chart has no series");
  EXPECT_EQ(TextOfCaught([] { throw 42; }), "an exception not derived from std::exception");
  EXPECT_EQ(CurrentExceptionText(), "no exception");
}

TEST(CaughtException, TheHandlerLeavesOneWarningSayingWhatItAbandoned) {
  CapturedLog log;
  try {
    throw std::length_error("vector::_M_default_append");
  } catch (...) {
    LogCaughtException(LogArea::Dialogue, "the poll tick");
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_EQ(log.Lines()[0].area, LogArea::Dialogue);
  EXPECT_EQ(log.Lines()[0].message, "the poll tick abandoned: vector::_M_default_append");
}

// A sink that fails while the handler reports its own failure.
class ThrowingSink final : public LogSink {
 public:
  void Write(LogSeverity, LogArea, std::string_view) override {
    throw std::runtime_error("the sink failed");
  }
};

TEST(CaughtException, ASinkThatThrowsLosesTheLineButNotTheHandler) {
  ThrowingSink sink;
  LogSink* const replaced = InstallLogSink(&sink);
  bool handled = false;
  try {
    throw std::runtime_error("display failed");
  } catch (...) {
    LogCaughtException(LogArea::Dialogue, "the delayed open");
    LogWarning(LogArea::Link, "a plain line");
    handled = true;
  }
  InstallLogSink(replaced);
  EXPECT_TRUE(handled);
}

}  // namespace
}  // namespace kestrova::test
