// A Qt-side handler that caught an exception leaves one warning in its own
// category, saying what it abandoned and why.
#include <gtest/gtest.h>

#include <stdexcept>

#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "support/CapturedQtMessages.h"

namespace kestrova::test {
namespace {

TEST(LogCaughtException, TheQtHandlerLeavesOneWarningInItsCategory) {
  CapturedQtMessages messages;
  try {
    throw std::runtime_error("no printer");
  } catch (...) {
    LogCaughtException(lcPrinting(), "printing the report");
  }
  EXPECT_EQ(messages.In("kestrova.printing"),
            QStringList{"warning: printing the report abandoned: no printer"});
}

}  // namespace
}  // namespace kestrova::test
