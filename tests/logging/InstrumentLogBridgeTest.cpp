// The instrument side's lines on Qt's side: each reaches its area's category
// at its own severity, and the logging rules switch them like any Qt line.
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "diagnostics/Log.h"
#include "logging/Categories.h"
#include "logging/InstrumentLogBridge.h"
#include "support/CapturedQtMessages.h"

namespace kestrova::test {
namespace {

// Sends lines through the instrument's own log calls and checks what Qt's message handling
// receives. The constructor routes the instrument log to Qt, and messages_ collects the results by
// category name. Qt's filter rules and the installed sink hold for the whole process, so the
// destructor resets both; otherwise one test's rules would still filter the lines of the next.
class InstrumentLogBridgeTest : public ::testing::Test {
 protected:
  InstrumentLogBridgeTest() { RouteInstrumentLogToQt(); }
  ~InstrumentLogBridgeTest() override {
    QLoggingCategory::setFilterRules(QString());
    InstallLogSink(nullptr);
  }

  CapturedQtMessages messages_;
};

TEST_F(InstrumentLogBridgeTest, EachAreaHasTheCategoryOfItsName) {
  for (const LogArea area : {LogArea::Link, LogArea::Dialogue}) {
    // Compares the characters of the two names, not their pointers.
    EXPECT_STREQ(CategoryOf(area).categoryName(), LogAreaName(area));
  }
}

TEST_F(InstrumentLogBridgeTest, LinesReachTheirCategoryAtTheirSeverity) {
  LogWarning(LogArea::Link, "COM3 (/dev/ttyS2): opening: Permission denied (errno 13)");
  LogInfo(LogArea::Dialogue, "scan ended");
  EXPECT_EQ(messages_.In("kestrova.link"),
            QStringList{"warning: COM3 (/dev/ttyS2): opening: Permission denied (errno 13)"});
  EXPECT_EQ(messages_.In("kestrova.dialogue"), QStringList{"info: scan ended"});
}

TEST_F(InstrumentLogBridgeTest, DebugLinesWaitForARuleThatSwitchesThemOn) {
  // Sent before the rule is set, so it is dropped and does not turn up later.
  LogDebug(LogArea::Link, "raising RTS: unheard");
  QLoggingCategory::setFilterRules(QStringLiteral("kestrova.link.debug=true"));
  LogDebug(LogArea::Link, "raising DTR: heard");
  LogDebug(LogArea::Dialogue, "still unheard");
  EXPECT_EQ(messages_.In("kestrova.link"), QStringList{"debug: raising DTR: heard"});
  EXPECT_TRUE(messages_.In("kestrova.dialogue").isEmpty());
}

TEST_F(InstrumentLogBridgeTest, ARuleSilencesACategory) {
  // The rule names one category and one severity, so the same warning in the other category still
  // passes.
  QLoggingCategory::setFilterRules(QStringLiteral("kestrova.link.warning=false"));
  LogWarning(LogArea::Link, "silenced");
  LogWarning(LogArea::Dialogue, "kept");
  EXPECT_TRUE(messages_.In("kestrova.link").isEmpty());
  EXPECT_EQ(messages_.In("kestrova.dialogue"), QStringList{"warning: kept"});
}

TEST_F(InstrumentLogBridgeTest, TextOutsideAsciiArrivesIntact) {
  // The escapes are the UTF-8 bytes of the Cyrillic word expected below, two for each letter;
  // reading them as Latin-1 would give eight wrong characters.
  LogWarning(LogArea::Link, "COM1 (/tmp/\xD0\xBF\xD0\xBE\xD1\x80\xD1\x82/COM1): opening");
  EXPECT_EQ(messages_.In("kestrova.link"),
            QStringList{QStringLiteral("warning: COM1 (/tmp/порт/COM1): opening")});
}

}  // namespace
}  // namespace kestrova::test
